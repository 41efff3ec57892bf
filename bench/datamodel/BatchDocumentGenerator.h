#pragma once

#include <QByteArray>
#include <QVariantMap>

// A batch-like object-store document for the benchmarks, written as plain
// text (not by the store it measures): documents of 50 lines of 40 fields,
// each field with its focus rectangle, so about 2 records per field and some
// 4,000 records (400 kB) per document.
class BatchDocumentGenerator {
public:
    static constexpr int LinesPerDocument = 50;
    static constexpr int FieldsPerLine = 40;

    // The schema of the document, in property-list form.
    static QVariantMap schema();
    static QStringList tableNames();
    static QByteArray document(int documentCount);
};
