/*
 * Answers queries on a configuration held as twelve tables of records, and applies edits to it.
 * initConfigurationContext registers the record classes, loads the schema and hands out a context
 * only if all the tables are present, so the other methods use the manager pointers without
 * testing them. Form lookups go from a type's name to its section by documentTypeId, then to a row
 * by configTableId, comparing text ignoring case and taking the first match. Edits reuse these
 * lookups and change the found record or add one. Some getters also add a missing record, so
 * reading can change the data.
 */
#include "VUKCDataContext.h"

#include "VUKBundle.h"
#include "VUKCBatch.h"
#include "VUKCConfigInfo.h"
#include "VUKCConfigRow.h"
#include "VUKCConfigTable.h"
#include "VUKCConstants.h"
#include "VUKCDocumentType.h"
#include "VUKCHelpLink.h"
#include "VUKCProjectInfo.h"
#include "VUKCProperty.h"
#include "VUKCRectangleSize.h"
#include "VUKCReferencePoints.h"
#include "VUKCSectionDefinition.h"
#include "VUKCTextValues.h"
#include "VUKCValue.h"
#include "VUKDDataManager.h"
#include "VUKDObjectClassRegistry.h"
#include "VUKDTable.h"

#include <algorithm>

using VUKCTextValues::equalsIgnoringCase;

namespace {

// The schema names record classes; they must be known before it loads.
void registerRecordClasses()
{
    // A function-local static is initialised once, so the lambda registers the classes on the
    // first call and later contexts skip it. A new record class needs a line here before a schema
    // can name it.
    static const bool registered = [] {
        VUKDObjectClassRegistry::registerClass<VUKCBatch>(QStringLiteral("VUKCBatch"));
        VUKDObjectClassRegistry::registerClass<VUKCConfigInfo>(QStringLiteral("VUKCConfigInfo"));
        VUKDObjectClassRegistry::registerClass<VUKCConfigRow>(QStringLiteral("VUKCConfigRow"));
        VUKDObjectClassRegistry::registerClass<VUKCConfigTable>(QStringLiteral("VUKCConfigTable"));
        VUKDObjectClassRegistry::registerClass<VUKCDocumentType>(QStringLiteral("VUKCDocumentType"));
        VUKDObjectClassRegistry::registerClass<VUKCHelpLink>(QStringLiteral("VUKCHelpLink"));
        VUKDObjectClassRegistry::registerClass<VUKCProjectInfo>(QStringLiteral("VUKCProjectInfo"));
        VUKDObjectClassRegistry::registerClass<VUKCProperty>(QStringLiteral("VUKCProperty"));
        VUKDObjectClassRegistry::registerClass<VUKCRectangleSize>(QStringLiteral("VUKCRectangleSize"));
        VUKDObjectClassRegistry::registerClass<VUKCReferencePoints>(QStringLiteral("VUKCReferencePoints"));
        VUKDObjectClassRegistry::registerClass<VUKCSectionDefinition>(QStringLiteral("VUKCSectionDefinition"));
        VUKDObjectClassRegistry::registerClass<VUKCValue>(QStringLiteral("VUKCValue"));
        return true;
    }();
    Q_UNUSED(registered);
}

template<class Record> std::shared_ptr<Record> as(const VUKDDataObjectPtr &object)
{
    return VUKCDataObject::as<Record>(object);
}

// A new record of the manager's table, not yet added.
template<class Record> std::shared_ptr<Record> makeRecord(VUKDDataManager *manager)
{
    // The record belongs to no table until addObject is called. The edits below mostly fill in its
    // fields first and add it last.
    return as<Record>(manager->createObject());
}

// The first record of a table, in insertion order.
template<class Record> std::shared_ptr<Record> firstRecord(const VUKDDataManager *manager)
{
    // The filter accepts any record, so the search stops at the first one; an empty table gives
    // null.
    return as<Record>(manager->singleObjectUsingFilter([](const VUKDDataObject &) { return true; }));
}

// The first record of a table, made and added when the table is empty.
template<class Record> std::shared_ptr<Record> firstOrNewRecord(VUKDDataManager *manager)
{
    // Because this may add a record, it needs a non-const manager, and the getters built on it are
    // non-const too. Use firstRecord where a query must leave the data alone.
    if (auto record = firstRecord<Record>(manager))
        return record;
    auto record = makeRecord<Record>(manager);
    manager->addObject(record);
    return record;
}

// The first record whose text under `key` equals `text` ignoring case.
VUKDDataObjectPtr firstWithText(const VUKDDataManager *manager, const QString &key, const QString &text)
{
    // A null search text matches nothing, rather than the records whose own text is missing. An
    // empty, non-null text is still searched for.
    if (text.isNull())
        return nullptr;
    return manager->singleObjectUsingFilter(
        [&](const VUKDDataObject &record) { return equalsIgnoringCase(record.valueForKey(key).toString(), text); });
}

// The first record of a list whose text under `key` equals `text` ignoring case.
VUKDDataObjectPtr firstInListWithText(const VUKDObjectList &records, const QString &key, const QString &text)
{
    // Same rule as in firstWithText: a null text finds nothing, even if a record lacks the key.
    if (text.isNull())
        return nullptr;
    for (const VUKDDataObjectPtr &record : records) {
        if (equalsIgnoringCase(record->valueForKey(key).toString(), text))
            return record;
    }
    return nullptr;
}

QString simpleFormText(bool simple)
{
    // The flag is stored as a word; isDocumentTypeSimpleForm reads it back by comparing with
    // "true".
    return simple ? QStringLiteral("true") : QStringLiteral("false");
}

bool isPointNumber(qint64 pointNumber)
{
    // The point number becomes part of a key, so callers check it here before building one. 0 and
    // 5 are both refused.
    return pointNumber >= 1 && pointNumber <= 4;
}

QString pointKey(qint64 pointNumber, const char *part)
{
    // Builds the column key from number and part: 2 and "X" give "refPoint2X", 4 and "Desc" give
    // "refPoint4Desc".
    return QStringLiteral("refPoint%1%2").arg(pointNumber).arg(QLatin1String(part));
}

QList<QPointF> referencePointList(const VUKCReferencePoints *points)
{
    QList<QPointF> list;
    // The list has four entries in every case, so index 0 is point 1 and index 3 is point 4. A
    // point without an x is filled with (0, 0) instead of being skipped, which would shift the
    // later ones.
    for (qint64 number = 1; number <= 4; ++number) {
        const QString x = points ? points->valueForKey(pointKey(number, "X")).toString() : QString();
        // A missing record is treated like a missing x. Past this check points cannot be null,
        // since x was read from it.
        if (x.isNull()) {
            list.append(QPointF());
            continue;
        }
        const QString y = points->valueForKey(pointKey(number, "Y")).toString();
        list.append(QPointF(VUKCTextValues::leadingFloat(x), VUKCTextValues::leadingFloat(y)));
    }
    return list;
}

} // namespace

std::unique_ptr<VUKCDataContext> VUKCDataContext::initConfigurationContext()
{
    // Must come before the schema is built in this function, as the schema refers to the classes
    // by name.
    registerRecordClasses();
    const QString path = VUKBundle::mainBundle().pathForResource(QStringLiteral("VUKCSchema"), QStringLiteral("plist"));
    // Callers have to test the result: it is null when the schema resource is not found, and also
    // when the schema loads but lacks a table this class needs.
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<VUKCDataContext> context(new VUKCDataContext(std::make_shared<VUKDSchema>(path)));
    if (!context->hasEveryTable())
        return nullptr;
    return context;
}

VUKCDataContext::VUKCDataContext(std::shared_ptr<VUKDSchema> schema) : VUKDDataContext(std::move(schema))
{
    // The base constructor made the managers; find ours among them.
    takeManagers();
}

VUKCDataContext::~VUKCDataContext() = default;

void VUKCDataContext::loadManagers()
{
    // The base has to load first, because the pointers kept here are looked up among its managers.
    // Without the second call they would still refer to the managers from before the load.
    VUKDDataContext::loadManagers();
    takeManagers();
}

void VUKCDataContext::takeManagers()
{
    // Plain pointers cached by table name, so that queries need no name lookup. A new table needs
    // a line here and an entry in hasEveryTable.
    m_batch = managerForTable(kVUKCBatchTableName);
    m_documentType = managerForTable(kVUKCDocumentTypeTableName);
    m_configTable = managerForTable(kVUKCConfigTableTableName);
    m_configRow = managerForTable(kVUKCConfigRowTableName);
    m_helpLink = managerForTable(kVUKCHelpLinkTableName);
    m_property = managerForTable(kVUKCPropertyTableName);
    m_value = managerForTable(kVUKCValueTableName);
    m_rectangleSize = managerForTable(kVUKCRectangleSizeTableName);
    m_referencePoints = managerForTable(kVUKCReferencePointsTableName);
    m_sectionDefinition = managerForTable(kVUKCSectionDefinitionTableName);
    m_projectInfo = managerForTable(kVUKCProjectInfoTableName);
    m_configInfo = managerForTable(kVUKCConfigInfoTableName);
}

bool VUKCDataContext::hasEveryTable() const
{
    for (const VUKDDataManager *manager : {m_batch, m_documentType, m_configTable, m_configRow, m_helpLink, m_property,
             m_value, m_rectangleSize, m_referencePoints, m_sectionDefinition, m_projectInfo, m_configInfo}) {
        // A manager without a class for its records counts as missing too, since makeRecord
        // depends on the manager to create objects of the right class.
        if (!manager || !manager->objectsClass())
            return false;
    }
    return true;
}

QList<VUKDDataManager *> VUKCDataContext::rootManagers() const
{
    return {m_batch, m_documentType, m_projectInfo, m_configInfo};
}

// Form types ----------------------------------------------------------------

VUKCDocumentTypePtr VUKCDataContext::documentType(const QString &name) const
{
    // The starting point of the queries by form name. Names are compared ignoring case, so
    // "Invoice" and "INVOICE" find the same record; a null name finds none.
    return as<VUKCDocumentType>(firstWithText(m_documentType, QStringLiteral("name"), name));
}

QString VUKCDataContext::documentTypeDescription(const QString &name) const
{
    const VUKCDocumentTypePtr type = documentType(name);
    const QString description = type ? type->documentTypeDescription() : QString();
    // Both an unknown form type and one without a description give an empty, non-null string.
    return description.isNull() ? QStringLiteral("") : description;
}

QString VUKCDataContext::documentTypeDisplayName(const QString &name) const
{
    const VUKCDocumentTypePtr type = documentType(name);
    // An unknown name gives a null string, unlike a known type without a display name, which falls
    // back to its name. A display name that is empty but not null is returned as it is.
    if (!type)
        return QString();
    const QString displayName = type->displayName();
    return displayName.isNull() ? type->name() : displayName;
}

bool VUKCDataContext::isDocumentTypeSimpleForm(const QString &name) const
{
    const VUKCDocumentTypePtr type = documentType(name);
    if (!type)
        return false;
    const QString simple = type->isSimpleForm();
    // A known type with no stored flag counts as simple, while an unknown type does not. Any
    // stored text other than "true", in whatever case, gives false.
    return simple.isNull() || equalsIgnoringCase(simple, QStringLiteral("true"));
}

QString VUKCDataContext::mappedDocumentType(const QString &name) const
{
    const VUKCDocumentTypePtr type = documentType(name);
    return type ? type->mappedDocumentType() : QStringLiteral("");
}

QString VUKCDataContext::sampleImageFileName(const QString &name) const
{
    const VUKCDocumentTypePtr type = documentType(name);
    return type ? type->sampleImageFileName() : QStringLiteral("");
}

// Sections and rows ---------------------------------------------------------

std::optional<VUKCConfigTableList> VUKCDataContext::configTableListForDocType(const QString &name) const
{
    const VUKCDocumentTypePtr type = documentType(name);
    // nullopt means that the form type is unknown; an empty list means that it exists but has no
    // sections.
    if (!type)
        return std::nullopt;
    return type->configTables();
}

VUKCConfigTablePtr VUKCDataContext::configTableForDocType(const QString &name, const QString &tableType) const
{
    const VUKCDocumentTypePtr type = documentType(name);
    if (!type)
        return nullptr;
    // First narrows to the sections of this form type, then picks by type text. If two sections
    // share a type, the earlier one in the list wins, and edits made through this lookup reach
    // only that one.
    return as<VUKCConfigTable>(firstInListWithText(
        m_configTable->allObjectsWithValue(QStringLiteral("documentTypeId"), type->documentTypeId()),
        QStringLiteral("type"), tableType));
}

VUKCConfigRowPtr VUKCDataContext::configRowWithId(qint64 rowId) const
{
    // Searches by oid, not by configRowId. The child tables are keyed by configRowId, so callers
    // fetch the row here first and then use its configRowId to reach properties or rectangles.
    return as<VUKCConfigRow>(m_configRow->singleObjectWithValue(QStringLiteral("oid"), rowId));
}

VUKCConfigRowPtr VUKCDataContext::rowInSection(qint64 configTableId, qint64 order, const QString &rowType) const
{
    if (rowType.isNull())
        return nullptr;
    const QString orderKey = QStringLiteral("order");
    const QString typeKey = QStringLiteral("type");
    // Compares order and type together, as a section may hold a line row and a column row of the
    // same order. The first row that fits both is returned. An order value that does not convert
    // to a number reads as 0.
    for (const VUKDDataObjectPtr &row :
        m_configRow->allObjectsWithValue(QStringLiteral("configTableId"), configTableId)) {
        if (row->valueForKey(orderKey).toLongLong() == order
            && equalsIgnoringCase(row->valueForKey(typeKey).toString(), rowType))
            return as<VUKCConfigRow>(row);
    }
    return nullptr;
}

VUKCConfigRowPtr VUKCDataContext::configRowForDocType(
    const QString &name, const QString &tableType, qint64 order, const QString &rowType) const
{
    const VUKCConfigTablePtr section = configTableForDocType(name, tableType);
    // A missing form type or section ends up here as a null section and gives a null row.
    return section ? rowInSection(section->configTableId(), order, rowType) : nullptr;
}

VUKCConfigRowPtr VUKCDataContext::configRowForDocType(
    const QString &name, const QString &tableType, const QString &headerText, const QString &rowType) const
{
    const VUKCConfigTablePtr section = configTableForDocType(name, tableType);
    if (!section)
        return nullptr;
    // This overload identifies the row by header text instead of order; with repeated headers the
    // first row of the wanted type is returned.
    for (const VUKCConfigRowPtr &row : section->configRows()) {
        if (equalsIgnoringCase(row->headerText(), headerText) && equalsIgnoringCase(row->type(), rowType))
            return row;
    }
    return nullptr;
}

std::optional<VUKCConfigRowList> VUKCDataContext::configRowListForDocType(
    const QString &name, const QString &tableType, const QString &rowType) const
{
    const VUKCConfigTablePtr section = configTableForDocType(name, tableType);
    // As with configTableListForDocType, nullopt stands for a missing section, and an empty list
    // for a section without rows of this type.
    if (!section)
        return std::nullopt;
    VUKCConfigRowList rows;
    for (const VUKCConfigRowPtr &row : section->configRows()) {
        if (equalsIgnoringCase(row->type(), rowType))
            rows.append(row);
    }
    // Rows arrive in insertion order and leave sorted by their order value. The sort is stable so
    // that equal values keep insertion order: orders 2, 1, 2 become 1, then the first 2, then the
    // second.
    std::stable_sort(rows.begin(), rows.end(),
        [](const VUKCConfigRowPtr &a, const VUKCConfigRowPtr &b) { return a->order() < b->order(); });
    return rows;
}

VUKCConfigRowPtr VUKCDataContext::configRow(qint64 configTableId, qint64 order, const QString &rowType) const
{
    return rowInSection(configTableId, order, rowType);
}

VUKCConfigRowPtr VUKCDataContext::configRowForConfigTableId(
    qint64 configTableId, qint64 order, const QString &rowType) const
{
    return rowInSection(configTableId, order, rowType);
}

// Properties, values and rectangles -----------------------------------------

std::optional<VUKCPropertyList> VUKCDataContext::propertyListForDocType(
    const QString &name, const QString &tableType, qint64 order, const QString &rowType) const
{
    const VUKCConfigRowPtr row = configRowForDocType(name, tableType, order, rowType);
    // nullopt says that no such row was found; a row without properties gives an empty list.
    if (!row)
        return std::nullopt;
    return row->properties();
}

VUKCPropertyPtr VUKCDataContext::propertyWithRowId(qint64 rowId, const QString &propertyName) const
{
    // rowId is the row's oid. An unknown one becomes a null row, which propertyOfRow turns into a
    // null result.
    return propertyOfRow(configRowWithId(rowId).get(), propertyName);
}

VUKCPropertyPtr VUKCDataContext::propertyOfRow(const VUKCConfigRow *row, const QString &propertyName) const
{
    if (!row)
        return nullptr;
    // Matches on the row's configRowId, then on the name ignoring case. For a row with oid 7 and
    // configRowId 3, the properties searched are those holding 3.
    return as<VUKCProperty>(
        firstInListWithText(m_property->allObjectsWithValue(QStringLiteral("configRowId"), row->configRowId()),
            QStringLiteral("name"), propertyName));
}

VUKCValuePtr VUKCDataContext::getValueForProperty(const VUKCProperty *property, const QString &valueName) const
{
    if (!property)
        return nullptr;
    // Values hang off a property by propertyId, the same pattern as properties under a row: narrow
    // by key, then take the first with this name.
    return as<VUKCValue>(
        firstInListWithText(m_value->allObjectsWithValue(QStringLiteral("propertyId"), property->propertyId()),
            QStringLiteral("name"), valueName));
}

QRectF VUKCDataContext::rectangleSizeRowWithConfigRowId(qint64 rowId) const
{
    // Takes the row's oid, since it goes through configRowWithId; the configRowId is used only in
    // the next step.
    return rectangleOfRow(configRowWithId(rowId).get());
}

QRectF VUKCDataContext::rectangleOfRow(const VUKCConfigRow *row) const
{
    if (!row)
        return QRectF();
    const auto rectangle = as<VUKCRectangleSize>(
        m_rectangleSize->singleObjectWithValue(QStringLiteral("configRowId"), row->configRowId()));
    // No row and no rectangle both give the null rectangle, which a caller cannot tell from a
    // stored one whose four numbers are 0.
    if (!rectangle)
        return QRectF();
    return QRectF(qreal(rectangle->x()), qreal(rectangle->y()), qreal(rectangle->width()), qreal(rectangle->height()));
}

// Section definitions and reference points ----------------------------------

VUKCSectionDefinitionPtr VUKCDataContext::sectionDefinitionForDocType(const QString &name) const
{
    return as<VUKCSectionDefinition>(firstWithText(m_sectionDefinition, QStringLiteral("documentTypeName"), name));
}

VUKCReferencePointsPtr VUKCDataContext::referencePoints(const QString &name)
{
    // Without this check a null name, which never matches, would add a new record on each call.
    if (name.isNull())
        return nullptr;
    if (auto points
        = as<VUKCReferencePoints>(firstWithText(m_referencePoints, QStringLiteral("documentTypeName"), name)))
        return points;
    // Looking up a form without reference points adds an empty record for it, so the getters for
    // image size, points and descriptions do the same. No check is made that a form type of that
    // name exists.
    return addReferencePointsWithDocType(name);
}

QSizeF VUKCDataContext::imageSizeForDocType(const QString &name)
{
    const VUKCReferencePointsPtr points = referencePoints(name);
    // Points are null here only for a null name. For any other name a record exists by now, though
    // its size may not have been set.
    if (!points)
        return QSizeF(0, 0);
    return QSizeF(qreal(VUKCTextValues::leadingInteger(points->refImageWidth())),
        qreal(VUKCTextValues::leadingInteger(points->refImageHeight())));
}

QList<QPointF> VUKCDataContext::imageReferencePointsPercentFromDocType(const QString &name)
{
    return referencePointList(referencePoints(name).get());
}

QList<QPointF> VUKCDataContext::imageReferencePointsFromDocType(const QString &name)
{
    return referencePointList(referencePoints(name).get());
}

QString VUKCDataContext::pointDescriptionForDocType(const QString &name, qint64 pointNumber)
{
    // A number outside 1 to 4 gives an empty string here but a null one in
    // referencePointsDescriptionForDocType, so the check is made before passing the call on.
    if (!isPointNumber(pointNumber))
        return QStringLiteral("");
    return referencePointsDescriptionForDocType(name, pointNumber);
}

QString VUKCDataContext::referencePointsDescriptionForDocType(const QString &name, qint64 pointNumber)
{
    // Checking the number first also keeps a bad one from adding a reference point record through
    // referencePoints.
    if (!isPointNumber(pointNumber))
        return QString();
    const VUKCReferencePointsPtr points = referencePoints(name);
    return points ? points->valueForKey(pointKey(pointNumber, "Desc")).toString() : QString();
}

// Project defaults and information ------------------------------------------

VUKCBatchPtr VUKCDataContext::getBatch()
{
    return firstOrNewRecord<VUKCBatch>(m_batch);
}

VUKCProjectInfoPtr VUKCDataContext::getProjectInfo()
{
    return firstOrNewRecord<VUKCProjectInfo>(m_projectInfo);
}

QPointF VUKCDataContext::identifierRectLocation()
{
    // Works on the first project record whatever its id, and adds one if there is none.
    const VUKCProjectInfoPtr info = getProjectInfo();
    const QString x = info->identifierRectX();
    const QString y = info->identifierRectY();
    // Both coordinates are needed: with x set and y empty the result is (0, 0), not a point with
    // only x filled in.
    if (x.isEmpty() || y.isEmpty())
        return QPointF();
    return QPointF(VUKCTextValues::leadingFloat(x), VUKCTextValues::leadingFloat(y));
}

QSizeF VUKCDataContext::identifierRectSize()
{
    const VUKCProjectInfoPtr info = getProjectInfo();
    const QString width = info->identifierRectWidth();
    const QString height = info->identifierRectHeight();
    // Same rule as for the location: one missing side makes the whole size 0 by 0.
    if (width.isEmpty() || height.isEmpty())
        return QSizeF(0, 0);
    return QSizeF(VUKCTextValues::leadingFloat(width), VUKCTextValues::leadingFloat(height));
}

VUKCProjectInfoPtr VUKCDataContext::projectInfo(const QString &projectId) const
{
    return as<VUKCProjectInfo>(firstWithText(m_projectInfo, QStringLiteral("projectID"), projectId));
}

QString VUKCDataContext::projectInfoNameWithId(const QString &projectId) const
{
    const VUKCProjectInfoPtr info = projectInfo(projectId);
    // An unknown id gives an empty string here but a null string in projectIdInfoOverview.
    return info ? info->projectName() : QStringLiteral("");
}

QString VUKCDataContext::projectIdInfoOverview(const QString &projectId) const
{
    const VUKCProjectInfoPtr info = projectInfo(projectId);
    return info ? info->projectOverview() : QString();
}

QString VUKCDataContext::getConfigVersion() const
{
    // Uses firstRecord, so asking for the version never adds an info record, in contrast to
    // getBatch and getProjectInfo.
    const auto info = firstRecord<VUKCConfigInfo>(m_configInfo);
    return info ? info->version() : QStringLiteral("");
}

QString VUKCDataContext::configDocumentLanguage() const
{
    const auto info = firstRecord<VUKCConfigInfo>(m_configInfo);
    return info ? info->documentLanguage() : QStringLiteral("");
}

VUKCHelpLinkPtr VUKCDataContext::helpLink(qint64 rowKey) const
{
    // rowKey is the row's configRowId and is matched directly, without looking for the row.
    // Passing an oid would find the wrong link or none wherever the two ids differ.
    return as<VUKCHelpLink>(m_helpLink->singleObjectWithValue(QStringLiteral("configRowId"), rowKey));
}

VUKCHelpLinkPtr VUKCDataContext::helpLinkByRowId(qint64 rowKey) const
{
    return helpLink(rowKey);
}

QString VUKCDataContext::helpLinkURLWithRowId(qint64 rowKey) const
{
    const VUKCHelpLinkPtr link = helpLink(rowKey);
    return link ? link->URL() : QString();
}

// Edits of form types -------------------------------------------------------

VUKCDocumentTypePtr VUKCDataContext::addDocumentType(const QString &name, const QString &displayName, bool simple)
{
    // The name is not compared with existing ones. A repeated name adds a second record, while
    // documentType goes on returning the first.
    auto type = makeRecord<VUKCDocumentType>(m_documentType);
    type->setName(name);
    type->setDisplayName(displayName);
    type->setIsSimpleForm(simpleFormText(simple));
    m_documentType->addObject(type);
    return type;
}

VUKCDocumentTypePtr VUKCDataContext::dublicateDocumentType(
    const QString &, const QString &newDocType, const QString &newDisplayName, bool simpleForm)
{
    return addDocumentType(newDocType, newDisplayName, simpleForm);
}

VUKCDocumentTypePtr VUKCDataContext::renameDocumentType(const QString &name, const QString &displayName)
{
    const VUKCDocumentTypePtr type = documentType(name);
    // Changes only the display name; the name used for lookups stays, so documentType still finds
    // the record under it. An unknown name returns null.
    if (type)
        type->setDisplayName(displayName);
    return type;
}

void VUKCDataContext::removeDocument(const QString &name)
{
    // Deletes the first form type that matches; an unknown name changes nothing.
    if (const VUKCDocumentTypePtr type = documentType(name))
        m_documentType->deleteObject(type);
}

void VUKCDataContext::setDocumentTypeDescription(const QString &name, const QString &description)
{
    // The setters for existing form types do nothing when the name is unknown; they never add a
    // type.
    if (const VUKCDocumentTypePtr type = documentType(name))
        type->setDocumentTypeDescription(description);
}

void VUKCDataContext::setSampleImageFileName(const QString &name, const QString &filename)
{
    if (const VUKCDocumentTypePtr type = documentType(name))
        type->setSampleImageFileName(filename);
}

void VUKCDataContext::setDocumentTypeSimpleForm(const QString &name, bool simpleForm)
{
    if (const VUKCDocumentTypePtr type = documentType(name))
        type->setIsSimpleForm(simpleFormText(simpleForm));
}

// Edits of sections and rows ------------------------------------------------

VUKCConfigTablePtr VUKCDataContext::addConfigTableWithDocType(const VUKCDocumentType *documentType, const QString &type,
    std::optional<double> expectedQuality, std::optional<double> confidence, std::optional<double> confidenceMargin,
    std::optional<double> auditPercent)
{
    if (!documentType)
        return nullptr;
    auto section = makeRecord<VUKCConfigTable>(m_configTable);
    section->setType(type);
    // Absent reals are skipped, so the new section keeps whatever it was created with. A value of
    // 0.0 is present and is stored.
    if (expectedQuality)
        section->setExpectedQuality(expectedQuality);
    if (confidence)
        section->setConfidence(confidence);
    if (confidenceMargin)
        section->setConfidenceMargin(confidenceMargin);
    if (auditPercent)
        section->setAuditPercent(auditPercent);
    // Linked to the form type before it is added, so the section already has its documentTypeId
    // when it enters the table.
    section->setDocumentType(documentType);
    m_configTable->addObject(section);
    return section;
}

VUKCConfigRowPtr VUKCDataContext::setConfigRowByDocType(const QString &name, const QString &tableType, qint64 order,
    const QString &rowType, bool audit, const QString &headerText, const QString &dataPropertyName,
    const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed)
{
    // Name, section type, order and row type identify the row. When it exists, those and its
    // dataPropertyName stay as they are, and only the five values below change.
    if (VUKCConfigRowPtr row = configRowForDocType(name, tableType, order, rowType)) {
        row->setAudit(audit);
        row->setContextHelp(contextHelp);
        row->setHeaderText(headerText);
        row->setToolTip(toolTip);
        row->setFailPercentAllowed(failPercentAllowed);
        return row;
    }
    auto row = makeRecord<VUKCConfigRow>(m_configRow);
    row->setOrder(order);
    row->setHeaderText(headerText);
    row->setDataPropertyName(dataPropertyName);
    row->setContextHelp(contextHelp);
    row->setToolTip(toolTip);
    row->setType(rowType);
    row->setAudit(audit);
    row->setFailPercentAllowed(failPercentAllowed);
    // The section supplies configTableId. If none matches, the null pointer stores 0 and the row
    // is added all the same, outside any section of the form.
    row->setConfigTable(configTableForDocType(name, tableType).get());
    m_configRow->addObject(row);
    return row;
}

void VUKCDataContext::editConfigRowById(qint64 rowId, bool audit, const QString &headerText, const QString &contextHelp,
    const QString &toolTip, qint64 failPercentAllowed)
{
    // Finds the row by oid and leaves its order, type, section and dataPropertyName alone. An
    // unknown oid is ignored.
    const VUKCConfigRowPtr row = configRowWithId(rowId);
    if (!row)
        return;
    row->setAudit(audit);
    row->setHeaderText(headerText);
    row->setContextHelp(contextHelp);
    row->setToolTip(toolTip);
    row->setFailPercentAllowed(failPercentAllowed);
}

void VUKCDataContext::removeConfigByDocType(
    const QString &name, const QString &tableType, qint64 order, const QString &rowType)
{
    // Deletes at most one row, the first that fits; no match is not an error.
    if (const VUKCConfigRowPtr row = configRowForDocType(name, tableType, order, rowType))
        m_configRow->deleteObject(row);
}

void VUKCDataContext::removeConfigById(qint64 rowId)
{
    if (const VUKCConfigRowPtr row = configRowWithId(rowId))
        m_configRow->deleteObject(row);
}

QRectF VUKCDataContext::setRectangleSizeByConfigRowId(qint64 rowId, const QRectF &rect)
{
    const VUKCConfigRowPtr row = configRowWithId(rowId);
    if (!row)
        return QRectF();
    // Has to be read before the old records are deleted below, as it is the return value. For a
    // row that had no rectangle it is a null QRectF, the same as for an unknown row.
    const QRectF previous = rectangleOfRow(row.get());
    // A rectangle record of zero size, or a second record of the row, would
    // otherwise stay in front of the new one and keep answering lookups.
    for (const VUKDDataObjectPtr &old :
        m_rectangleSize->allObjectsWithValue(QStringLiteral("configRowId"), row->configRowId()))
        m_rectangleSize->deleteObject(old);
    auto rectangle = makeRecord<VUKCRectangleSize>(m_rectangleSize);
    // The record keeps whole numbers, so fractions in rect are not preserved and a later query may
    // return slightly different values.
    rectangle->setX(VUKCTextValues::truncatedInteger(rect.x()));
    rectangle->setY(VUKCTextValues::truncatedInteger(rect.y()));
    rectangle->setWidth(VUKCTextValues::truncatedInteger(rect.width()));
    rectangle->setHeight(VUKCTextValues::truncatedInteger(rect.height()));
    rectangle->setConfigRow(row.get());
    m_rectangleSize->addObject(rectangle);
    return previous;
}

// Edits of properties and values --------------------------------------------

VUKCPropertyPtr VUKCDataContext::addPropertyWithConfigRow(const VUKCConfigRow *row, const QString &propertyName)
{
    if (!row)
        return nullptr;
    auto property = makeRecord<VUKCProperty>(m_property);
    property->setName(propertyName);
    // Tied to its row before being added. Names are not checked for repeats: propertyOfRow returns
    // the first of two equal ones.
    property->setConfigRow(row);
    m_property->addObject(property);
    return property;
}

VUKCValuePtr VUKCDataContext::addValueWithProperty(
    const VUKCProperty *property, const QString &valueName, const QString &value)
{
    if (!property)
        return nullptr;
    // Adds a record even if the property already has a value of this name; setValueByProperty is
    // the call that replaces one.
    auto record = makeRecord<VUKCValue>(m_value);
    record->setName(valueName);
    record->setValue(value);
    record->setProperty(property);
    m_value->addObject(record);
    return record;
}

VUKCValuePtr VUKCDataContext::setValueByProperty(
    const VUKCProperty *property, const QString &valueName, const QString &value)
{
    if (VUKCValuePtr record = getValueForProperty(property, valueName)) {
        // The match ignores case, so writing the name again takes over the caller's spelling: a
        // value stored as "Min" and set as "min" becomes "min".
        record->setName(valueName);
        record->setValue(value);
        return record;
    }
    // A null property also arrives here, as the lookup gives null for it; addValueWithProperty
    // then returns null and nothing is added.
    return addValueWithProperty(property, valueName, value);
}

// Edits of section definitions and reference points -------------------------

void VUKCDataContext::setSectionDefinitionDocType(const QString &name, const QString &pages, const QString &columns,
    const QString &recordincrement, const QString &pageColumnIncrement, const QString &orientation)
{
    VUKCSectionDefinitionPtr definition = sectionDefinitionForDocType(name);
    // Only the name is set inside this branch. The other five fields are assigned below for new
    // and existing records alike, so each call overwrites all of them.
    if (!definition) {
        definition = makeRecord<VUKCSectionDefinition>(m_sectionDefinition);
        definition->setDocumentTypeName(name);
        m_sectionDefinition->addObject(definition);
    }
    definition->setPages(pages);
    definition->setColumns(columns);
    definition->setRecordIncrement(recordincrement);
    definition->setPageColumnIncrement(pageColumnIncrement);
    definition->setOrientation(orientation);
}

VUKCReferencePointsPtr VUKCDataContext::addReferencePointsWithDocType(const QString &name)
{
    // Adds without looking for an existing record of this name. referencePoints calls it only
    // after its own search has failed.
    auto points = makeRecord<VUKCReferencePoints>(m_referencePoints);
    points->setDocumentTypeName(name);
    m_referencePoints->addObject(points);
    return points;
}

void VUKCDataContext::setImageReferenceSizeByDocType(const QString &name, double width, double height)
{
    // referencePoints adds the record if needed, so the size is dropped only for a null name.
    if (const VUKCReferencePointsPtr points = referencePoints(name)) {
        points->setRefImageWidth(VUKCTextValues::sixDecimals(width));
        points->setRefImageHeight(VUKCTextValues::sixDecimals(height));
    }
}

void VUKCDataContext::setImageReferencePointByDocType(
    const QString &name, double x, double y, qint64 pointNumber, const QString &desc)
{
    if (!isPointNumber(pointNumber))
        return;
    const VUKCReferencePointsPtr points = referencePoints(name);
    if (!points)
        return;
    // The accessors are bypassed because the number is part of the key: for point 3 the three
    // values go to refPoint3X, refPoint3Y and refPoint3Desc, the keys that referencePointList and
    // the description getter read.
    points->setValue(VUKCTextValues::sixDecimals(x), pointKey(pointNumber, "X"));
    points->setValue(VUKCTextValues::sixDecimals(y), pointKey(pointNumber, "Y"));
    // A null description is passed as an invalid QVariant, while an empty one is passed as text.
    points->setValue(desc.isNull() ? QVariant() : QVariant(desc), pointKey(pointNumber, "Desc"));
}

void VUKCDataContext::setPointDescriptionByDocType(const QString &name, const QString &description, qint64 pointNumber)
{
    if (!isPointNumber(pointNumber))
        return;
    // Changes the description only, leaving the coordinates of the point as they were.
    if (const VUKCReferencePointsPtr points = referencePoints(name))
        points->setValue(description.isNull() ? QVariant() : QVariant(description), pointKey(pointNumber, "Desc"));
}

// Edits of project information ----------------------------------------------

void VUKCDataContext::setIdentifierRectangleCoordx(
    const QString &x, const QString &y, const QString &width, const QString &height)
{
    // Writes to the first project record, the one identifierRectLocation and identifierRectSize
    // read. An empty text in either field of a pair makes its getter return zeros.
    const VUKCProjectInfoPtr info = getProjectInfo();
    info->setIdentifierRectX(x);
    info->setIdentifierRectY(y);
    info->setIdentifierRectWidth(width);
    info->setIdentifierRectHeight(height);
}

void VUKCDataContext::setProjectInfoID(const QString &projectId)
{
    // A match may differ in case, and setting the id again takes over the new spelling. An id that
    // is not found gets a new record.
    if (const VUKCProjectInfoPtr info = projectInfo(projectId))
        info->setProjectID(projectId);
    else
        addProjectInfoWithId(projectId);
}

VUKCProjectInfoPtr VUKCDataContext::addProjectInfoWithId(const QString &projectId)
{
    auto info = makeRecord<VUKCProjectInfo>(m_projectInfo);
    info->setProjectID(projectId);
    m_projectInfo->addObject(info);
    return info;
}

void VUKCDataContext::setProjectIdOverview(const QString &projectId, const QString &projectOverview)
{
    // An empty overview is ignored, so this call cannot clear one that is stored.
    // setProjectIdInfoName has no such check and stores an empty name.
    if (projectOverview.isEmpty())
        return;
    if (const VUKCProjectInfoPtr info = projectInfo(projectId))
        info->setProjectOverview(projectOverview);
}

void VUKCDataContext::setProjectIdInfoName(const QString &projectId, const QString &projectName)
{
    if (const VUKCProjectInfoPtr info = projectInfo(projectId))
        info->setProjectName(projectName);
}

void VUKCDataContext::setHelpLinkByRowId(qint64 rowKey, const QString &url)
{
    if (url.isEmpty())
        return;
    // Changes an existing link only. For a row without one, addVUKCHelpLinkConfigRowId has to be
    // called first; rowKey is the configRowId in both.
    if (const VUKCHelpLinkPtr link = helpLink(rowKey))
        link->setURL(url);
}

VUKCHelpLinkPtr VUKCDataContext::addVUKCHelpLinkConfigRowId(qint64 rowKey)
{
    // Adds a link without a URL and does not look for an earlier one. helpLink returns the first
    // link of a row, so a second would not be seen by the lookups here.
    auto link = makeRecord<VUKCHelpLink>(m_helpLink);
    link->setConfigRowId(rowKey);
    m_helpLink->addObject(link);
    return link;
}

void VUKCDataContext::setConfigVersion(const QString &version)
{
    // Must be asked before the next line, which adds a record to an empty table and would make the
    // answer true every time.
    const bool existed = firstRecord<VUKCConfigInfo>(m_configInfo) != nullptr;
    const VUKCConfigInfoPtr info = firstOrNewRecord<VUKCConfigInfo>(m_configInfo);
    info->setVersion(version);
    // Only a record made by this call gets the default language. If setConfigDocumentLanguage made
    // the record earlier, with "DE" for example, setting the version leaves "DE" in place.
    if (!existed)
        info->setDocumentLanguage(kDocLang);
}

void VUKCDataContext::setConfigDocumentLanguage(const QString &language)
{
    // May make the info record itself, in which case no version is set on it here.
    firstOrNewRecord<VUKCConfigInfo>(m_configInfo)->setDocumentLanguage(language);
}
