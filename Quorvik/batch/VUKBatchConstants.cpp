/*
 * Defines the shared texts for table names, file names, section kinds and the undefined form type.
 * The header has to be included here: its extern declarations give these constants external
 * linkage, which a const at namespace scope lacks by default.
 */
#include "VUKBatchConstants.h"

const QString kVUKBatchTableName = QStringLiteral("Batch");
const QString kVUKDocumentTableName = QStringLiteral("Document");
const QString kVUKDocumentTypeTableName = QStringLiteral("DocumentType");
const QString kVUKTableTableName = QStringLiteral("Table");
const QString kVUKExpectedColumnTableName = QStringLiteral("ExpectedColumn");
const QString kVUKLineTableName = QStringLiteral("Line");
const QString kVUKFieldTableName = QStringLiteral("Field");
const QString kVUKAuditTableName = QStringLiteral("Audit");
const QString kVUKCoordsTableName = QStringLiteral("Coords");
const QString kVUKKeyerTableName = QStringLiteral("Keyer");
const QString kVUKKeyingSessionTableName = QStringLiteral("KeyingSession");
const QString kVUKArbitrationPairTableName = QStringLiteral("ArbitrationPair");

const QString kVUKBatchFileName = QStringLiteral("Batch.xml");
const QString kVUKBatchAFileName = QStringLiteral("BatchA.xml");
const QString kVUKOriginalBatchAFileName = QStringLiteral("OriginalBatchA.xml");

// Section kinds are compared with regard to case in several places, for instance when characters
// are counted, so a table stored as "Single" would be passed over there.
const QString kVUKSingleTableType = QStringLiteral("single");
const QString kVUKDetailTableType = QStringLiteral("table");

const QString kVUKUndefinedDocumentType = QStringLiteral("undefined");
