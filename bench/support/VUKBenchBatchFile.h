#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Batch files for the benchmarks in the program's own format: the records
// are made by a batch data context and written by it, as the program writes
// a set's file, so a generated file opens wherever the program's files do.
//
//     VUKBenchBatchFile file;
//     file.documents = 100;
//     file.headerLabels = {"Surname", "Parish"};
//     file.tables = {{"table", 50, 40}};
//     file.write(path);
struct VUKBenchBatchFile {
    // A table of `lines` lines of `columns` keyed fields, each field with
    // its focus rectangle and each line with its record guide; without
    // columns, lines of their key and order alone (the tiniest records).
    struct Table {
        QString type;
        int lines = 0;
        int columns = 0;
    };

    int documents = 1;
    // The form type of every document and of its one document type.
    QString formType = QStringLiteral("Census");
    // Whether every document is complete; otherwise every third one is.
    bool allComplete = true;
    // A header table ("single") of one line per label, as a configuration
    // makes it: a label field and a keyed value; none when empty.
    QStringList headerLabels;
    // The further tables of every document, in order.
    QList<Table> tables;

    // Writes the file (atomically, as the program saves); false when it
    // could not.
    bool write(const QString &path) const;
    // The documents that make a file of at least `bytes` bytes.
    int documentsForSize(qint64 bytes) const;

    // A value as people key them, with characters the file must escape and
    // one outside ASCII; the same for the same line.
    static QString keyedValue(int line);
};
