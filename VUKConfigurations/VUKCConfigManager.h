#pragma once

#include "VUKCConfigTypes.h"
#include "VUKCRecordPointers.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class VUKCDataContext;
class VUKDDataObject;

// A property's values by name (exact, case-sensitive keys): what the keying
// workspace reads a field's settings and validation rules from.
using VUKCPropertyDictionary = QMap<QString, QString>;

// The application's one entry into a project's configuration: it chooses and
// loads the configuration file, answers every query from which the keying grids
// are built, and offers the editing operations that build a configuration.
// The application holds one instance for its whole run; opening an image set
// points it at the project's "<project id>_config.xml", closing the set at the
// empty name. Used on the main thread only.
//
// Conventions of the queries:
// - A form type is matched by name ignoring case; the first in file order
//   wins. Section kinds and row kinds are the enumeration values, matched by
//   their words ignoring case against the stored type texts.
// - A config row id is a row's `oid`; -1 means no row. Help links take a row
//   key instead: the row's `configRowId`.
// - None (a null QString, a null pointer, an empty optional, an invalid
//   QVariant) is kept apart from the empty text "" and the empty list as the
//   notes on each operation say; callers that only test the length or count
//   may treat both alike.
// - Records handed out belong to the held configuration and stop being part
//   of it when the manager changes file; the pointer keeps the object alive.
// - Every query and edit works on the held context and builds it first when
//   none is held. Queries change it only where noted (a Batch, ProjectInfo or
//   ReferencePoints record made when missing, a data property name stored);
//   edits change it in memory, and the file only changes on save().
class VUKCConfigManager {
public:
    // No context, no file name, language variants off.
    VUKCConfigManager();
    // A manager that loads `configFilePath` at once (setConfigFileName()).
    explicit VUKCConfigManager(const QString &configFilePath);
    ~VUKCConfigManager();
    VUKCConfigManager(const VUKCConfigManager &) = delete;
    VUKCConfigManager &operator=(const VUKCConfigManager &) = delete;

    // ---- File choice and loading ------------------------------------------

    // Whether setConfigFileName() prefers the language variant of a file:
    // "<language>_<file name>" in the same folder, for the document language
    // of the configuration held before the call. Takes effect at the next
    // setConfigFileName().
    void setUseLanguageVersion(bool useLanguageVersion) { m_useLanguageVersion = useLanguageVersion; }
    bool useLanguageVersion() const { return m_useLanguageVersion; }

    // Chooses the file (its language variant when wanted and present) and
    // loads it. The same path as the one held keeps the held configuration,
    // with any change made to it. A new path discards it: an existing file is
    // read (an unreadable or malformed one, or a folder, leaves the
    // configuration empty and lastLoadFailed() true, and is never written
    // over); a missing file is created at once with an empty configuration;
    // the empty name leaves an empty configuration and writes nothing.
    void setConfigFileName(const QString &path);
    // The path in use, after the choice of variant; null before the first
    // setConfigFileName().
    QString configFileName() const { return m_configFileName; }
    // Whether the file of the last load existed but could not be read (or the
    // configuration schema could not be loaded), so that the caller can tell
    // the user; the configuration is then empty.
    bool lastLoadFailed() const { return m_lastLoadFailed; }

    // The document language of the held configuration: that of its first
    // ConfigInfo record (none when that record has none), "" when it has no
    // ConfigInfo record. Remembered, too.
    QString languageCode();
    // Stores the code as the held configuration's document language and
    // remembers it; the next setConfigFileName() then looks for that
    // language's variant.
    void setLanguageCode(const QString &languageCode);

    // The held context (lent), built first when none is held; null only when
    // the configuration schema cannot be loaded.
    VUKCDataContext *configDataContext();

    // Writes the held configuration to configFileName(), atomically; answers
    // whether the file was written. Nothing is written for an empty name, and
    // never over a file whose last load failed.
    bool save();
    // The same to another path; configFileName() stays.
    bool saveAs(const QString &path);

    // The configuration file path of a new project: `folderPath` joined with
    // "<projectCode>_config.xml". With `createDirectory` the folder
    // `folderPath`/`projectCode` is made too (with its parents). Null when the
    // project code is not a valid file name component or the folder cannot be
    // made.
    static QString createConfigFileName(const QString &folderPath, const QString &projectCode, bool createDirectory);
    static QString createConfigFileName(const QString &folderPath, const QString &projectCode);

    // ---- Queries: form types and project ----------------------------------

    // The names of the form types that are not mapped to another (no or an
    // empty mappedDocumentType), in file order.
    QStringList documentTypes();
    // The display name when the form type has one (an empty one included),
    // else its name; none for a missing form type.
    QString documentTypeDisplayNameForDocType(const QString &docType);
    // The description; "" for a missing form type or one without.
    QString documentTypeDescriptionForDocType(const QString &docType);
    // True when isSimpleForm is "true" ignoring case or unset; false for a
    // missing form type.
    bool documentTypeSimpleFormForDocType(const QString &docType);
    // True for a null form type name, for "Duplicate", "None" and "Other"
    // (ignoring case), for names ending in "undefined" (ignoring case), and
    // for a form type with neither a line row in its single section nor a
    // column row in its table section.
    bool hasNoEntryFieldsForDocType(const QString &docType);
    // The type text of each of the form type's sections, in file order; empty
    // for a missing form type.
    QStringList tableTypeListForDocType(const QString &docType);
    // The first section definition whose form type name matches; or none.
    VUKCSectionDefinitionPtr sectionDefinitionForDocTypeName(const QString &docType);
    // The reference image size: the integers at the start of refImageWidth
    // and refImageHeight. Adds empty reference points for a form type that
    // has none (the answer is then the zero size).
    QSizeF imageSizeForDocType(const QString &docType);
    // The default form type of the configuration's Batch record (made when
    // missing); none when unset.
    QString defaultDocumentType();
    // The name of the project of that id (matched ignoring case); "" when
    // there is no such project.
    QString projectInfoNameWithProjectId(const QString &projectId);

    // ---- Queries: config rows ---------------------------------------------

    // The rows of the form type's section of that kind whose type is the row
    // kind, by ascending order (rows sharing an order keep their file order);
    // none when the form type or the section does not exist.
    std::optional<VUKCConfigRowList> configRowsForDocType(
        const QString &docType, VUKCConfigTableTypes configTableType, VUKCConfigRowTypes configRowType);
    // The same as configRowsForDocType().
    std::optional<VUKCConfigRowList> configRowDataTableForDocType(
        const QString &docType, VUKCConfigTableTypes configTableType, VUKCConfigRowTypes configRowType);
    // The header texts of those rows, in their order ("" for a row without
    // one); empty when there are no rows.
    QStringList columnHeadersForDocType(
        const QString &docType, VUKCConfigTableTypes configTableTypes, VUKCConfigRowTypes configRowTypes);
    // The id of the row at the position (form type, section kind, order, row
    // kind); -1 when there is none.
    qint64 configRowIdForDocType(
        const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType);
    // The row's data property name; when it has none, the name made from its
    // header text (createDataPropertyName()), which is stored into the row.
    // None for a missing row.
    QString dataPropertyNameWithConfigRowId(qint64 configRowId);
    // The row's value of the ConfigRow column so named ("headerText",
    // "ToolTip", "ContextHelp", "order", "audit", ...; none when unset); the
    // default only when there is no such column; none for a missing row.
    QVariant configRowAttributeWithConfigRowId(
        qint64 configRowId, const QString &attributeName, const QVariant &defaultValue);
    // The same value as an integer or a boolean (texts by their leading part);
    // the default when the value is none (missing row, no such column, unset).
    qint64 integerConfigRowAttributeWithConfigRowId(
        qint64 configRowId, const QString &attributeName, qint64 defaultValue);
    bool boolConfigRowAttributeWithConfigRowId(qint64 configRowId, const QString &attributeName, bool defaultValue);

    // ---- Queries: properties of a row -------------------------------------
    // Property names are matched ignoring case, value names exactly.

    // The flag rule: false when the row or the property is missing; true for
    // a property without values (a present flag); otherwise whether its value
    // under `propertyName`, in the caller's letter case, is exactly "true".
    bool singleBoolPropertyForDocType(const QString &docType, VUKCConfigTableTypes configTableType, qint64 order,
        VUKCConfigRowTypes configRowType, const QString &propertyName);
    bool singleBoolPropertyWithConfigRowId(qint64 configRowId, const QString &propertyName);
    // The single value: "" when the row or the property is missing or the
    // property has no values; otherwise its value under `propertyName` in the
    // caller's letter case, none when there is none.
    QString singlePropertyForDocType(const QString &docType, VUKCConfigTableTypes configTableType, qint64 order,
        VUKCConfigRowTypes configRowType, const QString &propertyName);
    // `order` is not used.
    QString singlePropertyWithConfigRowId(qint64 configRowId, const QString &propertyName, qint64 order);
    // The property's values by name; none when there is no row or no such
    // property.
    std::optional<VUKCPropertyDictionary> propertyForDocType(const QString &docType,
        VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType,
        const QString &propertyName);

    // ---- Queries: focus rectangles ----------------------------------------

    // The rectangle of the single section's line row at `order` / of the table
    // section's column row at `order`; zero when there is no row or rectangle.
    QRectF headerFocusRectangleForDocType(const QString &docType, qint64 order);
    QRectF recordFocusRectangleForDocType(const QString &docType, qint64 order);

    // ---- Section kinds as text --------------------------------------------

    // "single", "table" or "none"; none for any other value.
    static QString stringFromConfigTableTypes(VUKCConfigTableTypes configTableTypes);
    // The kind whose word equals the text exactly (case-sensitive); a text of
    // words joined by ", " gives the OR of their values; 0 (single) for any
    // other text, the empty one included.
    static VUKCConfigTableTypes configTableTypesFromString(const QString &string);

    // ---- Further queries --------------------------------------------------

    // The version of the first ConfigInfo; "" when there is none.
    QString configVersion();
    // The audit percentages of the Batch record (made when missing).
    qint64 passedPercentToAudit();
    qint64 failedPercentToAudit();
    // The header texts of the audited rows of the row list, in order.
    QStringList auditConfigRowHeadersForDocType(
        const QString &docType, VUKCConfigTableTypes configTableType, VUKCConfigRowTypes configRowType);
    // Every property of the row at the position by name (a later property of
    // the same name replaces an earlier one); empty when there is no row.
    QMap<QString, VUKCPropertyDictionary> propertiesForDocType(
        const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType);
    // As propertyForDocType() for the row with that id.
    std::optional<VUKCPropertyDictionary> propertyWithConfigRowId(qint64 configRowId, const QString &propertyName);
    // The flag rule written into `retBoolValue`, which is left as it is when
    // the row or the property is missing. Answers false when the row is
    // missing, or when the property has values and the one under the name is
    // neither "true" nor "false" (an absent one included); true otherwise.
    bool tryGetSinglePropertyForDocType(const QString &docType, VUKCConfigTableTypes configTableType, qint64 order,
        VUKCConfigRowTypes configRowType, const QString &propertyName, bool &retBoolValue);
    bool tryGetSinglePropertyWithConfigRowId(qint64 configRowId, const QString &propertyName, bool &retBoolValue);
    // The column value (as configRowAttributeWithConfigRowId()) of the row at
    // the position, and of the form type's section of that kind.
    QVariant configRowAttributeForDocType(const QString &docType, VUKCConfigTableTypes configTableType, qint64 order,
        VUKCConfigRowTypes configRowType, const QString &attributeName, const QVariant &defaultValue);
    QVariant configTableRowAttributeForDocType(const QString &docType, VUKCConfigTableTypes configTableType,
        const QString &attribute, const QVariant &defaultValue);
    // The row's value under a record property name; "" for a missing row.
    QVariant configRowTagValue(qint64 configRowId, const QString &tagName);
    // The row by id or at the position, or none (nothing is raised).
    VUKCConfigRowPtr configRowThowIfNullWithConfigRowId(qint64 configRowId);
    VUKCConfigRowPtr configRowThowIfNullForDocType(
        const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType);
    // "" for a missing form type.
    QString mappedDocumentTypeForDocType(const QString &docType);
    QString sampleImageFileNameForDocType(const QString &docType);
    // Points 1 to 4 of the form type's reference points (made when missing):
    // X and Y as single-precision numbers when X is set, else the zero point.
    QList<QPointF> imageReferencePointsForDocType(const QString &docType);
    // The description of point 1 to 4; "" for another number or none set.
    QString pointDescriptionForDocType(const QString &docType, qint64 pointnum);
    // The identifier rectangle of the first ProjectInfo (made when missing)
    // when both texts of each are non-empty; else zero.
    QPointF identifierRectLocation();
    QSizeF identifierRectSize();
    // The overview of the project of that id; none when there is none.
    QString projectInfoOverviewWithProjectId(const QString &projectId);
    // The address of the first help link of that row key (a row's
    // configRowId, not its oid); none when there is none.
    QString helpLinkUlrByConfigRowId(qint64 configRowKey);
    // The rectangle of the row with that id; zero when missing.
    QRectF lineCoordByConfigRowId(qint64 configRowId);
    // The text without the characters the POSIX expression "[^a-zA-Z0-9]"
    // matches: "Field Name" gives "FieldName". "" for none.
    static QString createDataPropertyName(const QString &text);
    // The value of any configuration record under the column so named; the
    // default when its table has no such column; none for a null record.
    QVariant attributeForDataRow(const VUKDDataObject *dataRow, const QString &attribute, const QVariant &defaultValue);
    // The single value of a property dictionary: "" when it is empty, else
    // the entry under the name (none when absent).
    static QString singlePropertyFromDictionary(const VUKCPropertyDictionary &dictionary, const QString &propertyName);
    // The flag rule on a present property's dictionary, answered as
    // tryGetSinglePropertyWithConfigRowId() does.
    static bool tryGetSinglePropertyFromDictionary(
        const VUKCPropertyDictionary &dictionary, const QString &propertyName, bool &retBoolValue);
    // The property's values that have both a name and a value, by name (a
    // later value of a name replaces an earlier one); empty for none.
    static VUKCPropertyDictionary propertyDictionary(const VUKCProperty *property);
    // n times s, truncated toward zero.
    static qint64 fromPercent(qint64 n, double valueFromImageSize);
    // n divided by s; 0 when s is 0.
    static double toPercent(qint64 n, double valueFromImageSize);

    // ---- Editing: project defaults and information ------------------------

    // Sets the version of the first ConfigInfo, made with language "EN" when
    // missing.
    void setConfigVersion(const QString &version);
    void setDefaultDocumentType(const QString &docType);
    void setPassedPercentToAudit(qint64 percent);
    void setFailedPercentToAudit(qint64 percent);
    // Updates the project of that id or adds one.
    void setProjectInfoId(const QString &projectId);
    void setProjectInfoName(const QString &projectId, const QString &projectName);
    // Only for a non-empty text.
    void setProjectInfoOverviewByProjectId(const QString &projectId, const QString &projectOverview);
    void setIdentifierRectanglex(const QString &x, const QString &y, const QString &width, const QString &height);
    // Only for a non-empty address and an existing link; no link is made.
    void setHelpLinkUrlByConfigRowId(qint64 configRowKey, const QString &url);

    // ---- Editing: form types ----------------------------------------------

    void addDocumentTypeByDocType(const QString &docType, const QString &displayName, bool simpleForm);
    // A new, empty form type: nothing of the source is copied.
    void copyDocumentTypeForDocType(
        const QString &docType, const QString &newDocType, const QString &newDisplayName, bool simpleForm);
    // Changes the display name; the name stays.
    void renameDocumentTypeForDocType(const QString &docType, const QString &displayName);
    // Removes the form type with its sections, rows and their records.
    void removeDocumentTypeByDocType(const QString &docType);
    void setDocumentTypeDescription(const QString &docType, const QString &description);
    void setSampleImageFileNameByDocType(const QString &docType, const QString &filename);

    // ---- Editing: section definitions and reference points ----------------

    // Updates the form type's section definition or makes it.
    void setSectionDefinitionByDocTypeName(const QString &docType, const QString &pages, const QString &columns,
        const QString &recordincrement, const QString &pageColumnIncrement, const QString &orientation);
    // The same with the record's form type name and values; nothing for none.
    void setSectionDefinition(const VUKCSectionDefinition *sectionDefinition);
    // Stored with six decimals ("1700.000000").
    void setImageReferenceSizeByDocType(const QString &docType, qint64 width, qint64 height);
    // x and y are numbers or texts, taken as single-precision numbers.
    // Nothing for a point number other than 1 to 4.
    void setImageReferencePointByDocType(
        const QString &docType, const QVariant &x, const QVariant &y, qint64 pointnum, const QString &description);
    // The same with the description "".
    void setImageReferencePointByDocType(const QString &docType, const QVariant &x, const QVariant &y, qint64 pointnum);
    void setPointDescriptionByDocType(const QString &docType, const QString &description, qint64 pointnum);

    // ---- Editing: sections ------------------------------------------------
    // Sections are only made for a form type that exists.

    // A new section of the kind; each given number (single precision) is set,
    // none leaves it unset. A new single section gets two column rows, "Field
    // Name" (data property name "FieldName") and "Value" ("Value"), each with
    // the single property "dataType" = "string". None for a missing form type.
    VUKCConfigTablePtr addConfigTableRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType,
        std::optional<double> expectedQuality, std::optional<double> confidence, std::optional<double> confidenceMargin,
        std::optional<double> auditPercent);
    // Replaces `oldConfigTable` by a new section of the kind with the given
    // numbers, moving its rows there; the old section is deleted.
    void moveConfigRowsToNewConfigTableAndDeleteOld(const VUKCConfigTablePtr &oldConfigTable, const QString &docType,
        VUKCConfigTableTypes configTableType, std::optional<double> expectedQuality, std::optional<double> confidence,
        std::optional<double> confidenceMargin, std::optional<double> auditPercent);
    // Replaces the section of that kind giving it only the audit percentage,
    // or adds one (with the default rows when single).
    void setConfigTableRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType, double auditPercent);
    // The same with quality, confidence and margin and no audit percentage.
    void setConfigTableRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType,
        double expectedQuality, double confidence, double confidenceMargin);
    // Always adds a section (with the default rows when single), without
    // numbers.
    void setConfigTableRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType);

    // ---- Editing: rows ----------------------------------------------------

    // Adds a row at the order one above the largest non-negative order of the
    // section's rows of that kind (0 for the first) and answers its id. When
    // the section is missing the row belongs to none (configTableId 0).
    qint64 addConfigRowWithDocType(const QString &docType, VUKCConfigTableTypes configTableType,
        VUKCConfigRowTypes configRowType, bool audit, const QString &headerText, const QString &dataPropertyName,
        const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed);
    // The same as addConfigRowWithDocType().
    qint64 setConfigRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType,
        VUKCConfigRowTypes configRowType, bool audit, const QString &headerText, const QString &dataPropertyName,
        const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed);
    // Updates the row at the position (its data property name stays) or makes
    // it with every given value.
    void editConfigRowByDocType(const QString &docType, VUKCConfigTableTypes configTableType, qint64 order,
        VUKCConfigRowTypes configRowType, bool audit, const QString &headerText, const QString &dataPropertyName,
        const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed);
    void editConfigRowByConfigRowId(qint64 configRowId, bool audit, const QString &headerText,
        const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed);
    // Remove the row with its properties, values, help links and rectangles.
    void removeConfigRowByDocType(
        const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType);
    void removeConfigRowByRowId(qint64 configRowId);
    // Set the row's value under a record property name (not a column name).
    void editConfigRowAttributeByConfigRowId(qint64 configRowId, const QString &attributeName, const QVariant &value);
    void editConfigRowAttributeByDocType(const QString &docType, VUKCConfigTableTypes configTableType, qint64 order,
        VUKCConfigRowTypes configRowType, const QString &attributeName, const QVariant &value);
    void setAttribute(VUKCConfigRow *configRow, const QString &attributeName, const QVariant &value);
    // Stores and answers the name made from the row's header text; none for
    // a null row.
    QString setDataPropertyNameByConfigRow(VUKCConfigRow *configRow);

    // ---- Editing: focus rectangles ----------------------------------------

    // Replace the rectangle of the single section's line row / the table
    // section's column row at `order` and answer the one it had; nothing is
    // stored for a missing row, which answers the zero rectangle.
    QRectF setHeaderFocusRectangleByDocType(const QString &docType, qint64 order, const QRectF &rect);
    QRectF setRecordFocusRectangle(const QString &docType, qint64 order, const QRectF &rect);
    void setLineCoordByConfigRowId(qint64 configRowId, const QRect &rect);
    void setLineCoordByDocType(const QString &docType, VUKCConfigTableTypes configTableType, qint64 order,
        VUKCConfigRowTypes configRowType, const QRect &rect);

    // ---- Editing: properties ----------------------------------------------

    // Adds a property of that name (also when the row has one) holding one
    // value under the property's own name; nothing for a null or missing row.
    void addSinglePropertyByconfigRow(VUKCConfigRow *configRow, const QString &propertyName, const QString &value);
    void addSinglePropertyByconfigRowId(qint64 configRowId, const QString &propertyName, const QString &value);
    // Gives the row's property of that name (added when missing) the values
    // of the dictionary, updating values of the same name (ignoring case) and
    // adding the others; values the dictionary does not name stay.
    void setProperty(VUKCConfigRow *configRow, const QString &propertyName, const VUKCPropertyDictionary &dictionary);

private:
    void buildContext();
    VUKCConfigRowPtr rowWithId(qint64 configRowId);
    VUKCConfigRowPtr rowAt(
        const QString &docType, VUKCConfigTableTypes configTableType, qint64 order, VUKCConfigRowTypes configRowType);
    VUKCConfigTablePtr section(const QString &docType, VUKCConfigTableTypes configTableType);
    std::optional<VUKCConfigRowList> rowList(
        const QString &docType, VUKCConfigTableTypes configTableType, VUKCConfigRowTypes configRowType);
    // The dictionary of the row's property of that name; none when the row or
    // the property is missing.
    std::optional<VUKCPropertyDictionary> propertyOfRow(const VUKCConfigRow *row, const QString &propertyName);
    bool tryGetSingleProperty(const VUKCConfigRow *row, const QString &propertyName, bool &retBoolValue);
    VUKCConfigTablePtr addSection(const QString &docType, VUKCConfigTableTypes configTableType,
        std::optional<double> expectedQuality, std::optional<double> confidence, std::optional<double> confidenceMargin,
        std::optional<double> auditPercent);
    void replaceOrAddSection(const QString &docType, VUKCConfigTableTypes configTableType,
        std::optional<double> expectedQuality, std::optional<double> confidence, std::optional<double> confidenceMargin,
        std::optional<double> auditPercent);
    bool isLoadedFile(const QString &path) const;

    std::unique_ptr<VUKCDataContext> m_context;
    QString m_configFileName;
    QString m_languageCode;
    bool m_useLanguageVersion = false;
    bool m_lastLoadFailed = false;
};
