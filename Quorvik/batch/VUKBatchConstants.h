#pragma once

#include <QString>

// The names of the batch file's tables. Each is also the name of the record
// element in the file.
extern const QString kVUKBatchTableName; // "Batch"
extern const QString kVUKDocumentTableName; // "Document"
extern const QString kVUKDocumentTypeTableName; // "DocumentType"
extern const QString kVUKTableTableName; // "Table"
extern const QString kVUKExpectedColumnTableName; // "ExpectedColumn"
extern const QString kVUKLineTableName; // "Line"
extern const QString kVUKFieldTableName; // "Field"
extern const QString kVUKAuditTableName; // "Audit"
extern const QString kVUKCoordsTableName; // "Coords"
extern const QString kVUKKeyerTableName; // "Keyer"
extern const QString kVUKKeyingSessionTableName; // "KeyingSession"
extern const QString kVUKArbitrationPairTableName; // "ArbitrationPair"

// The files of an image set's batch folder, spelled the same way everywhere
// (file names on Linux are case-sensitive): the keyed data of the set, and for
// a review set keyer A's file as it is first opened and as it is kept.
extern const QString kVUKBatchFileName; // "Batch.xml"
extern const QString kVUKBatchAFileName; // "BatchA.xml"
extern const QString kVUKOriginalBatchAFileName; // "OriginalBatchA.xml"

// The section kinds as Table records store them in `type`.
extern const QString kVUKSingleTableType; // "single": a header table
extern const QString kVUKDetailTableType; // "table": a detail (grid) table

// The form type of a document that has none yet: "undefined".
extern const QString kVUKUndefinedDocumentType;

// The column order and configuration row id of a keyer column, and the line
// order of a keyer line: columns and lines that hold keyer A's or keyer B's
// values rather than the configuration's own.
constexpr qint64 kVUKKeyerOrder = 999;
