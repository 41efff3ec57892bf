/*
 * Keeps one configuration file in memory as a data context and answers queries and edits by form
 * type, section kind, row order or row id. Setting the file name loads the file at once, or writes
 * a new one where none exists. Methods fetch the context through configDataContext(), which builds
 * it when missing; without one, queries return a fallback and edits do nothing. Edits stay in
 * memory until save() or saveAs() writes them, and a load that failed blocks writing over the same
 * file.
 */
#include "VUKCConfigManager.h"

#include "VUKCBatch.h"
#include "VUKCConfigRow.h"
#include "VUKCConfigTable.h"
#include "VUKCDataContext.h"
#include "VUKCDocumentType.h"
#include "VUKCProperty.h"
#include "VUKCSectionDefinition.h"
#include "VUKCTextValues.h"
#include "VUKCValue.h"
#include "VUKDColumn.h"
#include "VUKDDataManager.h"
#include "VUKDTable.h"
#include "VUKFEnumUtils.h"
#include "VUKFPathProvider.h"
#include "VUKPrivateFolder.h"
#include "VUKStringRegExp.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <limits>

using VUKCTextValues::equalsIgnoringCase;

namespace {

// Property texts are compared with these two exactly, case included, so "True" counts as neither.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// "<folder>/<language>_<file name>" for "<folder>/<file name>"; null when the
// language code would not make a plain file name (it comes from the file).
QString languageVariantPath(const QString &path, const QString &languageCode)
{
    // Trailing slashes would leave an empty file name after the last slash. The size check keeps a
    // lone "/" from being emptied.
    QString base = path;
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    // Without a slash this is -1, so mid(0) below takes the whole path as the file name and the
    // folder stays empty. With "/cfg/P1_config.xml" and "de" the result is
    // "/cfg/de_P1_config.xml".
    const qsizetype slash = base.lastIndexOf(u'/');
    // A slash at position 0 means the root folder, which has to keep its slash or the result would
    // turn into a relative path.
    const QString folder = slash < 0 ? QString() : base.left(slash == 0 ? 1 : slash);
    const QString variantName = languageCode + u'_' + base.mid(slash + 1);
    if (!VUKFPathProvider::isValidPathComponent(variantName))
        return QString();
    if (folder.isEmpty())
        return variantName;
    // Only the root folder still ends with a slash here; adding another would give "//".
    return folder.endsWith(u'/') ? folder + variantName : folder + u'/' + variantName;
}

// Header texts as lists show them: "" for a row without one.
QString headerTextOf(const VUKCConfigRow &row)
{
    // A null and an empty QString compare equal, but isNull() tells them apart, so lists are given
    // the non-null form throughout.
    const QString header = row.headerText();
    return header.isNull() ? QStringLiteral("") : header;
}

} // namespace

// Starts without a file and without a context; the first call that needs one gets an empty context
// from configDataContext().
VUKCConfigManager::VUKCConfigManager() = default;

VUKCConfigManager::VUKCConfigManager(const QString &configFilePath)
{
    // Loads straight away, so after construction the file has been read, has been created, or the
    // failure is noted in m_lastLoadFailed.
    setConfigFileName(configFilePath);
}

VUKCConfigManager::~VUKCConfigManager()
{
    // Cleanup runs before the member itself is destroyed, the same order buildContext() keeps when
    // it replaces a context.
    if (m_context)
        m_context->cleanup();
}

// ---- File choice and loading ------------------------------------------------

void VUKCConfigManager::setConfigFileName(const QString &path)
{
    QString chosen = path;
    if (!path.isEmpty() && m_useLanguageVersion) {
        // The language of the configuration held so far decides the variant.
        const QString code = languageCode();
        // The variant is used only when its file exists; otherwise the plain path stands, so a
        // missing translation does not lead to a new file being created under the variant's name.
        if (!code.isEmpty()) {
            const QString variant = languageVariantPath(path, code);
            if (!variant.isNull() && QFileInfo::exists(variant))
                chosen = variant;
        }
    }
    // Setting the same file again keeps the context and its unsaved edits and does not read the
    // disk again. The null check matters because a null name equals an empty one in Qt: without
    // it, a first call with an empty path would return here without building anything.
    if (!m_configFileName.isNull() && chosen == m_configFileName)
        return;
    // The name must be set first, as buildContext() reads it. Unsaved edits to the previous file
    // are lost with the old context.
    m_configFileName = chosen;
    buildContext();
}

void VUKCConfigManager::buildContext()
{
    // The old context goes first, so a failure further down cannot leave the data of the previous
    // file in place under the new name.
    if (m_context) {
        m_context->cleanup();
        m_context.reset();
    }
    m_lastLoadFailed = false;
    m_context = VUKCDataContext::initConfigurationContext();
    if (!m_context) {
        // Without a context the file could not be read, which counts as a failed load only when a
        // file was named. As m_context stays null, the next configDataContext() call tries again.
        m_lastLoadFailed = !m_configFileName.isEmpty();
        return;
    }
    // No file name is a valid state: the context is simply empty, and save() returns false until
    // there is a path.
    if (m_configFileName.isEmpty())
        return;
    if (QFileInfo::exists(m_configFileName)) {
        // An unreadable file (or a folder) stays as it is: the configuration
        // is left empty and the failure remembered, and save() will not write
        // over it.
        if (!m_context->readFromURL(QUrl::fromLocalFile(m_configFileName)))
            m_lastLoadFailed = true;
        return;
    }
    // The named file does not exist yet, so the fresh configuration is written at once. This does
    // not loop back here, because m_context is already set when saveAs() asks for it.
    save();
}

QString VUKCConfigManager::languageCode()
{
    // Asks the context each time and refreshes the member, so the answer follows the loaded file.
    // Asking may itself build a context.
    VUKCDataContext *context = configDataContext();
    m_languageCode = context ? context->configDocumentLanguage() : QStringLiteral("");
    return m_languageCode;
}

void VUKCConfigManager::setLanguageCode(const QString &languageCode)
{
    // The language is stored in the configuration only. It does not switch files: the variant is
    // chosen at the next setConfigFileName() call.
    if (VUKCDataContext *context = configDataContext())
        context->setConfigDocumentLanguage(languageCode);
    m_languageCode = languageCode;
}

VUKCDataContext *VUKCConfigManager::configDataContext()
{
    // Builds on first use and after an earlier attempt that gave no context. The result can still
    // be null, so each caller checks it. The manager owns the context and replaces it when the
    // file name changes, so the pointer must not be kept across such a call.
    if (!m_context)
        buildContext();
    return m_context.get();
}

bool VUKCConfigManager::save()
{
    return saveAs(m_configFileName);
}

// Writes the context to any path without making that path the configuration's own;
// m_configFileName stays as it is.
bool VUKCConfigManager::saveAs(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Must come before the check of m_lastLoadFailed, because building the context here can be
    // what sets that flag.
    VUKCDataContext *context = configDataContext();
    // After a failed load the context is empty, and writing it would wipe the file that could not
    // be read. Another path is still allowed.
    if (!context || (m_lastLoadFailed && isLoadedFile(path)))
        return false;
    return context->writeToURL(QUrl::fromLocalFile(path), true);
}

// Tells whether a path leads to the configuration's own file, even when it is written differently.
bool VUKCConfigManager::isLoadedFile(const QString &path) const
{
    if (m_configFileName.isEmpty())
        return false;
    const QFileInfo target(path);
    const QFileInfo loaded(m_configFileName);
    // The canonical path resolves symbolic links, but it is empty for a file that does not exist,
    // so two different missing files would look equal. Hence both must exist for this comparison.
    if (target.exists() && loaded.exists())
        return target.canonicalFilePath() == loaded.canonicalFilePath();
    // For missing files only the spelling can be compared: made absolute and cleaned, "a/../b.xml"
    // and "b.xml" match.
    return QDir::cleanPath(target.absoluteFilePath()) == QDir::cleanPath(loaded.absoluteFilePath());
}

QString VUKCConfigManager::createConfigFileName(
    const QString &folderPath, const QString &projectCode, bool createDirectory)
{
    // The code becomes a folder name and part of a file name, so it must be a plain path
    // component. A null result tells the caller that no name could be made.
    if (!VUKFPathProvider::isValidPathComponent(projectCode))
        return QString();
    const QDir folder(folderPath);
    // The folder made is named after the project, while the returned file lies beside it: for
    // "/data" and "P1" this makes "/data/P1" and returns "/data/P1_config.xml".
    if (createDirectory && !VUKPrivateFolder::make(folder.filePath(projectCode)))
        return QString();
    return folder.filePath(projectCode + QStringLiteral("_config.xml"));
}

// The short form always creates the project folder; pass false to the other overload to get the
// name alone.
QString VUKCConfigManager::createConfigFileName(const QString &folderPath, const QString &projectCode)
{
    return createConfigFileName(folderPath, projectCode, true);
}

// ---- Lookups the queries share ----------------------------------------------

VUKCConfigRowPtr VUKCConfigManager::rowWithId(qint64 configRowId)
{
    // A null row stands for "nothing to work on", and the callers in this class either test for it
    // or pass it to a helper that does.
    VUKCDataContext *context = configDataContext();
    return context ? context->configRowWithId(configRowId) : nullptr;
}

// The context looks sections up by the name of their kind, so the enum value is turned into that
// name here rather than in each caller.
VUKCConfigTablePtr VUKCConfigManager::section(const QString &docType, VUKCConfigTableTypes configTableType)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->configTableForDocType(docType, VUKCConfigTableTypeName(configTableType)) : nullptr;
}

// Finds a row by its place: form type, section kind, order and row kind. A row returned from here
// also proves that m_context is set, which the focus rectangle methods rely on.
VUKCConfigRowPtr VUKCConfigManager::rowAt(
    const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType)
{
    VUKCDataContext *context = configDataContext();
    if (!context)
        return nullptr;
    return context->configRowForDocType(
        docType, VUKCConfigTableTypeName(configTableType), order, VUKCConfigRowTypeName(configRowType));
}

// An empty optional and an empty list are different answers here. Callers that only loop over the
// rows merge the two with value_or().
std::optional<VUKCConfigRowList> VUKCConfigManager::rowList(
    const QString &docType, VUKCConfigTableTypes configTableType, VUKCConfigRowTypes configRowType)
{
    VUKCDataContext *context = configDataContext();
    if (!context)
        return std::nullopt;
    return context->configRowListForDocType(
        docType, VUKCConfigTableTypeName(configTableType), VUKCConfigRowTypeName(configRowType));
}

// No value means that the row or the property is missing, while an empty dictionary means a
// property without usable values. tryGetSingleProperty() depends on that difference, so the two
// must not be merged.
std::optional<VUKCPropertyDictionary> VUKCConfigManager::propertyOfRow(
    const VUKCConfigRow *row, const QString &propertyName)
{
    VUKCDataContext *context = configDataContext();
    if (!context || !row)
        return std::nullopt;
    const VUKCPropertyPtr property = context->propertyOfRow(row, propertyName);
    if (!property)
        return std::nullopt;
    return propertyDictionary(property.get());
}

// ---- Queries: form types and project ------------------------------------------

QStringList VUKCConfigManager::documentTypes()
{
    VUKCDataContext *context = configDataContext();
    if (!context)
        return {};
    QStringList names;
    for (const VUKCDocumentTypePtr &type :
        VUKCDataObject::as<VUKCDocumentType>(context->documentType()->allObjects())) {
        // Form types that carry a mapped type are left out, so the list holds only those that
        // stand for themselves.
        if (type->mappedDocumentType().isEmpty())
            names.append(type->name());
    }
    return names;
}

QString VUKCConfigManager::documentTypeDisplayNameForDocType(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    // The fallback is a null string, while the description below falls back to an empty, non-null
    // one; callers that use isNull() see the difference.
    return context ? context->documentTypeDisplayName(docType) : QString();
}

QString VUKCConfigManager::documentTypeDescriptionForDocType(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->documentTypeDescription(docType) : QStringLiteral("");
}

bool VUKCConfigManager::documentTypeSimpleFormForDocType(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    return context && context->isDocumentTypeSimpleForm(docType);
}

bool VUKCConfigManager::hasNoEntryFieldsForDocType(const QString &docType)
{
    // Only a null name is caught here; an empty one goes on to the checks and the section lookup
    // below.
    if (docType.isNull())
        return true;
    // These names mark pages without a form of their own. They are compared regardless of case, so
    // "other" matches as well.
    for (const char *placeholder : {"Duplicate", "None", "Other"}) {
        if (equalsIgnoringCase(docType, QLatin1String(placeholder)))
            return true;
    }
    // Tests the end of the name only, so "InvoiceUndefined" counts as having no fields too.
    if (docType.toLower().endsWith(QLatin1String("undefined")))
        return true;
    // Asked for every field while a section is laid out: stop at the first row.
    const auto hasRows = [&](VUKCConfigTableTypes tableType, VUKCConfigRowTypes rowType) {
        const VUKCConfigTablePtr rows = section(docType, tableType);
        if (!rows)
            return false;
        // Worked out once, outside the loop over the rows.
        const QString rowTypeName = VUKCConfigRowTypeName(rowType);
        const QList<VUKCConfigRowPtr> sectionRows = rows->configRows();
        return std::any_of(sectionRows.cbegin(), sectionRows.cend(),
            [&](const VUKCConfigRowPtr &row) { return equalsIgnoringCase(row->type(), rowTypeName); });
    };
    // Entry fields are lines of the single section or columns of the table section. Columns in a
    // single section, such as the two that addConfigTableRowByDocType() creates, do not count.
    // Once a line is found, the table section is not looked up.
    return !hasRows(VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)
        && !hasRows(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn);
}

QStringList VUKCConfigManager::tableTypeListForDocType(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    // Both a missing context and a missing list end up as an empty optional, so the loop below
    // needs just one fallback.
    const std::optional<VUKCConfigTableList> sections
        = context ? context->configTableListForDocType(docType) : std::nullopt;
    QStringList types;
    for (const VUKCConfigTablePtr &section : sections.value_or(VUKCConfigTableList()))
        types.append(section->type());
    return types;
}

VUKCSectionDefinitionPtr VUKCConfigManager::sectionDefinitionForDocTypeName(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->sectionDefinitionForDocType(docType) : nullptr;
}

QSizeF VUKCConfigManager::imageSizeForDocType(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    // QSizeF(0, 0) is given explicitly, because a default QSizeF is -1 by -1 and counts as
    // invalid.
    return context ? context->imageSizeForDocType(docType) : QSizeF(0, 0);
}

QString VUKCConfigManager::defaultDocumentType()
{
    VUKCDataContext *context = configDataContext();
    // Relies on getBatch() giving a record whenever there is a context; the same holds for the
    // audit percentages.
    return context ? context->getBatch()->defaultDocumentType() : QString();
}

QString VUKCConfigManager::projectInfoNameWithProjectId(const QString &projectId)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->projectInfoNameWithId(projectId) : QStringLiteral("");
}

// ---- Queries: config rows -------------------------------------------------------

std::optional<VUKCConfigRowList> VUKCConfigManager::configRowsForDocType(
    const QString &docType, VUKCConfigTableTypes configTableType, VUKCConfigRowTypes configRowType)
{
    return rowList(docType, configTableType, configRowType);
}

std::optional<VUKCConfigRowList> VUKCConfigManager::configRowDataTableForDocType(
    const QString &docType, VUKCConfigTableTypes configTableType, VUKCConfigRowTypes configRowType)
{
    // Gives the same list as configRowsForDocType(); both are plain calls of rowList().
    return rowList(docType, configTableType, configRowType);
}

QStringList VUKCConfigManager::columnHeadersForDocType(
    const QString &docType, VUKCConfigTableTypes configTableTypes, VUKCConfigRowTypes configRowTypes)
{
    QStringList headers;
    // value_or() returns the list by value, so the loop keeps it alive. One entry is added per
    // row, even without a header, so positions match those in the row list.
    for (const VUKCConfigRowPtr &row : rowList(docType, configTableTypes, configRowTypes).value_or(VUKCConfigRowList()))
        headers.append(headerTextOf(*row));
    return headers;
}

qint64 VUKCConfigManager::configRowIdForDocType(
    const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType)
{
    const VUKCConfigRowPtr row = rowAt(docType, configTableType, order, configRowType);
    // -1 stands for "no such row" and must not be taken for an id.
    return row ? row->oid() : -1;
}

// This query can change the configuration: a row without a stored name is given one made from its
// header, and that name stays in the row in memory until the next save.
QString VUKCConfigManager::dataPropertyNameWithConfigRowId(qint64 configRowId)
{
    const VUKCConfigRowPtr row = rowWithId(configRowId);
    if (!row)
        return QString();
    const QString stored = row->dataPropertyName();
    if (!stored.isEmpty())
        return stored;
    return setDataPropertyNameByConfigRow(row.get());
}

// The default applies only when the row exists but its table has no such column. A missing row
// gives an invalid QVariant instead, as attributeForDataRow() decides.
QVariant VUKCConfigManager::configRowAttributeWithConfigRowId(
    qint64 configRowId, const QString &attributeName, const QVariant &defaultValue)
{
    return attributeForDataRow(rowWithId(configRowId).get(), attributeName, defaultValue);
}

qint64 VUKCConfigManager::integerConfigRowAttributeWithConfigRowId(
    qint64 configRowId, const QString &attributeName, qint64 defaultValue)
{
    // Passing an invalid default makes a missing row and an unknown column look alike, so the
    // single isValid() check below applies the caller's default to both.
    const QVariant value = configRowAttributeWithConfigRowId(configRowId, attributeName, QVariant());
    return value.isValid() ? VUKCTextValues::integerValue(value) : defaultValue;
}

bool VUKCConfigManager::boolConfigRowAttributeWithConfigRowId(
    qint64 configRowId, const QString &attributeName, bool defaultValue)
{
    // Works like the integer version: an invalid value, whatever the cause, gives the caller's
    // default.
    const QVariant value = configRowAttributeWithConfigRowId(configRowId, attributeName, QVariant());
    return value.isValid() ? VUKCTextValues::boolValue(value) : defaultValue;
}

// ---- Queries: properties of a row ---------------------------------------------

bool VUKCConfigManager::singleBoolPropertyForDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    qint64 order, VUKCConfigRowTypes configRowType, const QString &propertyName)
{
    // Starts as false, which is the answer when the row or property is missing. A property that is
    // present without values turns it to true.
    bool flag = false;
    const VUKCConfigRowPtr row = rowAt(docType, configTableType, order, configRowType);
    tryGetSingleProperty(row.get(), propertyName, flag);
    return flag;
}

bool VUKCConfigManager::singleBoolPropertyWithConfigRowId(qint64 configRowId, const QString &propertyName)
{
    bool flag = false;
    // The return value is ignored because the flag already holds the answer for each outcome.
    tryGetSingleProperty(rowWithId(configRowId).get(), propertyName, flag);
    return flag;
}

QString VUKCConfigManager::singlePropertyForDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    qint64 order, VUKCConfigRowTypes configRowType, const QString &propertyName)
{
    const VUKCConfigRowPtr row = rowAt(docType, configTableType, order, configRowType);
    // A missing row or property turns into an empty dictionary and so gives an empty text.
    // Otherwise the value looked for is the one named like the property itself, which is how
    // addSinglePropertyByconfigRow() stores it.
    return singlePropertyFromDictionary(
        propertyOfRow(row.get(), propertyName).value_or(VUKCPropertyDictionary()), propertyName);
}

// The last parameter has no name and no effect on the result; it only keeps the signature.
QString VUKCConfigManager::singlePropertyWithConfigRowId(qint64 configRowId, const QString &propertyName, qint64)
{
    const VUKCConfigRowPtr row = rowWithId(configRowId);
    return singlePropertyFromDictionary(
        propertyOfRow(row.get(), propertyName).value_or(VUKCPropertyDictionary()), propertyName);
}

std::optional<VUKCPropertyDictionary> VUKCConfigManager::propertyForDocType(const QString &docType,
    VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType, const QString &propertyName)
{
    const VUKCConfigRowPtr row = rowAt(docType, configTableType, order, configRowType);
    // Returns the whole dictionary, so unlike singlePropertyForDocType() a caller can tell a
    // missing property from one without values.
    return propertyOfRow(row.get(), propertyName);
}

// ---- Queries: focus rectangles --------------------------------------------------

QRectF VUKCConfigManager::headerFocusRectangleForDocType(const QString &docType, qint64 order)
{
    const VUKCConfigRowPtr row = rowAt(docType, VUKCConfigTableTypeSingle, order, VUKCConfigRowTypeLine);
    // m_context is used without a check because a row can only have come from it. Header fields
    // are the lines of the single section.
    return row ? m_context->rectangleOfRow(row.get()) : QRectF();
}

// The counterpart for tables: record fields are the columns of the table section.
QRectF VUKCConfigManager::recordFocusRectangleForDocType(const QString &docType, qint64 order)
{
    const VUKCConfigRowPtr row = rowAt(docType, VUKCConfigTableTypeTable, order, VUKCConfigRowTypeColumn);
    return row ? m_context->rectangleOfRow(row.get()) : QRectF();
}

// ---- Section kinds as text --------------------------------------------------------

QString VUKCConfigManager::stringFromConfigTableTypes(VUKCConfigTableTypes configTableTypes)
{
    // A value outside the three kinds, which a cast from an integer can produce, gives a null
    // string instead of a name.
    switch (configTableTypes) {
    case VUKCConfigTableTypeSingle:
    case VUKCConfigTableTypeTable:
    case VUKCConfigTableTypeNone: return VUKCConfigTableTypeName(configTableTypes);
    default: return QString();
    }
}

VUKCConfigTableTypes VUKCConfigManager::configTableTypesFromString(const QString &string)
{
    return VUKCConfigTableTypes(VUKFEnumUtils::enumValueWithStrings(VUKCConfigTableTypesStrings, string));
}

// ---- Further queries ----------------------------------------------------------------

QString VUKCConfigManager::configVersion()
{
    VUKCDataContext *context = configDataContext();
    return context ? context->getConfigVersion() : QStringLiteral("");
}

qint64 VUKCConfigManager::passedPercentToAudit()
{
    VUKCDataContext *context = configDataContext();
    return context ? context->getBatch()->passedAuditPercent() : 0;
}

qint64 VUKCConfigManager::failedPercentToAudit()
{
    VUKCDataContext *context = configDataContext();
    return context ? context->getBatch()->failedAuditPercent() : 0;
}

QStringList VUKCConfigManager::auditConfigRowHeadersForDocType(
    const QString &docType, VUKCConfigTableTypes configTableType, VUKCConfigRowTypes configRowType)
{
    QStringList headers;
    for (const VUKCConfigRowPtr &row : rowList(docType, configTableType, configRowType).value_or(VUKCConfigRowList())) {
        // Rows without the audit mark are skipped, so a position in this list is not the row's
        // order.
        if (row->audit())
            headers.append(headerTextOf(*row));
    }
    return headers;
}

// Collects the properties of one row under their names. insert() replaces an earlier entry, so of
// two properties with the same name the later one stays.
QMap<QString, VUKCPropertyDictionary> VUKCConfigManager::propertiesForDocType(
    const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType)
{
    QMap<QString, VUKCPropertyDictionary> properties;
    const VUKCConfigRowPtr row = rowAt(docType, configTableType, order, configRowType);
    if (!row)
        return properties;
    for (const VUKCPropertyPtr &property : row->properties()) {
        const QString name = property->name();
        // A property without a name could not be asked for, so it is left out.
        if (!name.isNull())
            properties.insert(name, propertyDictionary(property.get()));
    }
    return properties;
}

std::optional<VUKCPropertyDictionary> VUKCConfigManager::propertyWithConfigRowId(
    qint64 configRowId, const QString &propertyName)
{
    return propertyOfRow(rowWithId(configRowId).get(), propertyName);
}

// The return value and the flag are separate answers. No row gives false and leaves the flag
// alone; no property gives true and leaves it alone; a property without values gives true and sets
// the flag. Otherwise the text decides.
bool VUKCConfigManager::tryGetSingleProperty(const VUKCConfigRow *row, const QString &propertyName, bool &retBoolValue)
{
    if (!row)
        return false;
    const std::optional<VUKCPropertyDictionary> dictionary = propertyOfRow(row, propertyName);
    if (!dictionary) {
        // No such property: the caller's value stands.
        return true;
    }
    return tryGetSinglePropertyFromDictionary(*dictionary, propertyName, retBoolValue);
}

bool VUKCConfigManager::tryGetSinglePropertyForDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    qint64 order, VUKCConfigRowTypes configRowType, const QString &propertyName, bool &retBoolValue)
{
    const VUKCConfigRowPtr row = rowAt(docType, configTableType, order, configRowType);
    return tryGetSingleProperty(row.get(), propertyName, retBoolValue);
}

// Differs from singleBoolPropertyWithConfigRowId() in that the caller's own starting value
// survives when the property is missing.
bool VUKCConfigManager::tryGetSinglePropertyWithConfigRowId(
    qint64 configRowId, const QString &propertyName, bool &retBoolValue)
{
    return tryGetSingleProperty(rowWithId(configRowId).get(), propertyName, retBoolValue);
}

QVariant VUKCConfigManager::configRowAttributeForDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    qint64 order, VUKCConfigRowTypes configRowType, const QString &attributeName, const QVariant &defaultValue)
{
    return attributeForDataRow(
        rowAt(docType, configTableType, order, configRowType).get(), attributeName, defaultValue);
}

QVariant VUKCConfigManager::configTableRowAttributeForDocType(const QString &docType,
    VUKCConfigTableTypes configTableType, const QString &attribute, const QVariant &defaultValue)
{
    // Sections and rows are both data objects, so the same helper serves them; the table to search
    // follows from the object it is given.
    return attributeForDataRow(section(docType, configTableType).get(), attribute, defaultValue);
}

QVariant VUKCConfigManager::configRowTagValue(qint64 configRowId, const QString &tagName)
{
    const VUKCConfigRowPtr row = rowWithId(configRowId);
    // The tag name is used directly as the key, without the column lookup that the attribute
    // queries make.
    return row ? row->valueForKey(tagName) : QVariant(QStringLiteral(""));
}

// A missing row comes back as null and nothing is thrown here, so the caller has to test the
// result.
VUKCConfigRowPtr VUKCConfigManager::configRowThowIfNullWithConfigRowId(qint64 configRowId)
{
    return rowWithId(configRowId);
}

VUKCConfigRowPtr VUKCConfigManager::configRowThowIfNullForDocType(
    const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType)
{
    return rowAt(docType, configTableType, order, configRowType);
}

QString VUKCConfigManager::mappedDocumentTypeForDocType(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->mappedDocumentType(docType) : QStringLiteral("");
}

QString VUKCConfigManager::sampleImageFileNameForDocType(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->sampleImageFileName(docType) : QStringLiteral("");
}

QList<QPointF> VUKCConfigManager::imageReferencePointsForDocType(const QString &docType)
{
    VUKCDataContext *context = configDataContext();
    // Falls back to four points at the origin rather than an empty list, so code that indexes the
    // four corners stays within bounds.
    return context ? context->imageReferencePointsFromDocType(docType) : QList<QPointF>(4);
}

QString VUKCConfigManager::pointDescriptionForDocType(const QString &docType, qint64 pointnum)
{
    VUKCDataContext *context = configDataContext();
    const QString description = context ? context->pointDescriptionForDocType(docType, pointnum) : QString();
    // The context may give a null text as well, so the one check covers both that and a missing
    // context.
    return description.isNull() ? QStringLiteral("") : description;
}

QPointF VUKCConfigManager::identifierRectLocation()
{
    VUKCDataContext *context = configDataContext();
    return context ? context->identifierRectLocation() : QPointF();
}

QSizeF VUKCConfigManager::identifierRectSize()
{
    VUKCDataContext *context = configDataContext();
    return context ? context->identifierRectSize() : QSizeF(0, 0);
}

QString VUKCConfigManager::projectInfoOverviewWithProjectId(const QString &projectId)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->projectIdInfoOverview(projectId) : QString();
}

QString VUKCConfigManager::helpLinkUlrByConfigRowId(qint64 configRowKey)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->helpLinkURLWithRowId(configRowKey) : QString();
}

QRectF VUKCConfigManager::lineCoordByConfigRowId(qint64 configRowId)
{
    VUKCDataContext *context = configDataContext();
    return context ? context->rectangleSizeRowWithConfigRowId(configRowId) : QRectF();
}

QString VUKCConfigManager::createDataPropertyName(const QString &text)
{
    // Keeps only ASCII letters and digits: "Unit Price (EUR)" becomes "UnitPriceEUR" and "Größe 2"
    // becomes "Gre2". Different headers can therefore give the same name, and a header made of
    // signs alone gives an empty one.
    const QString name = VUKStringRegExp::stringByRemoveAllMatches(text, QStringLiteral("[^a-zA-Z0-9]"));
    return name.isNull() ? QStringLiteral("") : name;
}

QVariant VUKCConfigManager::attributeForDataRow(
    const VUKDDataObject *dataRow, const QString &attribute, const QVariant &defaultValue)
{
    VUKCDataContext *context = configDataContext();
    // Without an object there is nothing to read, and the answer is an invalid QVariant, not
    // defaultValue. Callers that want their default here have to check isValid() themselves.
    if (!dataRow || !context)
        return QVariant();
    // The schema is searched by the object's own table name, which lets one method serve each kind
    // of record.
    const VUKDTable *table = context->schema()->tableByName(dataRow->tableName());
    const VUKDColumn *column = table ? table->columnByName(attribute) : nullptr;
    if (!column)
        return defaultValue;
    // The attribute is given as a column name, while the object keeps its values under the
    // column's mapping name, so the one is translated into the other.
    return dataRow->valueForKey(column->mappingName());
}

QString VUKCConfigManager::singlePropertyFromDictionary(
    const VUKCPropertyDictionary &dictionary, const QString &propertyName)
{
    // An empty dictionary gives an empty text, while a filled one without this name gives a null
    // string, as QMap-style value() returns a default QString.
    if (dictionary.isEmpty())
        return QStringLiteral("");
    return dictionary.value(propertyName);
}

bool VUKCConfigManager::tryGetSinglePropertyFromDictionary(
    const VUKCPropertyDictionary &dictionary, const QString &propertyName, bool &retBoolValue)
{
    // A property present without values is a set flag.
    if (dictionary.isEmpty()) {
        retBoolValue = true;
        return true;
    }
    const QString value = dictionary.value(propertyName);
    // The flag is overwritten even when the text is neither "true" nor "false": it becomes false,
    // and the false return value tells that the text was not usable.
    retBoolValue = value == kTrue;
    return value == kTrue || value == kFalse;
}

// Turns the values of a property into a map from name to text; a later value replaces an earlier
// one of the same name. A property whose values are all skipped gives an empty dictionary and so
// reads as a set flag.
VUKCPropertyDictionary VUKCConfigManager::propertyDictionary(const VUKCProperty *property)
{
    VUKCPropertyDictionary dictionary;
    if (!property)
        return dictionary;
    for (const VUKCValuePtr &value : property->values()) {
        const QString name = value->name();
        const QString text = value->value();
        // Only null names and texts are dropped. An empty text is a real value and stays.
        if (!name.isNull() && !text.isNull())
            dictionary.insert(name, text);
    }
    return dictionary;
}

qint64 VUKCConfigManager::fromPercent(qint64 n, double valueFromImageSize)
{
    // The product is formed in floating point and made whole at the end: 50 with a factor of 12.5
    // gives 625. No division by 100 takes place, so the factor has to allow for that.
    return VUKCTextValues::truncatedInteger(double(n) * valueFromImageSize);
}

double VUKCConfigManager::toPercent(qint64 n, double valueFromImageSize)
{
    // An image size that is not known yet may be zero; the answer is then 0 instead of a division
    // by zero. Otherwise this undoes fromPercent(): 625 divided by 12.5 is 50.
    if (valueFromImageSize == 0)
        return 0;
    return double(n) / valueFromImageSize;
}

// ---- Editing: project defaults and information ----------------------------------------

void VUKCConfigManager::setConfigVersion(const QString &version)
{
    // The pattern of the simple setters: without a context the edit is dropped and the caller is
    // not told. With one it changes memory only, until the next save.
    if (VUKCDataContext *context = configDataContext())
        context->setConfigVersion(version);
}

void VUKCConfigManager::setDefaultDocumentType(const QString &docType)
{
    // Written to the same Batch record that defaultDocumentType() reads, so the new value is seen
    // at once.
    if (VUKCDataContext *context = configDataContext())
        context->getBatch()->setDefaultDocumentType(docType);
}

void VUKCConfigManager::setPassedPercentToAudit(qint64 percent)
{
    if (VUKCDataContext *context = configDataContext())
        context->getBatch()->setPassedAuditPercent(percent);
}

void VUKCConfigManager::setFailedPercentToAudit(qint64 percent)
{
    if (VUKCDataContext *context = configDataContext())
        context->getBatch()->setFailedAuditPercent(percent);
}

void VUKCConfigManager::setProjectInfoId(const QString &projectId)
{
    if (VUKCDataContext *context = configDataContext())
        context->setProjectInfoID(projectId);
}

void VUKCConfigManager::setProjectInfoName(const QString &projectId, const QString &projectName)
{
    if (VUKCDataContext *context = configDataContext())
        context->setProjectIdInfoName(projectId, projectName);
}

void VUKCConfigManager::setProjectInfoOverviewByProjectId(const QString &projectId, const QString &projectOverview)
{
    VUKCDataContext *context = configDataContext();
    // An empty or null overview is ignored, so an existing text cannot be cleared through this
    // method.
    if (context && !projectOverview.isEmpty())
        context->setProjectIdOverview(projectId, projectOverview);
}

void VUKCConfigManager::setIdentifierRectanglex(
    const QString &x, const QString &y, const QString &width, const QString &height)
{
    if (VUKCDataContext *context = configDataContext())
        context->setIdentifierRectangleCoordx(x, y, width, height);
}

void VUKCConfigManager::setHelpLinkUrlByConfigRowId(qint64 configRowKey, const QString &url)
{
    VUKCDataContext *context = configDataContext();
    // As with the overview, an empty address changes nothing, so a link cannot be removed this
    // way.
    if (context && !url.isEmpty())
        context->setHelpLinkByRowId(configRowKey, url);
}

// ---- Editing: form types ------------------------------------------------------------------

void VUKCConfigManager::addDocumentTypeByDocType(const QString &docType, const QString &displayName, bool simpleForm)
{
    if (VUKCDataContext *context = configDataContext())
        context->addDocumentType(docType, displayName, simpleForm);
}

void VUKCConfigManager::copyDocumentTypeForDocType(
    const QString &docType, const QString &newDocType, const QString &newDisplayName, bool simpleForm)
{
    if (VUKCDataContext *context = configDataContext())
        context->dublicateDocumentType(docType, newDocType, newDisplayName, simpleForm);
}

void VUKCConfigManager::renameDocumentTypeForDocType(const QString &docType, const QString &displayName)
{
    if (VUKCDataContext *context = configDataContext())
        context->renameDocumentType(docType, displayName);
}

void VUKCConfigManager::removeDocumentTypeByDocType(const QString &docType)
{
    if (VUKCDataContext *context = configDataContext())
        context->removeDocument(docType);
}

void VUKCConfigManager::setDocumentTypeDescription(const QString &docType, const QString &description)
{
    if (VUKCDataContext *context = configDataContext())
        context->setDocumentTypeDescription(docType, description);
}

void VUKCConfigManager::setSampleImageFileNameByDocType(const QString &docType, const QString &filename)
{
    if (VUKCDataContext *context = configDataContext())
        context->setSampleImageFileName(docType, filename);
}

// ---- Editing: section definitions and reference points ----------------------------------

void VUKCConfigManager::setSectionDefinitionByDocTypeName(const QString &docType, const QString &pages,
    const QString &columns, const QString &recordincrement, const QString &pageColumnIncrement,
    const QString &orientation)
{
    if (VUKCDataContext *context = configDataContext())
        context->setSectionDefinitionDocType(
            docType, pages, columns, recordincrement, pageColumnIncrement, orientation);
}

// Copies the fields of the given definition into the one the context keeps for the form type named
// in it. The object passed in is only read here.
void VUKCConfigManager::setSectionDefinition(const VUKCSectionDefinition *sectionDefinition)
{
    if (!sectionDefinition)
        return;
    setSectionDefinitionByDocTypeName(sectionDefinition->documentTypeName(), sectionDefinition->pages(),
        sectionDefinition->columns(), sectionDefinition->recordIncrement(), sectionDefinition->pageColumnIncrement(),
        sectionDefinition->orientation());
}

void VUKCConfigManager::setImageReferenceSizeByDocType(const QString &docType, qint64 width, qint64 height)
{
    // The conversion to double is exact for whole numbers up to 2 to the power of 53, far beyond
    // the size of an image.
    if (VUKCDataContext *context = configDataContext())
        context->setImageReferenceSizeByDocType(docType, double(width), double(height));
}

void VUKCConfigManager::setImageReferencePointByDocType(
    const QString &docType, const QVariant &x, const QVariant &y, qint64 pointnum, const QString &description)
{
    // The coordinates come as variants, so text from an input field and numbers both pass through
    // the same conversion.
    if (VUKCDataContext *context = configDataContext())
        context->setImageReferencePointByDocType(
            docType, VUKCTextValues::floatValue(x), VUKCTextValues::floatValue(y), pointnum, description);
}

void VUKCConfigManager::setImageReferencePointByDocType(
    const QString &docType, const QVariant &x, const QVariant &y, qint64 pointnum)
{
    // Passes an empty description along with the point; use the longer overload when the point has
    // a text.
    setImageReferencePointByDocType(docType, x, y, pointnum, QStringLiteral(""));
}

void VUKCConfigManager::setPointDescriptionByDocType(
    const QString &docType, const QString &description, qint64 pointnum)
{
    if (VUKCDataContext *context = configDataContext())
        context->setPointDescriptionByDocType(docType, description, pointnum);
}

// ---- Editing: sections ----------------------------------------------------------------------

VUKCConfigTablePtr VUKCConfigManager::addSection(const QString &docType, VUKCConfigTableTypes configTableType,
    std::optional<double> expectedQuality, std::optional<double> confidence, std::optional<double> confidenceMargin,
    std::optional<double> auditPercent)
{
    // Adds a section without looking for an existing one of the same kind; replaceOrAddSection()
    // makes that check. Numbers that were not given are passed on as empty optionals, not as
    // zeros.
    VUKCDataContext *context = configDataContext();
    if (!context)
        return nullptr;
    return context->addConfigTableWithDocType(context->documentType(docType).get(),
        VUKCConfigTableTypeName(configTableType), expectedQuality, confidence, confidenceMargin, auditPercent);
}

VUKCConfigTablePtr VUKCConfigManager::addConfigTableRowByDocType(const QString &docType,
    VUKCConfigTableTypes configTableType, std::optional<double> expectedQuality, std::optional<double> confidence,
    std::optional<double> confidenceMargin, std::optional<double> auditPercent)
{
    VUKCConfigTablePtr section
        = addSection(docType, configTableType, expectedQuality, confidence, confidenceMargin, auditPercent);
    // Table sections are returned as they are, since their columns come from the caller.
    if (!section || configTableType != VUKCConfigTableTypeSingle)
        return section;
    // A new single section starts with a label column and a value column.
    const QString empty = QStringLiteral("");
    // The label column has to be added before the value column, because each new row is numbered
    // after those already there. In a section without columns they get the orders 0 and 1.
    const qint64 fieldNameRow = addConfigRowWithDocType(docType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeColumn,
        false, QStringLiteral("Field Name"), QStringLiteral("FieldName"), empty, empty, 0);
    const qint64 valueRow = addConfigRowWithDocType(docType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeColumn, false,
        QStringLiteral("Value"), QStringLiteral("Value"), empty, empty, 0);
    // Both columns hold text, so both are given the same data type.
    for (const qint64 rowId : {fieldNameRow, valueRow})
        addSinglePropertyByconfigRowId(rowId, QStringLiteral("dataType"), QStringLiteral("string"));
    return section;
}

void VUKCConfigManager::moveConfigRowsToNewConfigTableAndDeleteOld(const VUKCConfigTablePtr &oldConfigTable,
    const QString &docType, VUKCConfigTableTypes configTableType, std::optional<double> expectedQuality,
    std::optional<double> confidence, std::optional<double> confidenceMargin, std::optional<double> auditPercent)
{
    VUKCDataContext *context = configDataContext();
    // Checked before anything is changed: with an unknown form type the old section would
    // otherwise be renamed and deleted without a proper place for its rows.
    if (!context || !oldConfigTable || !context->documentType(docType))
        return;
    // Out of the way first, so that the old section matches no kind any more.
    oldConfigTable->setType(QStringLiteral("tobedeleted"));
    // Calls addSection() and not addConfigTableRowByDocType(), which would add two starting
    // columns to a single section although the moved rows bring their own.
    const VUKCConfigTablePtr newSection
        = addSection(docType, configTableType, expectedQuality, confidence, confidenceMargin, auditPercent);
    // The rows keep their identity and ids; only the section they belong to changes. This must be
    // finished before the old section is deleted.
    for (const VUKCConfigRowPtr &row : oldConfigTable->configRows())
        row->setConfigTable(newSection.get());
    context->configTable()->deleteObject(oldConfigTable);
}

void VUKCConfigManager::replaceOrAddSection(const QString &docType, VUKCConfigTableTypes configTableType,
    std::optional<double> expectedQuality, std::optional<double> confidence, std::optional<double> confidenceMargin,
    std::optional<double> auditPercent)
{
    // The existing section is replaced by a new one that takes over its rows. The numbers of the
    // new section come from the arguments, not from the old section.
    if (const VUKCConfigTablePtr existing = section(docType, configTableType)) {
        moveConfigRowsToNewConfigTableAndDeleteOld(
            existing, docType, configTableType, expectedQuality, confidence, confidenceMargin, auditPercent);
        return;
    }
    // A first section of its kind goes through the method that also creates the starting columns
    // of a single section.
    addConfigTableRowByDocType(docType, configTableType, expectedQuality, confidence, confidenceMargin, auditPercent);
}

void VUKCConfigManager::setConfigTableRowByDocType(
    const QString &docType, VUKCConfigTableTypes configTableType, double auditPercent)
{
    // The overload with one number sets the audit percentage; the three quality numbers are passed
    // on as not given.
    replaceOrAddSection(docType, configTableType, std::nullopt, std::nullopt, std::nullopt, auditPercent);
}

void VUKCConfigManager::setConfigTableRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    double expectedQuality, double confidence, double confidenceMargin)
{
    // The overload with three numbers leaves the audit percentage as not given.
    replaceOrAddSection(docType, configTableType, expectedQuality, confidence, confidenceMargin, std::nullopt);
}

void VUKCConfigManager::setConfigTableRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType)
{
    // Without numbers a section is always added; unlike the two overloads above, no existing
    // section is looked for.
    addConfigTableRowByDocType(docType, configTableType, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

// ---- Editing: rows ------------------------------------------------------------------------------

qint64 VUKCConfigManager::addConfigRowWithDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    VUKCConfigRowTypes configRowType, bool audit, const QString &headerText, const QString &dataPropertyName,
    const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed)
{
    VUKCDataContext *context = configDataContext();
    if (!context)
        return -1;
    // The new row goes after the highest order found: 0, 1 and 5 give 6, and a section without
    // such rows gives 0. Gaps are not filled, and negative orders never pull the result below 0.
    qint64 order = 0;
    for (const VUKCConfigRowPtr &row : rowList(docType, configTableType, configRowType).value_or(VUKCConfigRowList())) {
        // Adding one to the largest possible value would overflow, so a row with that order is
        // left out of the search.
        if (row->order() < std::numeric_limits<qint64>::max())
            order = std::max(order, row->order() + 1);
    }
    // The context is given an order that the listed rows do not use, so the call describes a new
    // row; editConfigRowByDocType() makes the same call with the order of an existing one.
    const VUKCConfigRowPtr row = context->setConfigRowByDocType(docType, VUKCConfigTableTypeName(configTableType),
        order, VUKCConfigRowTypeName(configRowType), audit, headerText, dataPropertyName, contextHelp, toolTip,
        failPercentAllowed);
    // The id lets the caller go on with this row, for example to add properties to it. -1 above
    // means that there was no context.
    return row->oid();
}

qint64 VUKCConfigManager::setConfigRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    VUKCConfigRowTypes configRowType, bool audit, const QString &headerText, const QString &dataPropertyName,
    const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed)
{
    // Always adds a row at the end. To change an existing row, use one of the edit methods, which
    // take its order or id.
    return addConfigRowWithDocType(docType, configTableType, configRowType, audit, headerText, dataPropertyName,
        contextHelp, toolTip, failPercentAllowed);
}

void VUKCConfigManager::editConfigRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    qint64 order, VUKCConfigRowTypes configRowType, bool audit, const QString &headerText,
    const QString &dataPropertyName, const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed)
{
    // The row is chosen by the caller's order, and all its listed fields are passed on together,
    // so unchanged ones must be given again.
    if (VUKCDataContext *context = configDataContext())
        context->setConfigRowByDocType(docType, VUKCConfigTableTypeName(configTableType), order,
            VUKCConfigRowTypeName(configRowType), audit, headerText, dataPropertyName, contextHelp, toolTip,
            failPercentAllowed);
}

// Takes no data property name, so a change of the header through this method passes no new name
// on.
void VUKCConfigManager::editConfigRowByConfigRowId(qint64 configRowId, bool audit, const QString &headerText,
    const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed)
{
    if (VUKCDataContext *context = configDataContext())
        context->editConfigRowById(configRowId, audit, headerText, contextHelp, toolTip, failPercentAllowed);
}

void VUKCConfigManager::removeConfigRowByDocType(
    const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType)
{
    if (VUKCDataContext *context = configDataContext())
        context->removeConfigByDocType(
            docType, VUKCConfigTableTypeName(configTableType), order, VUKCConfigRowTypeName(configRowType));
}

void VUKCConfigManager::removeConfigRowByRowId(qint64 configRowId)
{
    if (VUKCDataContext *context = configDataContext())
        context->removeConfigById(configRowId);
}

void VUKCConfigManager::editConfigRowAttributeByConfigRowId(
    qint64 configRowId, const QString &attributeName, const QVariant &value)
{
    // A missing row is passed on as null, which setAttribute() ignores.
    setAttribute(rowWithId(configRowId).get(), attributeName, value);
}

void VUKCConfigManager::editConfigRowAttributeByDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    qint64 order, VUKCConfigRowTypes configRowType, const QString &attributeName, const QVariant &value)
{
    setAttribute(rowAt(docType, configTableType, order, configRowType).get(), attributeName, value);
}

void VUKCConfigManager::setAttribute(VUKCConfigRow *configRow, const QString &attributeName, const QVariant &value)
{
    if (configRow)
        configRow->setValue(value, attributeName);
}

QString VUKCConfigManager::setDataPropertyNameByConfigRow(VUKCConfigRow *configRow)
{
    if (!configRow)
        return QString();
    // Replaces whatever name the row has. dataPropertyNameWithConfigRowId() calls this only when
    // the stored name is empty, which keeps names that were set by hand.
    const QString name = createDataPropertyName(configRow->headerText());
    configRow->setDataPropertyName(name);
    return name;
}

// ---- Editing: focus rectangles ------------------------------------------------------------------

QRectF VUKCConfigManager::setHeaderFocusRectangleByDocType(const QString &docType, qint64 order, const QRectF &rect)
{
    const VUKCConfigRowPtr row = rowAt(docType, VUKCConfigTableTypeSingle, order, VUKCConfigRowTypeLine);
    // The place is turned into the row's id first, because the context sets rectangles by id. A
    // row implies that m_context is set. A null rectangle tells the caller that there was no such
    // row.
    return row ? m_context->setRectangleSizeByConfigRowId(row->oid(), rect) : QRectF();
}

QRectF VUKCConfigManager::setRecordFocusRectangle(const QString &docType, qint64 order, const QRectF &rect)
{
    const VUKCConfigRowPtr row = rowAt(docType, VUKCConfigTableTypeTable, order, VUKCConfigRowTypeColumn);
    // The same steps for a column of the table section, matching recordFocusRectangleForDocType().
    return row ? m_context->setRectangleSizeByConfigRowId(row->oid(), rect) : QRectF();
}

void VUKCConfigManager::setLineCoordByConfigRowId(qint64 configRowId, const QRect &rect)
{
    // QRectF takes over position and size of the whole-number rectangle unchanged.
    if (VUKCDataContext *context = configDataContext())
        context->setRectangleSizeByConfigRowId(configRowId, QRectF(rect));
}

void VUKCConfigManager::setLineCoordByDocType(const QString &docType, VUKCConfigTableTypes configTableType,
    qint64 order, VUKCConfigRowTypes configRowType, const QRect &rect)
{
    // A place without a row is skipped silently, as this method has no result to report it with.
    if (const VUKCConfigRowPtr row = rowAt(docType, configTableType, order, configRowType))
        m_context->setRectangleSizeByConfigRowId(row->oid(), QRectF(rect));
}

// ---- Editing: properties --------------------------------------------------------------------------

void VUKCConfigManager::addSinglePropertyByconfigRow(
    VUKCConfigRow *configRow, const QString &propertyName, const QString &value)
{
    VUKCDataContext *context = configDataContext();
    if (!context || !configRow)
        return;
    // A single property is a property holding one value that bears the property's own name; the
    // singleProperty queries look it up under exactly that name.
    const VUKCPropertyPtr property = context->addPropertyWithConfigRow(configRow, propertyName);
    context->addValueWithProperty(property.get(), propertyName, value);
}

void VUKCConfigManager::addSinglePropertyByconfigRowId(
    qint64 configRowId, const QString &propertyName, const QString &value)
{
    // A missing row becomes null here and is ignored by the method called.
    addSinglePropertyByconfigRow(rowWithId(configRowId).get(), propertyName, value);
}

void VUKCConfigManager::setProperty(
    VUKCConfigRow *configRow, const QString &propertyName, const VUKCPropertyDictionary &dictionary)
{
    VUKCDataContext *context = configDataContext();
    if (!context || !configRow)
        return;
    // An existing property is used again, so repeated calls do not pile up properties of the same
    // name in the row.
    VUKCPropertyPtr property = context->propertyOfRow(configRow, propertyName);
    if (!property)
        property = context->addPropertyWithConfigRow(configRow, propertyName);
    // Sets the entries one by one and removes none, so names absent from the dictionary are not
    // touched by this loop. With an empty dictionary a new property stays without values and then
    // reads as a set flag.
    for (auto entry = dictionary.cbegin(); entry != dictionary.cend(); ++entry)
        context->setValueByProperty(property.get(), entry.key(), entry.value());
}
