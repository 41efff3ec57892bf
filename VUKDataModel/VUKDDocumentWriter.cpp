#include "VUKDDocumentWriter.h"

#include "VUKDColumnTypeTransform.h"
#include "VUKDDataContext.h"
#include "VUKDDataManager.h"
#include "internal/VUKDStoreAccess.h"

#include <QIODevice>

#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr qsizetype kEscapeSlice = 1 << 16;
constexpr std::size_t kMaxEscapedBytesPerUnit = 6; // "&quot;"
// The attributes of one start tag stay well within libxml2's lookup limit,
// the longest start tag the reader takes.
constexpr std::uint64_t kAttributeBudget = XML_MAX_LOOKUP_LIMIT / 2;

// Collects the document in a fixed buffer and hands it to the device a
// megabyte at a time.
class OutputBuffer {
public:
    explicit OutputBuffer(QIODevice &device) : m_device(device), m_data(kBufferSize) { }

    // A cursor with room for at least `bytes`; hand the end back to `commit`.
    char *reserve(std::size_t bytes)
    {
        if (m_used + bytes > m_data.size()) {
            flush();
            if (bytes > m_data.size())
                m_data.resize(bytes);
        }
        return m_data.data() + m_used;
    }
    void commit(char *end) { m_used = std::size_t(end - m_data.data()); }

    void append(std::string_view text)
    {
        char *out = reserve(text.size());
        std::memcpy(out, text.data(), text.size());
        commit(out + text.size());
    }
    void indent(int depth)
    {
        const std::size_t width = std::size_t(depth) * 2;
        char *out = reserve(width);
        std::memset(out, ' ', width);
        commit(out + width);
    }

    bool finish()
    {
        flush();
        return !m_failed;
    }

    // How many bytes the document has so far.
    std::uint64_t position() const { return m_handedOut + m_used; }

private:
    void flush()
    {
        if (m_used > 0 && !m_failed)
            m_failed = m_device.write(m_data.data(), qint64(m_used)) != qint64(m_used);
        m_handedOut += m_used;
        m_used = 0;
    }

    QIODevice &m_device;
    std::vector<char> m_data;
    std::size_t m_used = 0;
    std::uint64_t m_handedOut = 0;
    bool m_failed = false;
};

enum class TextContext { Attribute, Content };

// What an ASCII character becomes: itself (null), nothing (""), or a reference.
const char *asciiReplacement(char16_t c, TextContext context)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    case '"': return context == TextContext::Attribute ? "&quot;" : nullptr;
    case '\t': return context == TextContext::Attribute ? "&#9;" : nullptr;
    case '\n': return context == TextContext::Attribute ? "&#10;" : nullptr;
    default: return c < 0x20 ? "" : nullptr;
    }
}

char *escapeSlice(char *out, QStringView text, TextContext context)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            if (const char *replacement = asciiReplacement(c, context)) {
                const std::size_t length = std::strlen(replacement);
                std::memcpy(out, replacement, length);
                out += length;
            } else {
                *out++ = char(c);
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c)) {
            if (p == end || !QChar::isLowSurrogate(*p))
                continue; // unpaired: not allowed in XML
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            continue;
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void appendEscaped(OutputBuffer &output, QStringView text, TextContext context)
{
    while (!text.isEmpty()) {
        qsizetype length = std::min(text.size(), kEscapeSlice);
        if (length < text.size() && QChar::isHighSurrogate(text.at(length - 1).unicode()))
            --length; // keep a surrogate pair together
        char *out = output.reserve(std::size_t(length) * kMaxEscapedBytesPerUnit);
        output.commit(escapeSlice(out, text.first(length), context));
        text = text.sliced(length);
    }
}

bool isXmlName(const std::string &name)
{
    return !name.empty() && xmlValidateName(reinterpret_cast<const xmlChar *>(name.c_str()), 0) == 0;
}

// One column value ready to be written: a string to escape, or scalar text.
class ColumnText {
public:
    // False for none.
    bool take(const VUKDDataObject &object, const VUKDColumn &column)
    {
        // Values as the record keeps them where it can: no QVariant, no copy.
        const qint32 type = column.type();
        m_borrowed = nullptr;
        if (type == VUKDColumn::String) {
            if (const QString *text = VUKDStoreAccess::heldText(object, column)) {
                m_borrowed = text;
                m_scalarLength = -1;
                return !text->isNull();
            }
        } else if (type == VUKDColumn::Int) {
            if (const qint64 *number = VUKDStoreAccess::heldInteger(object, column)) {
                m_scalarLength = int(std::to_chars(m_scalar, m_scalar + sizeof(m_scalar), *number).ptr - m_scalar);
                return true;
            }
        }
        if (VUKDStoreAccess::holdsNone(object, column))
            return false;
        return take(VUKDStoreAccess::value(object, column), type);
    }
    bool isEmpty() const { return m_scalarLength < 0 ? string().isEmpty() : m_scalarLength == 0; }
    // At least as many bytes as writeTo() writes.
    std::uint64_t maximumWrittenSize() const
    {
        return m_scalarLength < 0 ? std::uint64_t(string().size()) * kMaxEscapedBytesPerUnit
                                  : std::uint64_t(m_scalarLength);
    }
    void writeTo(OutputBuffer &output, TextContext context) const
    {
        if (m_scalarLength < 0)
            appendEscaped(output, string(), context);
        else
            output.append(std::string_view(m_scalar, std::size_t(m_scalarLength)));
    }

private:
    bool take(const QVariant &value, qint32 type)
    {
        if (VUKDColumnTypeTransform::isNone(value))
            return false;
        if (type == VUKDColumn::String) {
            m_string = value.typeId() == QMetaType::QString ? *static_cast<const QString *>(value.constData())
                                                            : value.toString();
            m_scalarLength = -1;
            return !m_string.isNull();
        }
        m_scalarLength = VUKDColumnTypeTransform::formatScalar(value, type, m_scalar);
        return m_scalarLength >= 0;
    }
    const QString &string() const { return m_borrowed ? *m_borrowed : m_string; }

    // The record's own text (which outlives the write), or a copy.
    const QString *m_borrowed = nullptr;
    QString m_string;
    char m_scalar[VUKDColumnTypeTransform::ScalarTextCapacity] = {};
    int m_scalarLength = -1;
};

// How the records of one table are written, worked out once per write.
struct TablePlan {
    struct Column {
        const VUKDColumn *column;
        std::string name;
    };
    struct Children {
        const VUKDNavigation *navigation;
        const TablePlan *plan;
    };
    std::string name;
    std::vector<Column> attributes;
    std::vector<Column> elements;
    std::vector<Children> children;
};

class WriteSession {
public:
    WriteSession(const VUKDDataContext &context, QIODevice &device)
        : m_context(context), m_schema(*context.schema()), m_output(device)
    {
    }

    bool write();

private:
    struct Child {
        VUKDDataObjectPtr object;
        const TablePlan *plan;
    };
    // A record element whose children are being written.
    struct OpenElement {
        const VUKDDataObject *object;
        const TablePlan *plan;
        std::vector<Child> children;
        std::size_t next = 0;
    };

    const TablePlan *planFor(const VUKDTable &table);
    void writeRecord(const VUKDDataObject &object, const TablePlan &plan);
    // Writes the start of a record element (or all of it, when it has no
    // children); answers whether it stays open.
    bool openElement(const VUKDDataObject &object, const TablePlan &plan, int depth);
    void writeColumnElement(std::string_view columnName, const ColumnText &text, int depth);
    bool isOpen(const VUKDDataObject *object) const;

    const VUKDDataContext &m_context;
    const VUKDSchema &m_schema;
    OutputBuffer m_output;
    std::unordered_map<const VUKDTable *, std::unique_ptr<TablePlan>> m_plans;
    bool m_invalidName = false; // a table or column name that cannot name an element
    bool m_unreadableTag = false; // a start tag too long for the reader
    std::vector<OpenElement> m_open;
    std::vector<ColumnText> m_elementTexts;
    std::vector<bool> m_elementPresent;
    std::vector<std::pair<const TablePlan::Column *, ColumnText>> m_movedAttributes;
};

bool WriteSession::write()
{
    const std::string rootName = m_schema.contextName().toStdString();
    if (!isXmlName(rootName))
        return false;
    m_output.append(R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)"
                    "\n<");
    m_output.append(rootName);
    if (!m_schema.contextNamespace().isEmpty()) {
        m_output.append(R"( xmlns=")");
        appendEscaped(m_output, m_schema.contextNamespace(), TextContext::Attribute);
        m_output.append("\"");
    }

    bool empty = true;
    for (const VUKDDataManager *manager : m_context.rootManagers()) {
        if (!manager)
            continue;
        const TablePlan *plan = planFor(manager->table());
        if (!plan)
            return false;
        for (const VUKDDataObjectPtr &object : manager->allObjects()) {
            if (empty)
                m_output.append(">\n");
            empty = false;
            writeRecord(*object, *plan);
        }
    }
    if (empty) {
        m_output.append("/>\n");
    } else {
        m_output.append("</");
        m_output.append(rootName);
        m_output.append(">\n");
    }
    return m_output.finish() && !m_unreadableTag;
}

void WriteSession::writeRecord(const VUKDDataObject &object, const TablePlan &plan)
{
    // Iterative, so deep nesting costs heap rather than stack.
    if (!openElement(object, plan, 1))
        return;
    while (!m_open.empty()) {
        OpenElement &top = m_open.back();
        if (top.next < top.children.size()) {
            const Child child = top.children[top.next++];
            // A record that is its own ancestor would nest forever.
            if (!isOpen(child.object.get()))
                openElement(*child.object, *child.plan, int(m_open.size()) + 1);
            continue;
        }
        m_output.indent(int(m_open.size()));
        m_output.append("</");
        m_output.append(top.plan->name);
        m_output.append(">\n");
        m_open.pop_back();
    }
}

bool WriteSession::openElement(const VUKDDataObject &object, const TablePlan &plan, int depth)
{
    m_output.indent(depth);
    const std::uint64_t tagStart = m_output.position();
    m_output.append("<");
    m_output.append(plan.name);

    // An attribute value that could make the start tag too long for the
    // reader is written as the column's element instead, which the reader
    // takes for a column of either kind: a record read from a file can always
    // be written again.
    ColumnText text;
    std::uint64_t tagBound = plan.name.size() + 3;
    m_movedAttributes.clear();
    for (const TablePlan::Column &column : plan.attributes) {
        if (!text.take(object, *column.column))
            continue;
        const std::uint64_t bound = column.name.size() + 4 + text.maximumWrittenSize();
        if (tagBound + bound > kAttributeBudget) {
            m_movedAttributes.emplace_back(&column, text);
            continue;
        }
        tagBound += bound;
        m_output.append(" ");
        m_output.append(column.name);
        m_output.append("=\"");
        text.writeTo(m_output, TextContext::Attribute);
        m_output.append("\"");
    }

    m_elementTexts.resize(plan.elements.size());
    m_elementPresent.assign(plan.elements.size(), false);
    bool hasContent = !m_movedAttributes.empty();
    for (std::size_t i = 0; i < plan.elements.size(); ++i) {
        const TablePlan::Column &column = plan.elements[i];
        m_elementPresent[i] = m_elementTexts[i].take(object, *column.column);
        hasContent = hasContent || m_elementPresent[i];
    }
    std::vector<Child> children;
    for (const TablePlan::Children &group : plan.children) {
        for (const VUKDDataObjectPtr &child : object.objectsForNavigation(group.navigation->name())) {
            if (child)
                children.push_back({child, group.plan});
        }
    }
    const bool empty = !hasContent && children.empty();
    m_output.append(empty ? "/>" : ">");
    // libxml2 reads no start tag longer than its lookup limit (without the
    // huge-document option, which the reader keeps off): such a record, whose
    // attributes hold some ten megabytes of text, would make the whole
    // document unreadable, so the write fails instead.
    m_unreadableTag = m_unreadableTag || m_output.position() - tagStart > XML_MAX_LOOKUP_LIMIT;
    m_output.append("\n");
    if (empty)
        return false;

    for (const auto &[column, moved] : m_movedAttributes)
        writeColumnElement(column->name, moved, depth + 1);
    for (std::size_t i = 0; i < plan.elements.size(); ++i) {
        if (m_elementPresent[i])
            writeColumnElement(plan.elements[i].name, m_elementTexts[i], depth + 1);
    }
    m_open.push_back({&object, &plan, std::move(children)});
    return true;
}

void WriteSession::writeColumnElement(std::string_view columnName, const ColumnText &text, int depth)
{
    m_output.indent(depth);
    m_output.append("<");
    m_output.append(columnName);
    if (text.isEmpty()) {
        m_output.append("/>\n");
        return;
    }
    m_output.append(">");
    text.writeTo(m_output, TextContext::Content);
    m_output.append("</");
    m_output.append(columnName);
    m_output.append(">\n");
}

bool WriteSession::isOpen(const VUKDDataObject *object) const
{
    return std::any_of(
        m_open.cbegin(), m_open.cend(), [object](const OpenElement &open) { return open.object == object; });
}

const TablePlan *WriteSession::planFor(const VUKDTable &table)
{
    const auto found = m_plans.find(&table);
    if (found != m_plans.end())
        return found->second.get();
    auto plan = std::make_unique<TablePlan>();
    TablePlan *made = plan.get();
    m_plans.emplace(&table, std::move(plan));

    made->name = table.name().toStdString();
    m_invalidName = m_invalidName || !isXmlName(made->name);
    for (const VUKDColumn *column : table.columns()) {
        if (column->mappingType() != VUKDColumn::Attribute && column->mappingType() != VUKDColumn::Element)
            continue;
        TablePlan::Column written{column, column->name().toStdString()};
        m_invalidName = m_invalidName || !isXmlName(written.name);
        (column->mappingType() == VUKDColumn::Attribute ? made->attributes : made->elements)
            .push_back(std::move(written));
    }
    for (const VUKDNavigation *navigation : table.childNavigationProperties()) {
        const VUKDTable *childTable
            = navigation->isNested() ? m_schema.tableByName(navigation->inverseTable()) : nullptr;
        if (!childTable)
            continue;
        if (const TablePlan *childPlan = planFor(*childTable))
            made->children.push_back({navigation, childPlan});
    }
    return m_invalidName ? nullptr : made;
}

} // namespace

VUKDDocumentWriter::VUKDDocumentWriter(const VUKDDataContext &context) : m_context(context)
{
}

bool VUKDDocumentWriter::write(QIODevice &device)
{
    return WriteSession(m_context, device).write();
}
