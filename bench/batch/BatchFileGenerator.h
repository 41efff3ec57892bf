#pragma once

#include <QByteArray>

// A batch file for the benchmarks, written as plain text (not by the code it
// measures): every document of form type "Census" with a header section of
// 10 keyed lines and a detail section of `records` lines of `columns` fields,
// each detail field with its focus rectangle, as inserting records makes them.
class BatchFileGenerator {
public:
    BatchFileGenerator(int documents, int records, int columns);

    QByteArray document() const;

    static constexpr int HeaderLines = 10;

private:
    int m_documents;
    int m_records;
    int m_columns;
};
