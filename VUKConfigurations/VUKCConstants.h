#pragma once

#include <QString>

// The names of the configuration's tables. Each is also the name of the record
// element in the configuration file.
extern const QString kVUKCBatchTableName; // "Batch"
extern const QString kVUKCDocumentTypeTableName; // "DocumentType"
extern const QString kVUKCProjectInfoTableName; // "ProjectInfo"
extern const QString kVUKCConfigInfoTableName; // "ConfigInfo"
extern const QString kVUKCConfigTableTableName; // "ConfigTable"
extern const QString kVUKCSectionDefinitionTableName; // "SectionDefinition"
extern const QString kVUKCReferencePointsTableName; // "ReferencePoints"
extern const QString kVUKCConfigRowTableName; // "ConfigRow"
extern const QString kVUKCPropertyTableName; // "Property"
extern const QString kVUKCHelpLinkTableName; // "HelpLink"
extern const QString kVUKCRectangleSizeTableName; // "RectangleSize"
extern const QString kVUKCValueTableName; // "Value"

// The document language given to a configuration-info record that the library
// makes itself: "EN".
extern const QString kDocLang;
