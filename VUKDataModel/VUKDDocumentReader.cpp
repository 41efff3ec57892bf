#include "VUKDDocumentReader.h"

#include "VUKDColumnTypeTransform.h"
#include "VUKDDataContext.h"
#include "VUKDDataManager.h"
#include "VUKSafeXmlParser.h"
#include "internal/VUKDStoreAccess.h"

#include <QHash>
#include <QIODevice>

#include <libxml/dict.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kChunkSize = 256 * 1024;
// Records may nest as deep as a file makes them: the reader walks them
// without recursion, holding a few words per open level. The bound only keeps
// a hostile file's stack of open elements in proportion.
constexpr int kMaximumDepth = 100'000;

// A name as libxml2 hands it out within one parse (interned, so the pointers
// identify it), looked up once per scope (a table, or the schema).
struct NameKey {
    const void *scope;
    const xmlChar *prefix;
    const xmlChar *local;
    bool operator==(const NameKey &other) const = default;
};

std::size_t qHash(const NameKey &key, std::size_t seed = 0) noexcept
{
    return qHashMulti(seed, quintptr(key.scope), quintptr(key.prefix), quintptr(key.local));
}

// The column of `table` whose mapping name is `key`, or null.
const VUKDColumn *columnMapping(const VUKDTable &table, const QString &key)
{
    const int slot = table.layout()->slotOf(key);
    if (slot < 0)
        return nullptr;
    const QList<VUKDColumn *> &columns = table.columnsAtSlot(slot);
    return columns.isEmpty() ? nullptr : columns.constFirst();
}

class ReadSession {
public:
    ReadSession(VUKDDataContext &context, const QString &requiredRootName)
        : m_context(context), m_schema(*context.schema()), m_requiredRootName(requiredRootName)
    {
    }

    bool parse(QIODevice &device);
    void commit();
    void rollback();

private:
    struct OpenRecord {
        VUKDDataObjectPtr object;
        const VUKDTable *table;
    };
    // How a child of one table takes its parent's key: the last navigation
    // (by name) of the child's table to the parent's table, and the columns
    // its mappings name, when they are columns.
    struct KeyCopy {
        const VUKDNavigation *navigation = nullptr;
        const VUKDColumn *parentColumn = nullptr;
        const VUKDColumn *childColumn = nullptr;
    };
    // The manager of a table, and the table name its records answered last.
    struct TableManager {
        VUKDDataManager *manager = nullptr;
        QString recordTableName;
        VUKDDataManager *recordManager = nullptr;
    };
    // A column element being read: its text is everything from `start` of the
    // text buffer on when it ends.
    struct ColumnText {
        int depth;
        std::size_t start;
        VUKDDataObjectPtr object;
        const VUKDColumn *column;
    };

    static ReadSession &from(void *parser) { return *static_cast<ReadSession *>(VUKSafeXmlParser::state(parser)); }
    static void startElement(void *parser, const xmlChar *local, const xmlChar *prefix, const xmlChar *, int,
        const xmlChar **, int attributeCount, int, const xmlChar **attributes)
    {
        ReadSession &session = from(parser);
        if (session.m_depth == 0 && !session.m_requiredRootName.isEmpty()
            && qualifiedName(prefix, local) != session.m_requiredRootName) {
            VUKSafeXmlParser::stop(parser); // a document of another kind
            return;
        }
        session.elementStarted(local, prefix, attributeCount, attributes);
    }
    static void endElement(void *parser, const xmlChar *, const xmlChar *, const xmlChar *)
    {
        from(parser).elementEnded();
    }
    static void characters(void *parser, const xmlChar *text, int length)
    {
        ReadSession &session = from(parser);
        if (!session.m_columnTexts.empty())
            session.m_text.append(reinterpret_cast<const char *>(text), std::size_t(length));
    }

    void elementStarted(const xmlChar *local, const xmlChar *prefix, int attributeCount, const xmlChar **attributes);
    void elementEnded();
    void setAttributes(VUKDDataObject &object, const VUKDTable &table, int count, const xmlChar **attributes);
    void closeRecords(int nextDepth);
    void copyParentKey(VUKDDataObject &child, const VUKDTable &childTable, const OpenRecord &parent);
    // Keeps a manager's counters as they were before this read first touched them.
    void saveCounters(VUKDDataManager &manager);

    const VUKDTable *tableNamed(const xmlChar *prefix, const xmlChar *local);
    const VUKDColumn *columnNamed(const VUKDTable &table, const xmlChar *prefix, const xmlChar *local);
    bool isInterned(const xmlChar *prefix, const xmlChar *local) const;
    static QString qualifiedName(const xmlChar *prefix, const xmlChar *local);
    TableManager &managerOf(const VUKDTable &table);
    // The manager of the table a record names (usually the one it was made for).
    VUKDDataManager *managerOfRecord(const VUKDDataObject &object, const VUKDTable &table);
    const KeyCopy &keyCopy(const VUKDTable &child, const VUKDTable &parent);

    VUKDDataContext &m_context;
    const VUKDSchema &m_schema;
    const VUKSafeXmlParser *m_parser = nullptr;
    QString m_requiredRootName;

    int m_depth = 0; // of the element being read; the root is at 1
    int m_recordDepth = 0; // of the open record's element, lowered by one per close
    int m_skippedDepth = 0; // inside a skipped element of this depth when not 0
    std::vector<OpenRecord> m_open;
    std::vector<ColumnText> m_columnTexts;
    std::string m_text;
    std::vector<std::pair<VUKDDataManager *, VUKDDataObjectPtr>> m_closed;
    QHash<VUKDDataManager *, std::vector<qint64>> m_savedCounters;

    QHash<NameKey, const VUKDTable *> m_tables;
    QHash<NameKey, const VUKDColumn *> m_columns;
    QHash<const VUKDTable *, TableManager> m_managers;
    QHash<std::pair<const VUKDTable *, const VUKDTable *>, KeyCopy> m_keyCopies;
};

bool ReadSession::parse(QIODevice &device)
{
    xmlSAXHandler callbacks{};
    callbacks.startElementNs = startElement;
    callbacks.endElementNs = endElement;
    callbacks.characters = characters;
    callbacks.cdataBlock = characters;
    callbacks.ignorableWhitespace = characters;
    VUKSafeXmlParser::Options options;
    options.maximumDepth = kMaximumDepth;
    VUKSafeXmlParser parser(callbacks, this, options);
    m_parser = &parser;

    std::vector<char> chunk(static_cast<std::size_t>(kChunkSize));
    bool readable = true;
    for (;;) {
        const qint64 length = device.read(chunk.data(), kChunkSize);
        if (length < 0) {
            readable = false;
            break;
        }
        if (!parser.parse(chunk.data(), std::size_t(length), length == 0) || length == 0)
            break;
    }
    m_parser = nullptr;
    const bool parsed = readable && parser.failure() == VUKSafeXmlParser::Failure::None;
    if (parsed)
        closeRecords(0);
    return parsed;
}

void ReadSession::commit()
{
    for (const auto &[manager, object] : m_closed)
        manager->addObject(object);
}

void ReadSession::rollback()
{
    for (auto it = m_savedCounters.cbegin(); it != m_savedCounters.cend(); ++it)
        VUKDStoreAccess::restoreCounters(*it.key(), it.value());
}

void ReadSession::elementStarted(
    const xmlChar *local, const xmlChar *prefix, int attributeCount, const xmlChar **attributes)
{
    ++m_depth;
    if (m_skippedDepth != 0 || m_depth == 1)
        return; // inside a skipped element, or the root, which is not examined
    closeRecords(m_depth);

    if (!m_open.empty()) {
        if (const VUKDColumn *column = columnNamed(*m_open.back().table, prefix, local)) {
            m_columnTexts.push_back({m_depth, m_text.size(), m_open.back().object, column});
            return;
        }
    }
    if (const VUKDTable *table = tableNamed(prefix, local)) {
        if (VUKDDataManager *manager = managerOf(*table).manager) {
            saveCounters(*manager);
            if (VUKDDataObjectPtr object = manager->createObject()) {
                setAttributes(*object, *table, attributeCount, attributes);
                m_open.push_back({std::move(object), table});
                m_recordDepth = m_depth;
                return;
            }
        }
    }
    m_skippedDepth = m_depth;
}

void ReadSession::elementEnded()
{
    if (m_skippedDepth == m_depth)
        m_skippedDepth = 0;
    if (!m_columnTexts.empty() && m_columnTexts.back().depth == m_depth) {
        const ColumnText read = std::move(m_columnTexts.back());
        m_columnTexts.pop_back();
        const std::string_view text(m_text.data() + read.start, m_text.size() - read.start);
        VUKDStoreAccess::setValue(
            *read.object, *read.column, VUKDColumnTypeTransform::valueWithUtf8(text, read.column->type()));
        if (m_columnTexts.empty())
            m_text.clear();
    }
    --m_depth;
}

void ReadSession::setAttributes(VUKDDataObject &object, const VUKDTable &table, int count, const xmlChar **attributes)
{
    // Five pointers per attribute: local name, prefix, namespace, value, value end.
    for (int i = 0; i < count; ++i) {
        const xmlChar **attribute = attributes + 5 * i;
        const VUKDColumn *column = columnNamed(table, attribute[1], attribute[0]);
        if (!column)
            continue;
        const auto *value = reinterpret_cast<const char *>(attribute[3]);
        std::string_view text(value, std::size_t(attribute[4] - attribute[3]));
        std::string decoded;
        if (text.find('&') != std::string_view::npos)
            text = decoded = VUKSafeXmlParser::attributeValue(text);
        VUKDStoreAccess::setValue(object, *column, VUKDColumnTypeTransform::valueWithUtf8(text, column->type()));
    }
}

void ReadSession::closeRecords(int nextDepth)
{
    while (!m_open.empty() && nextDepth <= m_recordDepth) {
        OpenRecord child = std::move(m_open.back());
        m_open.pop_back();
        if (!m_open.empty())
            copyParentKey(*child.object, *child.table, m_open.back());
        if (VUKDDataManager *manager = managerOfRecord(*child.object, *child.table)) {
            saveCounters(*manager);
            // Records made later in this read must not take this one's numbers.
            VUKDStoreAccess::raiseCounters(*manager, *child.object);
            m_closed.emplace_back(manager, std::move(child.object));
        }
        --m_recordDepth;
    }
}

void ReadSession::copyParentKey(VUKDDataObject &child, const VUKDTable &childTable, const OpenRecord &parent)
{
    const KeyCopy &copy = keyCopy(childTable, *parent.table);
    if (copy.parentColumn && copy.childColumn) {
        VUKDStoreAccess::setValue(child, *copy.childColumn, VUKDStoreAccess::value(*parent.object, *copy.parentColumn));
        return;
    }
    const VUKDNavigation *navigation = copy.navigation;
    if (!navigation || navigation->keyColumnMapping().isEmpty() || navigation->inverseKeyColumnMapping().isEmpty())
        return;
    child.setValue(parent.object->valueForKey(navigation->inverseKeyColumnMapping()), navigation->keyColumnMapping());
}

void ReadSession::saveCounters(VUKDDataManager &manager)
{
    if (!m_savedCounters.contains(&manager))
        m_savedCounters.insert(&manager, VUKDStoreAccess::counters(manager));
}

const VUKDTable *ReadSession::tableNamed(const xmlChar *prefix, const xmlChar *local)
{
    if (!isInterned(prefix, local))
        return m_schema.tableByName(qualifiedName(prefix, local));
    const NameKey key{nullptr, prefix, local};
    const auto found = m_tables.constFind(key);
    if (found != m_tables.cend())
        return found.value();
    return m_tables.insert(key, m_schema.tableByName(qualifiedName(prefix, local))).value();
}

const VUKDColumn *ReadSession::columnNamed(const VUKDTable &table, const xmlChar *prefix, const xmlChar *local)
{
    if (!isInterned(prefix, local))
        return table.columnByName(qualifiedName(prefix, local));
    const NameKey key{&table, prefix, local};
    const auto found = m_columns.constFind(key);
    if (found != m_columns.cend())
        return found.value();
    return m_columns.insert(key, table.columnByName(qualifiedName(prefix, local))).value();
}

bool ReadSession::isInterned(const xmlChar *prefix, const xmlChar *local) const
{
    // libxml2 interns names in the parser's dictionary; a pointer is only a
    // safe cache key when it comes from there.
    xmlDictPtr dictionary = m_parser && m_parser->context() ? m_parser->context()->dict : nullptr;
    return dictionary && xmlDictOwns(dictionary, local) == 1 && (!prefix || xmlDictOwns(dictionary, prefix) == 1);
}

QString ReadSession::qualifiedName(const xmlChar *prefix, const xmlChar *local)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(local));
    if (!prefix)
        return name;
    return QString::fromUtf8(reinterpret_cast<const char *>(prefix)) + QLatin1Char(':') + name;
}

ReadSession::TableManager &ReadSession::managerOf(const VUKDTable &table)
{
    const auto found = m_managers.find(&table);
    if (found != m_managers.end())
        return found.value();
    TableManager made;
    made.manager = m_context.managerForTable(table.name());
    return m_managers.insert(&table, made).value();
}

VUKDDataManager *ReadSession::managerOfRecord(const VUKDDataObject &object, const VUKDTable &table)
{
    TableManager &cached = managerOf(table);
    const QString tableName = object.tableName();
    if (tableName != cached.recordTableName || !cached.recordManager) {
        cached.recordTableName = tableName;
        cached.recordManager = m_context.managerForTable(tableName);
    }
    return cached.recordManager;
}

const ReadSession::KeyCopy &ReadSession::keyCopy(const VUKDTable &child, const VUKDTable &parent)
{
    const std::pair key(&child, &parent);
    const auto found = m_keyCopies.constFind(key);
    if (found != m_keyCopies.cend())
        return found.value();
    KeyCopy copy;
    for (const VUKDNavigation *navigation : child.navigationProperties()) {
        if (navigation->inverseTable() == parent.name())
            copy.navigation = navigation;
    }
    if (copy.navigation) {
        copy.childColumn = columnMapping(child, copy.navigation->keyColumnMapping());
        copy.parentColumn = columnMapping(parent, copy.navigation->inverseKeyColumnMapping());
    }
    return m_keyCopies.insert(key, copy).value();
}

} // namespace

VUKDDocumentReader::VUKDDocumentReader(VUKDDataContext &context, const QString &requiredRootName)
    : m_context(context), m_requiredRootName(requiredRootName)
{
}

bool VUKDDocumentReader::read(QIODevice &device)
{
    ReadSession session(m_context, m_requiredRootName);
    if (!session.parse(device)) {
        session.rollback();
        return false;
    }
    session.commit();
    return true;
}
