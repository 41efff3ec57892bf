/*
 * Produces a matching pair for an object store: a schema as nested variant maps and an XML
 * document that follows it. The schema links five tables from batch down to coordinates, with
 * navigations in both directions along shared id columns. The document is written top-down in the
 * same nesting through a small text writer, and each child repeats the id of its parent as the
 * attribute those navigations join on. Attribute names, the root element and the namespace are
 * separate literals in both halves, so a change to one needs the same change in the other.
 */
#include "BatchDocumentGenerator.h"

#include "support/VUKDSchemaFile.h"

#include <string>

namespace {

constexpr int kLines = BatchDocumentGenerator::LinesPerDocument;
constexpr int kColumns = BatchDocumentGenerator::FieldsPerLine;

QVariantMap table(const QString &name, const QVariantList &columns, const QVariantMap &navigations = {})
{
    // The name only forms the class name, as in BatchRecord; the table's own name is the key under
    // which schema() stores this map.
    return {{"objectClass", name + "Record"}, {"columns", columns}, {"navigations", navigations}, {"isNested", true}};
}

QVariantMap key()
{
    return {{"primary", true}, {"autoincrement", true}};
}

// Appends XML to one growing string and keeps no record of open elements, so the caller must pair
// the calls itself: open(), then the attributes, then either endOpen() with a later close(), or
// endEmpty() alone. Depth sets only the indentation, two spaces per level.
class Writer {
public:
    void open(int depth, const char *name) { line(depth).append("<").append(name); }
    template<class Value> void attribute(const char *name, const Value &value)
    {
        // The value is not escaped; text must arrive with its ampersands and angle brackets
        // already replaced.
        m_text.append(" ").append(name).append("=\"").append(text(value)).append("\"");
    }
    void endOpen() { m_text.append(">\n"); }
    void endEmpty() { m_text.append("/>\n"); }
    void close(int depth, const char *name) { line(depth).append("</").append(name).append(">\n"); }
    std::string &line(int depth) { return m_text.append(std::size_t(depth) * 2, ' '); }
    std::string &text() { return m_text; }

private:
    static std::string text(const std::string &value) { return value; }
    static std::string text(const char *value) { return value; }
    static std::string text(long long value) { return std::to_string(value); }

    std::string m_text;
};

} // namespace

QVariantMap BatchDocumentGenerator::schema()
{
    using S = VUKDSchemaFile;
    const QString attr = "Attribute";
    const QVariantMap batch = table("Batch",
        {S::column("batchId", "int", attr, key()), S::column("name", "string", attr),
            S::column("status", "string", attr), S::column("created", "dateTime", attr)},
        {{"documents", S::children("Document", "batchId", "batchId", true)}});
    // currentType is the one column declared as Element, and document() accordingly writes it as a
    // child element and not with attribute().
    const QVariantMap document = table("Document",
        {S::column("documentId", "int", attr, key()), S::column("batchId", "int", attr),
            S::column("imageName", "string", attr), S::column("complete", "boolean", attr),
            S::column("currentType", "string", "Element")},
        {{"lines", S::children("Line", "documentId", "documentId", true)},
            {"batch", S::parent("Batch", "batchId", "batchId")}});
    const QVariantMap line = table("Line",
        {S::column("lineId", "int", attr, key()), S::column("documentId", "int", attr),
            S::column("lineOrder", "int", attr)},
        {{"fields", S::children("Field", "lineId", "lineId", true)},
            {"document", S::parent("Document", "documentId", "documentId")}});
    const QVariantMap field = table("Field",
        {S::column("fieldId", "int", attr, key()), S::column("lineId", "int", attr), S::column("columnId", "int", attr),
            S::column("value", "string", attr), S::column("modified", "dateTime", attr)},
        {{"coords", S::children("Coords", "fieldId", "fieldId", true)},
            {"line", S::parent("Line", "lineId", "lineId")}});
    const QVariantMap coords = table("Coords",
        {S::column("fieldId", "int", attr), S::column("x", "int", attr), S::column("y", "int", attr),
            S::column("w", "int", attr), S::column("h", "int", attr)},
        {{"field", S::parent("Field", "fieldId", "fieldId")}});
    return {{"contextName", "BatchFile"}, {"contextNamespace", "urn:quorvik:bench"},
        {"tables",
            QVariantMap{
                {"Batch", batch}, {"Document", document}, {"Line", line}, {"Field", field}, {"Coords", coords}}}};
}

QStringList BatchDocumentGenerator::tableNames()
{
    // These names must equal the keys of the tables map in schema().
    return {"Batch", "Document", "Line", "Field", "Coords"};
}

QByteArray BatchDocumentGenerator::document(int documentCount)
{
    static const char *const words[] = {
        "Smith", "O'Brien & Sons", "Müller", "Nowak", "<unknown>", "Jean-Luc", "Garcia", "", "  padded  ", "Anderson"};
    Writer out;
    out.text().append("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n");
    out.text().append("<BatchFile xmlns=\"urn:quorvik:bench\">\n");
    out.open(1, "Batch");
    out.attribute("batchId", 1LL);
    out.attribute("name", "Parish registers 1850-1860");
    out.attribute("status", "");
    out.attribute("created", "03/01/2014 12:30:15");
    out.endOpen();
    long long lineId = 0;
    long long fieldId = 0;
    for (long long document = 1; document <= documentCount; ++document) {
        out.open(2, "Document");
        out.attribute("documentId", document);
        out.attribute("batchId", 1LL);
        out.attribute("imageName", "image" + std::to_string(document) + ".tif");
        out.attribute("complete", document % 3 == 0 ? "true" : "false");
        out.endOpen();
        out.line(3).append("<currentType>Baptism</currentType>\n");
        for (int line = 0; line < kLines; ++line) {
            out.open(3, "Line");
            out.attribute("lineId", ++lineId);
            out.attribute("documentId", document);
            out.attribute("lineOrder", (long long)line);
            out.endOpen();
            for (int column = 0; column < kColumns; ++column) {
                out.open(4, "Field");
                out.attribute("fieldId", ++fieldId);
                out.attribute("lineId", lineId);
                out.attribute("columnId", (long long)column);
                // Since 7 and 10 share no factor, ten consecutive fields use all ten words: fields
                // 1, 2 and 3 take entries 7, 4 and 1. The 10 must match the length of words.
                std::string value = words[(fieldId * 7) % 10];
                // Only these two words hold characters that need escaping; the apostrophe may stay
                // because attributes are written in double quotes.
                if (value == "O'Brien & Sons")
                    value = "O'Brien &amp; Sons";
                else if (value == "<unknown>")
                    value = "&lt;unknown&gt;";
                out.attribute("value", value);
                out.attribute("modified", "12/24/2013 08:15:00");
                out.endOpen();
                out.open(5, "Coords");
                out.attribute("fieldId", fieldId);
                // Cells step by 60 and 30 but measure 58 by 28, which leaves a gap of 2 between
                // neighbours: column 39 starts at x 2440 and ends at 2498.
                out.attribute("x", 100LL + column * 60);
                out.attribute("y", 200LL + line * 30);
                out.attribute("w", 58LL);
                out.attribute("h", 28LL);
                out.endEmpty();
                out.close(4, "Field");
            }
            out.close(3, "Line");
        }
        out.close(2, "Document");
    }
    out.close(1, "Batch");
    out.text().append("</BatchFile>\n");
    return QByteArray::fromStdString(out.text());
}
