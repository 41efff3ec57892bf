/*
 * Builds an XML batch as one string in a single pass from top to bottom. Writer appends tags and
 * attributes to its buffer without checking nesting, so the calls must come in document order and
 * each element must be ended by the caller. Keys carries the running ids: a parent's id is raised
 * when its tag is written, and the children read it as their reference. Input depends on the three
 * counts alone, so equal counts give equal bytes.
 */
#include "BatchFileGenerator.h"

#include <string>

namespace {

// Values as people key them, a few with characters the file must escape.
const char *const kWords[] = {"Smith", "O'Brien &amp; Sons", "M\xc3\xbcller", "Nowak", "&lt;unknown&gt;", "Jean-Luc",
    "Garcia", "", "61", "Anderson"};

// A tag is begun with open(), given its attributes, then finished by endOpen() if it has children
// or endEmpty() if not; only endOpen() needs a matching close() with the same depth and name.
class Writer {
public:
    Writer &open(int depth, const char *name)
    {
        m_text.append(std::size_t(depth) * 2, ' ').append("<").append(name);
        return *this;
    }
    // The value goes in unescaped, so a caller must pass text already fit for a quoted attribute,
    // as kWords does with its entities.
    Writer &attribute(const char *name, const std::string &value)
    {
        m_text.append(" ").append(name).append("=\"").append(value).append("\"");
        return *this;
    }
    Writer &attribute(const char *name, long long value) { return attribute(name, std::to_string(value)); }
    void endOpen() { m_text.append(">\n"); }
    void endEmpty() { m_text.append("/>\n"); }
    void close(int depth, const char *name)
    {
        m_text.append(std::size_t(depth) * 2, ' ').append("</").append(name).append(">\n");
    }
    std::string &text() { return m_text; }

private:
    std::string m_text;
};

// Last id given out for each kind of element. Ids are raised before use, so they start at 1, and
// they run on across documents rather than restarting, which keeps them unique in the file.
struct Keys {
    long long documentTypeId = 0;
    long long tableId = 0;
    long long columnId = 0;
    long long lineId = 0;
    long long fieldId = 0;
};

// Leaves the tag unfinished, because header fields end empty while detail fields hold a rectangle.
// The field belongs to the line in keys.lineId, so the line must be opened first. A null dataName
// omits that attribute.
void writeField(Writer &out, Keys &keys, long long columnId, const std::string &value, const char *dataName)
{
    out.open(6, "Field")
        .attribute("fieldId", ++keys.fieldId)
        .attribute("lineId", keys.lineId)
        .attribute("refExpectedColumnId", columnId)
        .attribute("refKeyerId", 0LL);
    if (dataName)
        out.attribute("dataPropertyName", dataName);
    out.attribute("value", value).attribute("markedState", "NONE").attribute("overrideValidation", "false");
}

// Refers to keys.tableId, so the table must be opened before its columns are written.
void writeColumn(Writer &out, Keys &keys, long long configRowId, long long order, const std::string &name)
{
    out.open(5, "ExpectedColumn")
        .attribute("oid", ++keys.columnId)
        .attribute("tableId", keys.tableId)
        .attribute("refConfigColumnId", configRowId)
        .attribute("columnOrder", order)
        .attribute("headerText", name)
        .attribute("dataPropertyName", name)
        .endEmpty();
}

} // namespace

BatchFileGenerator::BatchFileGenerator(int documents, int records, int columns)
    : m_documents(documents), m_records(records), m_columns(columns)
{
}

QByteArray BatchFileGenerator::document() const
{
    Writer out;
    Keys keys;
    out.text().append("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n");
    out.text().append("<BatchData xmlns=\"http://localhost/OstrelWebService/BatchData\">\n");
    out.open(1, "Batch")
        .attribute("batchId", 42LL)
        .attribute("name", "Parish registers 1850-1860")
        .attribute("status", "")
        .attribute("task", "")
        .attribute("batchClass", "External")
        .endOpen();
    out.open(2, "Keyer")
        .attribute("oid", 0LL)
        .attribute("batchId", 42LL)
        .attribute("userid", "")
        .attribute("username", "");
    out.endEmpty();
    // Runs on through headers and details of all documents. The first value is kWords[1], and one
    // in ten is the empty string.
    long long valueNumber = 0;
    for (long long document = 1; document <= m_documents; ++document) {
        out.open(2, "Document")
            .attribute("documentId", document)
            .attribute("batchId", 42LL)
            .attribute("imageName", "img" + std::to_string(document) + ".jpg")
            .attribute("currentType", "Census")
            .attribute("complete", document % 3 == 0 ? "true" : "false")
            .attribute("imageQuality", "OK")
            .endOpen();
        out.open(3, "DocumentType")
            .attribute("documentTypeId", ++keys.documentTypeId)
            .attribute("documentId", document)
            .attribute("name", "Census")
            .attribute("previouslyLoaded", "true")
            .endOpen();

        // The header section: a label and a value per line.
        out.open(4, "Table")
            .attribute("tableId", ++keys.tableId)
            .attribute("documentTypeId", keys.documentTypeId)
            .attribute("type", "single")
            .attribute("section", 0LL)
            .endOpen();
        // Must be taken before writeColumn() raises the counter: in the first document the label
        // column is 1 and the value column 2.
        const long long labelColumn = keys.columnId + 1;
        writeColumn(out, keys, 0, 0, "FieldName");
        writeColumn(out, keys, 1, 1, "Value");
        for (long long line = 0; line < HeaderLines; ++line) {
            out.open(5, "Line").attribute("lineId", ++keys.lineId).attribute("tableId", keys.tableId);
            out.attribute("lineOrder", line).attribute("inserted", "false").endOpen();
            const std::string label = "Header" + std::to_string(line);
            writeField(out, keys, labelColumn, label, label.c_str());
            out.endEmpty();
            writeField(out, keys, labelColumn + 1, kWords[++valueNumber % 10], nullptr);
            out.endEmpty();
            out.close(5, "Line");
        }
        out.close(4, "Table");

        // The detail section.
        out.open(4, "Table")
            .attribute("tableId", ++keys.tableId)
            .attribute("documentTypeId", keys.documentTypeId)
            .attribute("type", "table")
            .attribute("section", 0LL)
            .endOpen();
        // Column ids follow one another, so firstColumn + column is the id of that column. With 40
        // columns the first document uses 3 to 42, and the second starts its header at 43.
        const long long firstColumn = keys.columnId + 1;
        for (long long column = 0; column < m_columns; ++column)
            writeColumn(out, keys, 100 + column, column, "Column" + std::to_string(column));
        for (long long line = 0; line < m_records; ++line) {
            out.open(5, "Line").attribute("lineId", ++keys.lineId).attribute("tableId", keys.tableId);
            out.attribute("lineOrder", line).attribute("inserted", "true").attribute("y", 200 + line * 30);
            out.attribute("gh", 28LL).endOpen();
            for (long long column = 0; column < m_columns; ++column) {
                writeField(out, keys, firstColumn + column, kWords[++valueNumber % 10], nullptr);
                out.endOpen();
                out.open(7, "Coords")
                    .attribute("fieldId", keys.fieldId)
                    .attribute("x", 100 + column * 60)
                    .attribute("y", 200 + line * 30)
                    .attribute("width", 58LL)
                    .attribute("height", 28LL)
                    .endEmpty();
                out.close(6, "Field");
            }
            out.close(5, "Line");
        }
        out.close(4, "Table");
        out.close(3, "DocumentType");
        out.close(2, "Document");
    }
    out.close(1, "Batch");
    out.text().append("</BatchData>\n");
    return QByteArray::fromStdString(out.text());
}
