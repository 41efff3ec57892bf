#include "VUKTestBatchFile.h"

#include <QFile>

namespace {

// Elements by level below the root: Batch 1, Document 2, DocumentType 3,
// Table 4, Line 5.
constexpr int kBatchDepth = 1;
constexpr int kDocumentDepth = 2;
constexpr int kDocumentTypeDepth = 3;
constexpr int kTableDepth = 4;

QByteArray escaped(const QString &value)
{
    QByteArray text = value.toUtf8();
    text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    return text;
}

} // namespace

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

VUKTestBatchFile &VUKTestBatchFile::table(const Text &type, int lineCount, int fieldsPerLine)
{
    closeTo(kDocumentTypeDepth);
    open("Table", {{"tableId", QString::number(m_nextId++)}, {"type", type}, {"section", QStringLiteral("0")}});
    QList<QString> columns;
    for (int column = 0; column < fieldsPerLine; ++column) {
        columns.append(QString::number(m_nextId++));
        open("ExpectedColumn",
            {{"oid", columns.last()}, {"columnOrder", QString::number(column)},
                {"headerText", QStringLiteral("Column %1").arg(column)},
                {"dataPropertyName", QStringLiteral("Column%1").arg(column)}},
            true);
    }
    for (int line = 0; line < lineCount; ++line) {
        open("Line", {{"lineId", QString::number(m_nextId++)}, {"lineOrder", QString::number(line)}});
        for (const QString &column : columns) {
            open("Field",
                {{"fieldId", QString::number(m_nextId++)}, {"refExpectedColumnId", column},
                    {"value", QStringLiteral("Value <%1> & more").arg(line)}, {"markedState", QStringLiteral("NONE")}});
            open("Coords",
                {{"x", QStringLiteral("120")}, {"y", QString::number(40 * line)}, {"width", QStringLiteral("300")},
                    {"height", QStringLiteral("38")}},
                true);
            closeTo(int(m_open.size()) - 1);
        }
        closeTo(kTableDepth);
    }
    return *this;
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
