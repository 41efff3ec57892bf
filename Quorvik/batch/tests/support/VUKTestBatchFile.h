#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Writes batch files ("Batch.xml") for the tests and benchmarks as plain text,
// not through the object store: a Batch element holding Document elements,
// each followed by its DocumentType elements, each by its Table elements, each
// by its ExpectedColumn and Line elements, each line with its Field elements
// (and their focus rectangles). Attributes given as nothing are left out; keys
// that tie a record to its parent are left to the nesting.
class VUKTestBatchFile {
public:
    using Text = std::optional<QString>;

    explicit VUKTestBatchFile(const Text &status = QString());

    // Each call closes what belongs to an earlier element of the same or a
    // higher level.
    VUKTestBatchFile &document(const Text &currentType, const Text &complete);
    VUKTestBatchFile &documentType(const Text &name);
    // A table of `lineCount` lines of `fieldsPerLine` fields, in as many
    // columns (configuration rows 100, 101 ...), each field with its focus
    // rectangle and each line with its record guide.
    VUKTestBatchFile &table(const Text &type, int lineCount, int fieldsPerLine = 2);
    // A header table ("single") as a configuration makes it: a label column
    // (configuration row 0, "FieldName") and a value column (row 1, "Value"),
    // and per label a line holding its label field (the label as value and
    // data name) and a keyed value.
    VUKTestBatchFile &headerTable(const QStringList &labels);

    // The whole document, every element closed.
    QByteArray text() const;
    // The document cut after `size` bytes: not well-formed.
    QByteArray truncated(qsizetype size) const { return text().left(size); }

    static bool write(const QString &path, const QByteArray &contents);

private:
    void open(const char *name, const QList<std::pair<const char *, Text>> &attributes, bool empty = false);
    QString column(int order, qint64 configRowId, const QString &dataPropertyName);
    static QString keyedValue(int line);
    void closeTo(int depth);
    void indent();

    QByteArray m_text;
    QList<QByteArray> m_open;
    qint64 m_nextId = 1;
};
