/*
 * Builds batch files as text by appending tags to m_text while m_open keeps the names of the
 * elements still open. Each public step first calls closeTo() for its level and then opens its own
 * element, so the calls must run from document() to documentType() to the tables. One counter,
 * m_nextId, numbers the documents, types, tables, columns, lines and fields alike. text() closes a
 * copy, so building can go on afterwards.
 */
#include "VUKTestBatchFile.h"

#include <QFile>

namespace {

// Elements by level below the root: Batch 1, Document 2, DocumentType 3,
// Table 4, Line 5.
constexpr int kBatchDepth = 1;
constexpr int kDocumentDepth = 2;
constexpr int kDocumentTypeDepth = 3;
constexpr int kTableDepth = 4;

// The ampersand has to be replaced first; done last, it would turn the &lt; made from < into
// &amp;lt;.
QByteArray escaped(const QString &value)
{
    QByteArray text = value.toUtf8();
    text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    return text;
}

} // namespace

// The default status is an empty string, not nothing, so the attribute is written as status="".
// Passing std::nullopt leaves it out.
VUKTestBatchFile::VUKTestBatchFile(const Text &status)
{
    m_text = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
    open("BatchFile", {{"xmlns", QStringLiteral("urn:quorvik:test-batch")}});
    open("Batch",
        {{"batchId", QStringLiteral("42")}, {"name", QStringLiteral("Set 42")}, {"status", status}, {"task", QString()},
            {"batchClass", QStringLiteral("External")}});
    open("Keyer", {{"oid", QStringLiteral("0")}, {"batchId", QStringLiteral("42")}}, true);
}

VUKTestBatchFile &VUKTestBatchFile::document(const Text &currentType, const Text &complete)
{
    closeTo(kBatchDepth);
    const QString id = QString::number(m_nextId++);
    open("Document",
        {{"documentId", id}, {"batchId", QStringLiteral("42")}, {"currentType", currentType}, {"complete", complete},
            {"imageName", id + QStringLiteral(".jpg")}, {"imageQuality", QStringLiteral("OK")}});
    return *this;
}

VUKTestBatchFile &VUKTestBatchFile::documentType(const Text &name)
{
    closeTo(kDocumentDepth);
    open("DocumentType",
        {{"documentTypeId", QString::number(m_nextId++)}, {"name", name},
            {"previouslyLoaded", QStringLiteral("true")}});
    return *this;
}

VUKTestBatchFile &VUKTestBatchFile::table(const Text &type, int lineCount, int fieldsPerLine, const Reviews &reviews)
{
    closeTo(kDocumentTypeDepth);
    open("Table", {{"tableId", QString::number(m_nextId++)}, {"type", type}, {"section", QStringLiteral("0")}});
    // The columns are written before the lines because each field refers to its column by the id
    // that column() returns.
    QList<QString> columns;
    for (int order = 0; order < fieldsPerLine; ++order)
        columns.append(column(order, 100 + order, QStringLiteral("Column%1").arg(order)));
    for (int line = 0; line < lineCount; ++line) {
        const QString y = QString::number(40 * line);
        open("Line",
            {{"lineId", QString::number(m_nextId++)}, {"lineOrder", QString::number(line)}, {"y", y},
                {"gh", QStringLiteral("38")}});
        for (int order = 0; order < columns.size(); ++order) {
            const qint64 fieldId = m_nextId++;
            open("Field",
                {{"fieldId", QString::number(fieldId)}, {"refExpectedColumnId", columns.at(order)},
                    {"value", keyedValue(line)}, {"markedState", QStringLiteral("NONE")}});
            open("Coords",
                {{"x", QStringLiteral("120")}, {"y", y}, {"width", QStringLiteral("300")},
                    {"height", QStringLiteral("38")}},
                true);
            // Calling an empty std::function would throw, so no callback counts as Review::None. A
            // decided field gets an Audit element; a visited one leaves no trace in the text, only
            // its id in m_visitedFieldIds.
            const Review review = reviews ? reviews(line, order) : Review::None;
            if (review == Review::Decided)
                open("Audit",
                    {{"fieldId", QString::number(fieldId)}, {"accepted", QStringLiteral("true")},
                        {"oldValue", keyedValue(line)}},
                    true);
            else if (review == Review::Visited)
                m_visitedFieldIds.append(fieldId);
            // Closes just the Field, as Coords and Audit were written as empty elements and never
            // entered m_open.
            closeTo(int(m_open.size()) - 1);
        }
        closeTo(kTableDepth);
    }
    return *this;
}

VUKTestBatchFile &VUKTestBatchFile::headerTable(const QStringList &labels)
{
    closeTo(kDocumentTypeDepth);
    open("Table",
        {{"tableId", QString::number(m_nextId++)}, {"type", QStringLiteral("single")},
            {"section", QStringLiteral("0")}});
    const QString labelColumn = column(0, 0, QStringLiteral("FieldName"));
    const QString valueColumn = column(1, 1, QStringLiteral("Value"));
    for (int line = 0; line < labels.size(); ++line) {
        open("Line", {{"lineId", QString::number(m_nextId++)}, {"lineOrder", QString::number(line)}});
        // The label field holds its label twice, as data name and as value; the field after it
        // holds the keyed value and refers to the second column.
        open("Field",
            {{"fieldId", QString::number(m_nextId++)}, {"refExpectedColumnId", labelColumn},
                {"dataPropertyName", labels.at(line)}, {"value", labels.at(line)}},
            true);
        open("Field",
            {{"fieldId", QString::number(m_nextId++)}, {"refExpectedColumnId", valueColumn},
                {"value", keyedValue(line)}, {"markedState", QStringLiteral("NONE")}},
            true);
        closeTo(kTableDepth);
    }
    return *this;
}

QString VUKTestBatchFile::column(int order, qint64 configRowId, const QString &dataPropertyName)
{
    const QString oid = QString::number(m_nextId++);
    open("ExpectedColumn",
        {{"oid", oid}, {"refConfigColumnId", QString::number(configRowId)}, {"columnOrder", QString::number(order)},
            {"headerText", dataPropertyName}, {"dataPropertyName", dataPropertyName}},
        true);
    return oid;
}

QString VUKTestBatchFile::keyedValue(int line)
{
    // A value as people key them, with characters the file must escape and
    // one outside ASCII.
    return QStringLiteral("M\u00fcller <%1> & Sons").arg(line);
}

QByteArray VUKTestBatchFile::text() const
{
    VUKTestBatchFile closed = *this;
    closed.closeTo(0);
    return closed.m_text;
}

bool VUKTestBatchFile::write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// An attribute without a value is skipped, while an empty string is written as name="". The name
// joins m_open only after the tag is written and only if the element stays open, so indent() sees
// the parent's depth.
void VUKTestBatchFile::open(const char *name, const QList<std::pair<const char *, Text>> &attributes, bool empty)
{
    indent();
    m_text.append('<').append(name);
    for (const auto &[attribute, value] : attributes) {
        if (value)
            m_text.append(' ').append(attribute).append("=\"").append(escaped(*value)).append('"');
    }
    if (empty) {
        m_text.append("/>\n");
        return;
    }
    m_text.append(">\n");
    m_open.append(name);
}

// The depth is the number of elements left open, the root counted; 0 closes all, and a depth not
// yet reached does nothing. The name is taken off before indent(), which puts the end tag in the
// column of its start tag.
void VUKTestBatchFile::closeTo(int depth)
{
    while (m_open.size() > depth) {
        const QByteArray name = m_open.takeLast();
        indent();
        m_text.append("</").append(name).append(">\n");
    }
}

void VUKTestBatchFile::indent()
{
    m_text.append(QByteArray(m_open.size() * 2, ' '));
}
