#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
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
    // How a reviewer went through a field: not at all, decided (an Audit in
    // the field) or passed by a visit (its id in visitedFieldIds()).
    enum class Review { None, Decided, Visited };
    using Reviews = std::function<Review(int line, int column)>;

    // A table of `lineCount` lines of `fieldsPerLine` fields, in as many
    // columns (configuration rows 100, 101 ...), each field with its focus
    // rectangle and each line with its record guide; `reviews` (none: no
    // field reviewed) says how a reviewer went through each field.
    VUKTestBatchFile &table(const Text &type, int lineCount, int fieldsPerLine = 2, const Reviews &reviews = {});
    // The ids of the fields the tables' reviews passed by a visit, in file order.
    const QList<qint64> &visitedFieldIds() const { return m_visitedFieldIds; }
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
    QList<qint64> m_visitedFieldIds;
};
