#pragma once

#include "VUKCRecordPointers.h"
#include "VUKDDataContext.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class VUKDDataManager;

// The object-store context of one project configuration file: the twelve
// configuration tables of the "VUKCSchema" resource, the order in which the
// file lists its top-level records, and the lookups and edits on which
// VUKCConfigManager is built. The manager holds one context at a time and is
// its only user; everything runs on the main thread.
//
// Matching rules: form type names, section and row type texts, property and
// value names and project ids compare ignoring case; ids and keys compare as
// integers; "first" means first in the table's insertion order, which for
// records read from the file is file order. Section and row kinds arrive here
// as their texts ("single", "table", "column", "line", "none").
//
// Lookups answer none (null), "" or zero values for what is missing and change
// nothing, except referencePoints(), getBatch() and getProjectInfo(), which
// make and add the record when there is none. Edits change records in memory
// only; the file changes when the manager saves.
class VUKCDataContext : public VUKDDataContext {
public:
    // A context of the bundle's "VUKCSchema" property list; null when the
    // resource is missing or lacks a configuration table.
    static std::unique_ptr<VUKCDataContext> initConfigurationContext();
    ~VUKCDataContext() override;

    void loadManagers() override;
    // Batch, DocumentType, ProjectInfo and ConfigInfo: the records written
    // directly inside the root element, in this order.
    QList<VUKDDataManager *> rootManagers() const override;
    bool readsOnlyItsOwnRoot() const override { return true; }

    // The managers of the twelve tables (lent).
    VUKDDataManager *batch() const { return m_batch; }
    VUKDDataManager *documentType() const { return m_documentType; }
    VUKDDataManager *configTable() const { return m_configTable; }
    VUKDDataManager *configRow() const { return m_configRow; }
    VUKDDataManager *helpLink() const { return m_helpLink; }
    VUKDDataManager *property() const { return m_property; }
    VUKDDataManager *value() const { return m_value; }
    VUKDDataManager *rectangleSize() const { return m_rectangleSize; }
    VUKDDataManager *referencePoints() const { return m_referencePoints; }
    VUKDDataManager *sectionDefinition() const { return m_sectionDefinition; }
    VUKDDataManager *projectInfo() const { return m_projectInfo; }
    VUKDDataManager *configInfo() const { return m_configInfo; }

    // Form types.
    VUKCDocumentTypePtr documentType(const QString &name) const;
    // "" when the form type is missing or has no description.
    QString documentTypeDescription(const QString &name) const;
    // The display name when set (also when empty), else the name; none when
    // the form type is missing.
    QString documentTypeDisplayName(const QString &name) const;
    // Whether isSimpleForm is "true" ignoring case or unset; false for a
    // missing form type.
    bool isDocumentTypeSimpleForm(const QString &name) const;
    // "" when the form type is missing.
    QString mappedDocumentType(const QString &name) const;
    QString sampleImageFileName(const QString &name) const;

    // Sections. The list is none when the form type is missing.
    std::optional<VUKCConfigTableList> configTableListForDocType(const QString &name) const;
    VUKCConfigTablePtr configTableForDocType(const QString &name, const QString &tableType) const;

    // Rows.
    VUKCConfigRowPtr configRowWithId(qint64 rowId) const;
    // The row of the section with that order and row type; none when the
    // section or the row is missing.
    VUKCConfigRowPtr configRowForDocType(
        const QString &name, const QString &tableType, qint64 order, const QString &rowType) const;
    // The first row of the section with that header text and row type (both
    // ignoring case); none when the section or the row is missing.
    VUKCConfigRowPtr configRowForDocType(
        const QString &name, const QString &tableType, const QString &headerText, const QString &rowType) const;
    // The section's rows of that row type by ascending order (rows sharing an
    // order keep their file order); none when the section is missing.
    std::optional<VUKCConfigRowList> configRowListForDocType(
        const QString &name, const QString &tableType, const QString &rowType) const;
    // The row of that section id, order and row type, or none.
    VUKCConfigRowPtr configRow(qint64 configTableId, qint64 order, const QString &rowType) const;
    VUKCConfigRowPtr configRowForConfigTableId(qint64 configTableId, qint64 order, const QString &rowType) const;

    // Properties and values.
    // The properties of the row at the position; none when there is no row.
    std::optional<VUKCPropertyList> propertyListForDocType(
        const QString &name, const QString &tableType, qint64 order, const QString &rowType) const;
    // The row's first property of that name, or none.
    VUKCPropertyPtr propertyWithRowId(qint64 rowId, const QString &propertyName) const;
    VUKCPropertyPtr propertyOfRow(const VUKCConfigRow *row, const QString &propertyName) const;
    // The property's first value of that name, or none.
    VUKCValuePtr getValueForProperty(const VUKCProperty *property, const QString &valueName) const;

    // The row's first rectangle; the zero rectangle when the row or the
    // rectangle is missing.
    QRectF rectangleSizeRowWithConfigRowId(qint64 rowId) const;
    QRectF rectangleOfRow(const VUKCConfigRow *row) const;

    // Section definitions and reference points.
    VUKCSectionDefinitionPtr sectionDefinitionForDocType(const QString &name) const;
    // The form type's reference points, made and added (named after `name`)
    // when there are none; none only for a null name.
    VUKCReferencePointsPtr referencePoints(const QString &name);
    // The integers at the start of refImageWidth and refImageHeight.
    QSizeF imageSizeForDocType(const QString &name);
    // Points 1 to 4: X and Y as single-precision numbers when X is set, else
    // the zero point.
    QList<QPointF> imageReferencePointsPercentFromDocType(const QString &name);
    QList<QPointF> imageReferencePointsFromDocType(const QString &name);
    // The description of point 1 to 4; "" for another number.
    QString pointDescriptionForDocType(const QString &name, qint64 pointNumber);
    // The same, but none for another number.
    QString referencePointsDescriptionForDocType(const QString &name, qint64 pointNumber);

    // Project defaults and information.
    VUKCBatchPtr getBatch();
    VUKCProjectInfoPtr getProjectInfo();
    // The identifier rectangle's origin and size when both texts of each are
    // non-empty; else zero.
    QPointF identifierRectLocation();
    QSizeF identifierRectSize();
    VUKCProjectInfoPtr projectInfo(const QString &projectId) const;
    // "" when there is no such project.
    QString projectInfoNameWithId(const QString &projectId) const;
    // None when there is no such project.
    QString projectIdInfoOverview(const QString &projectId) const;
    // Of the first ConfigInfo; "" when there is none.
    QString getConfigVersion() const;
    QString configDocumentLanguage() const;

    // Help links, by row key (a row's configRowId, not its oid).
    VUKCHelpLinkPtr helpLink(qint64 rowKey) const;
    VUKCHelpLinkPtr helpLinkByRowId(qint64 rowKey) const;
    QString helpLinkURLWithRowId(qint64 rowKey) const;

    // Edits of form types.
    VUKCDocumentTypePtr addDocumentType(const QString &name, const QString &displayName, bool simple);
    // A new form type like addDocumentType(); nothing of the source is copied.
    VUKCDocumentTypePtr dublicateDocumentType(
        const QString &sourceName, const QString &newDocType, const QString &newDisplayName, bool simpleForm);
    // Sets the display name; answers the form type, or none when missing.
    VUKCDocumentTypePtr renameDocumentType(const QString &name, const QString &displayName);
    // Deletes the form type with its sections, rows and their records.
    void removeDocument(const QString &name);
    void setDocumentTypeDescription(const QString &name, const QString &description);
    void setSampleImageFileName(const QString &name, const QString &filename);
    void setDocumentTypeSimpleForm(const QString &name, bool simpleForm);

    // Edits of sections: a new section of the form type with the given type
    // text; each given number (taken with single precision) is set, none
    // leaves it unset. None for a null form type.
    VUKCConfigTablePtr addConfigTableWithDocType(const VUKCDocumentType *documentType, const QString &type,
        std::optional<double> expectedQuality, std::optional<double> confidence, std::optional<double> confidenceMargin,
        std::optional<double> auditPercent);

    // Edits of rows. Updates the row at the position (audit, header text,
    // context help, tool tip, fail percentage; its order, type, data property
    // name and section stay) or, when there is none, makes it with every given
    // value in section (name, tableType), configTableId 0 when that is missing.
    VUKCConfigRowPtr setConfigRowByDocType(const QString &name, const QString &tableType, qint64 order,
        const QString &rowType, bool audit, const QString &headerText, const QString &dataPropertyName,
        const QString &contextHelp, const QString &toolTip, qint64 failPercentAllowed);
    void editConfigRowById(qint64 rowId, bool audit, const QString &headerText, const QString &contextHelp,
        const QString &toolTip, qint64 failPercentAllowed);
    // Deletes the row (with its properties, values, help links and
    // rectangles); nothing when there is none.
    void removeConfigByDocType(const QString &name, const QString &tableType, qint64 order, const QString &rowType);
    void removeConfigById(qint64 rowId);
    // Replaces the row's rectangle by `rect` (values truncated toward zero)
    // and answers the rectangle it had (zero when none). Every rectangle record
    // the row had is removed, so the new one is the one lookups find. Nothing
    // is stored for a missing row.
    QRectF setRectangleSizeByConfigRowId(qint64 rowId, const QRectF &rect);

    // Edits of properties and values; none for a null row or property.
    // Adds a property also when the row has one of that name.
    VUKCPropertyPtr addPropertyWithConfigRow(const VUKCConfigRow *row, const QString &propertyName);
    VUKCValuePtr addValueWithProperty(const VUKCProperty *property, const QString &valueName, const QString &value);
    // Updates the value of that name (ignoring case), or adds one.
    VUKCValuePtr setValueByProperty(const VUKCProperty *property, const QString &valueName, const QString &value);

    // Edits of section definitions and reference points.
    void setSectionDefinitionDocType(const QString &name, const QString &pages, const QString &columns,
        const QString &recordincrement, const QString &pageColumnIncrement, const QString &orientation);
    VUKCReferencePointsPtr addReferencePointsWithDocType(const QString &name);
    // Numbers are stored with six decimals ("1700.000000").
    void setImageReferenceSizeByDocType(const QString &name, double width, double height);
    // Nothing for a point number other than 1 to 4.
    void setImageReferencePointByDocType(
        const QString &name, double x, double y, qint64 pointNumber, const QString &desc);
    void setPointDescriptionByDocType(const QString &name, const QString &description, qint64 pointNumber);

    // Edits of project information.
    void setIdentifierRectangleCoordx(const QString &x, const QString &y, const QString &width, const QString &height);
    // Updates the project of that id (giving it the argument's letter case)
    // or adds one.
    void setProjectInfoID(const QString &projectId);
    VUKCProjectInfoPtr addProjectInfoWithId(const QString &projectId);
    // Only for a non-empty text and an existing project.
    void setProjectIdOverview(const QString &projectId, const QString &projectOverview);
    // Only for an existing project.
    void setProjectIdInfoName(const QString &projectId, const QString &projectName);
    // Only for a non-empty address and an existing link; no link is made.
    void setHelpLinkByRowId(qint64 rowKey, const QString &url);
    VUKCHelpLinkPtr addVUKCHelpLinkConfigRowId(qint64 rowKey);
    // Set on the first ConfigInfo, made when there is none (a new one made by
    // setConfigVersion() gets the language kDocLang).
    void setConfigVersion(const QString &version);
    void setConfigDocumentLanguage(const QString &language);

private:
    explicit VUKCDataContext(std::shared_ptr<VUKDSchema> schema);
    void takeManagers();
    bool hasEveryTable() const;
    VUKCConfigRowPtr rowInSection(qint64 configTableId, qint64 order, const QString &rowType) const;

    VUKDDataManager *m_batch = nullptr;
    VUKDDataManager *m_documentType = nullptr;
    VUKDDataManager *m_configTable = nullptr;
    VUKDDataManager *m_configRow = nullptr;
    VUKDDataManager *m_helpLink = nullptr;
    VUKDDataManager *m_property = nullptr;
    VUKDDataManager *m_value = nullptr;
    VUKDDataManager *m_rectangleSize = nullptr;
    VUKDDataManager *m_referencePoints = nullptr;
    VUKDDataManager *m_sectionDefinition = nullptr;
    VUKDDataManager *m_projectInfo = nullptr;
    VUKDDataManager *m_configInfo = nullptr;
};
