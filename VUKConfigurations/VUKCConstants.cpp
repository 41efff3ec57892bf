/*
 * Defines the shared table names by which managers are found and records are queried. Including
 * the header matters: its extern declarations give these const objects external linkage, which
 * they would otherwise lack.
 */
#include "VUKCConstants.h"

const QString kVUKCBatchTableName = QStringLiteral("Batch");
const QString kVUKCDocumentTypeTableName = QStringLiteral("DocumentType");
const QString kVUKCProjectInfoTableName = QStringLiteral("ProjectInfo");
const QString kVUKCConfigInfoTableName = QStringLiteral("ConfigInfo");
const QString kVUKCConfigTableTableName = QStringLiteral("ConfigTable");
const QString kVUKCSectionDefinitionTableName = QStringLiteral("SectionDefinition");
const QString kVUKCReferencePointsTableName = QStringLiteral("ReferencePoints");
const QString kVUKCConfigRowTableName = QStringLiteral("ConfigRow");
const QString kVUKCPropertyTableName = QStringLiteral("Property");
const QString kVUKCHelpLinkTableName = QStringLiteral("HelpLink");
const QString kVUKCRectangleSizeTableName = QStringLiteral("RectangleSize");
const QString kVUKCValueTableName = QStringLiteral("Value");

// VUKCDataContext::setConfigVersion stores this only when it has just made the info record.
const QString kDocLang = QStringLiteral("EN");
