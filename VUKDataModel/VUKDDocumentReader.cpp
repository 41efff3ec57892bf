#include "VUKDDocumentReader.h"

#include "VUKDColumnTypeTransform.h"
#include "VUKDDataContext.h"
#include "VUKDDataManager.h"
#include "VUKSafeXmlParser.h"
#include "internal/VUKDRecordArena.h"
#include "internal/VUKDStoreAccess.h"
#include "internal/VUKDValueKey.h"

#include <QHash>
#include <QIODevice>

#include <libxml/dict.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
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
// The names remembered per table (and for the schema's tables): far more than
// a schema has, few enough that a file of made-up names costs little.
constexpr std::size_t kRememberedNames = 256;
// Texts of a column shared between records: short ones, and so many per column.
constexpr std::size_t kSharedTextLength = 64;
constexpr std::size_t kSharedTextsPerColumn = 256;

// The column of `table` whose mapping name is `key`, or null.
const VUKDColumn *columnMapping(const VUKDTable &table, const QString &key)
{
    const int slot = table.layout()->slotOf(key);
    if (slot < 0)
        return nullptr;
    const QList<VUKDColumn *> &columns = table.columnsAtSlot(slot);
    return columns.isEmpty() ? nullptr : columns.constFirst();
}

// Texts that come back record after record in one column (codes, states,
// the same few names) are made once and shared by every record holding them,
// instead of one copy each. They are found again by a hash of their bytes in
// a small open-addressed table, at most half full.
class SharedTexts {
public:
    QString text(std::string_view utf8)
    {
        if (utf8.size() > kSharedTextLength)
            return make(utf8);
        if (m_slots.empty())
            m_slots.resize(kSlots);
        const quint64 hash = hashOf(utf8);
        std::size_t at = std::size_t(hash >> 32) & (kSlots - 1);
        for (; m_slots[at].used; at = (at + 1) & (kSlots - 1)) {
            const Slot &slot = m_slots[at];
            if (slot.hash == hash && std::string_view(slot.utf8) == utf8)
                return slot.text;
        }
        QString made = make(utf8);
        if (m_count < kSharedTextsPerColumn) {
            m_slots[at] = {hash, std::string(utf8), made, true};
            ++m_count;
        }
        return made;
    }

private:
    static constexpr std::size_t kSlots = 2 * kSharedTextsPerColumn;
    static_assert((kSlots & (kSlots - 1)) == 0);

    static QString make(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
    // Eight bytes at a time: the texts are short.
    static quint64 hashOf(std::string_view utf8)
    {
        constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15ull;
        quint64 hash = quint64(utf8.size()) * kMultiplier;
        std::size_t at = 0;
        for (; at + sizeof(quint64) <= utf8.size(); at += sizeof(quint64)) {
            quint64 word;
            std::memcpy(&word, utf8.data() + at, sizeof(word));
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 29;
        }
        quint64 tail = 0;
        if (at < utf8.size())
            std::memcpy(&tail, utf8.data() + at, utf8.size() - at);
        hash = (hash ^ tail) * kMultiplier;
        return hash ^ (hash >> 32);
    }

    struct Slot {
        quint64 hash = 0;
        std::string utf8;
        QString text;
        bool used = false;
    };
    std::vector<Slot> m_slots; // kSlots once a text was asked for
    std::size_t m_count = 0;
};

// The last date text read and what it stands for: the dates of a file come
// back record after record (the moment of one save), and reading one takes
// longer than comparing its text.
class LastDate {
public:
    template<class Read> std::optional<QDateTime> date(std::string_view utf8, Read &&read)
    {
        if (m_known && std::string_view(m_utf8, m_length) == utf8)
            return m_date;
        std::optional<QDateTime> date = read(utf8);
        m_known = utf8.size() <= sizeof(m_utf8);
        if (m_known) {
            if (!utf8.empty())
                std::memcpy(m_utf8, utf8.data(), utf8.size());
            m_length = utf8.size();
            m_date = date;
        }
        return date;
    }

private:
    bool m_known = false;
    char m_utf8[32];
    std::size_t m_length = 0;
    std::optional<QDateTime> m_date;
};

// What libxml2's interned names stand for. libxml2 interns every name in its
// parser's dictionary for the whole parse, so a name's pointers identify it:
// the names met are remembered by their pointers in a small open-addressed
// table, found again in a probe or two whatever order they come in. Only
// interned names are remembered.
template<class Meaning> class InternedNames {
public:
    const Meaning *find(const xmlChar *prefix, const xmlChar *local) const
    {
        if (m_names.empty())
            return nullptr;
        for (std::size_t at = slotOf(prefix, local);; at = (at + 1) & (kSlots - 1)) {
            const Name &name = m_names[at];
            if (name.local == local && name.prefix == prefix)
                return &name.meaning;
            if (!name.local)
                return nullptr;
        }
    }
    void remember(const xmlChar *prefix, const xmlChar *local, Meaning meaning)
    {
        if (m_count >= kRememberedNames)
            return;
        if (m_names.empty())
            m_names.resize(kSlots);
        std::size_t at = slotOf(prefix, local);
        while (m_names[at].local) {
            if (m_names[at].local == local && m_names[at].prefix == prefix)
                return;
            at = (at + 1) & (kSlots - 1);
        }
        m_names[at] = {prefix, local, meaning};
        ++m_count;
    }

private:
    // At most half full, so that a search for a name never met ends soon.
    static constexpr std::size_t kSlots = 2 * kRememberedNames;
    static_assert((kSlots & (kSlots - 1)) == 0);

    static std::size_t slotOf(const xmlChar *prefix, const xmlChar *local)
    {
        const auto mixed = (quint64(quintptr(local)) ^ (quint64(quintptr(prefix)) << 1)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(mixed >> 40) & (kSlots - 1);
    }

    struct Name {
        const xmlChar *prefix = nullptr;
        const xmlChar *local = nullptr; // null in a free slot
        Meaning meaning{};
    };
    std::vector<Name> m_names;
    std::size_t m_count = 0;
};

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
    // The records of one manager, in the order they closed, with their keys,
    // added to it once the whole document has been read.
    struct Closed {
        VUKDDataManager *manager = nullptr;
        std::deque<VUKDStoreAccess::Prepared> records;
        qsizetype count = 0; // of `records`, kept apart: a deque's size takes a sum
    };
    // How a child of one table takes its parent's key: the last navigation
    // (by name) of the child's table to the parent's table, and the columns
    // its mappings name, when they are columns.
    struct KeyCopy {
        const VUKDNavigation *navigation = nullptr;
        const VUKDColumn *parentColumn = nullptr;
        const VUKDColumn *childColumn = nullptr;
    };
    // What the read keeps about one table of the schema.
    struct TableState {
        const VUKDTable *table = nullptr;
        VUKDDataManager *manager = nullptr; // makes the table's records
        bool managerCountersSaved = false;
        InternedNames<const VUKDColumn *> columns;
        std::vector<SharedTexts> texts; // by column index
        // The manager of the table its records named last, and where the
        // records closed for it wait.
        QString recordTableName;
        VUKDDataManager *recordManager = nullptr;
        Closed *recordClosed = nullptr;
        // How a record takes its parent's key, for the parent's table met last.
        const TableState *keyCopyParent = nullptr;
        KeyCopy keyCopy;
    };
    struct OpenRecord {
        VUKDDataObjectPtr object;
        TableState *state;
    };
    // A column element being read: its text is everything from `start` of the
    // text buffer on when it ends.
    struct ColumnText {
        int depth;
        std::size_t start;
        VUKDDataObjectPtr object;
        TableState *state;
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
    void setAttributes(VUKDDataObject &object, TableState &state, int count, const xmlChar **attributes);
    // Sets a column to the value its text stands for in the column's type.
    void setText(VUKDDataObject &object, TableState &state, const VUKDColumn &column, std::string_view text);
    void closeRecords(int nextDepth);
    void copyParentKey(VUKDDataObject &child, TableState &childState, const OpenRecord &parent);
    // Keeps a manager's counters as they were before this read first touched them.
    void saveCounters(VUKDDataManager &manager);

    TableState *tableNamed(const xmlChar *prefix, const xmlChar *local)
    {
        if (TableState *const *known = m_tableNames.find(prefix, local))
            return *known;
        return learnTable(prefix, local);
    }
    const VUKDColumn *columnNamed(TableState &state, const xmlChar *prefix, const xmlChar *local)
    {
        if (const VUKDColumn *const *known = state.columns.find(prefix, local))
            return *known;
        return learnColumn(state, prefix, local);
    }
    // What a name met for the first time stands for (remembered when interned).
    [[gnu::noinline]] TableState *learnTable(const xmlChar *prefix, const xmlChar *local);
    [[gnu::noinline]] const VUKDColumn *learnColumn(TableState &state, const xmlChar *prefix, const xmlChar *local);
    bool isInterned(const xmlChar *prefix, const xmlChar *local) const;
    static QString qualifiedName(const xmlChar *prefix, const xmlChar *local);
    TableState &stateOf(const VUKDTable &table);
    // Where the records of a table wait for the manager of the table they
    // name (usually the one they were made for); null when it has none.
    Closed *closedOf(const VUKDDataObject &object, TableState &state);
    KeyCopy keyCopy(const VUKDTable &child, const VUKDTable &parent) const;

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
    std::string m_decoded; // an attribute value with its "&" restored
    LastDate m_lastDate;
    std::deque<Closed> m_closed;
    QHash<VUKDDataManager *, std::vector<qint64>> m_savedCounters;

    std::deque<TableState> m_states;
    QHash<const VUKDTable *, TableState *> m_statesByTable;
    InternedNames<TableState *> m_tableNames;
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
    // Each manager's records in the order they closed; managers do not
    // depend on one another's additions.
    for (Closed &closed : m_closed)
        VUKDStoreAccess::addPrepared(*closed.manager, closed.records);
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
        TableState &open = *m_open.back().state;
        if (const VUKDColumn *column = columnNamed(open, prefix, local)) {
            m_columnTexts.push_back({m_depth, m_text.size(), m_open.back().object, &open, column});
            return;
        }
    }
    if (TableState *state = tableNamed(prefix, local)) {
        if (VUKDDataManager *manager = state->manager) {
            if (!state->managerCountersSaved) {
                saveCounters(*manager);
                state->managerCountersSaved = true;
            }
            if (VUKDDataObjectPtr object = manager->createObject()) {
                setAttributes(*object, *state, attributeCount, attributes);
                m_open.push_back({std::move(object), state});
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
        setText(*read.object, *read.state, *read.column, text);
        if (m_columnTexts.empty())
            m_text.clear();
    }
    --m_depth;
}

void ReadSession::setAttributes(VUKDDataObject &object, TableState &state, int count, const xmlChar **attributes)
{
    // Five pointers per attribute: local name, prefix, namespace, value, value end.
    for (int i = 0; i < count; ++i) {
        const xmlChar **attribute = attributes + 5 * i;
        const VUKDColumn *column = columnNamed(state, attribute[1], attribute[0]);
        if (!column)
            continue;
        const auto *value = reinterpret_cast<const char *>(attribute[3]);
        std::string_view text(value, std::size_t(attribute[4] - attribute[3]));
        // Most attributes are numbers: set here, without a call. A number is
        // read from its text as it stands: the text only differs from the
        // decoded one from its first "&" on, where reading a number stops
        // either way.
        if (column->type() == VUKDColumn::Int) {
            VUKDStoreAccess::setInteger(object, *column, VUKDColumnTypeTransform::integerWithUtf8(text));
            continue;
        }
        if (text.find('&') != std::string_view::npos) {
            VUKSafeXmlParser::attributeValue(text, m_decoded);
            text = m_decoded;
        }
        setText(object, state, *column, text);
    }
}

void ReadSession::setText(VUKDDataObject &object, TableState &state, const VUKDColumn &column, std::string_view text)
{
    namespace Transform = VUKDColumnTypeTransform;
    switch (column.type()) {
    case VUKDColumn::Int: VUKDStoreAccess::setInteger(object, column, Transform::integerWithUtf8(text)); return;
    case VUKDColumn::Boolean:
        if (const std::optional<bool> value = Transform::booleanWithUtf8(text))
            VUKDStoreAccess::setBoolean(object, column, *value);
        else
            VUKDStoreAccess::setNone(object, column);
        return;
    case VUKDColumn::String:
        // The column is one of the state's table (columnNamed found it there).
        VUKDStoreAccess::setText(object, column, state.texts[std::size_t(column.index())].text(text));
        return;
    case VUKDColumn::DateTime:
        if (std::optional<QDateTime> value = m_lastDate.date(text, Transform::dateWithUtf8))
            VUKDStoreAccess::setDate(object, column, std::move(*value));
        else
            VUKDStoreAccess::setNone(object, column);
        return;
    default: VUKDStoreAccess::setNone(object, column); return;
    }
}

void ReadSession::closeRecords(int nextDepth)
{
    while (!m_open.empty() && nextDepth <= m_recordDepth) {
        OpenRecord child = std::move(m_open.back());
        m_open.pop_back();
        if (!m_open.empty())
            copyParentKey(*child.object, *child.state, m_open.back());
        if (Closed *closed = closedOf(*child.object, *child.state)) {
            const std::size_t key = VUKDStoreAccess::prepareToAdd(*closed->manager, *child.object, closed->count++);
            closed->records.push_back({std::move(child.object), key});
        }
        --m_recordDepth;
    }
}

void ReadSession::copyParentKey(VUKDDataObject &child, TableState &childState, const OpenRecord &parent)
{
    if (childState.keyCopyParent != parent.state) {
        childState.keyCopy = keyCopy(*childState.table, *parent.state->table);
        childState.keyCopyParent = parent.state;
    }
    const KeyCopy &copy = childState.keyCopy;
    if (copy.parentColumn && copy.childColumn) {
        VUKDStoreAccess::copyValue(child, *copy.childColumn, *parent.object, *copy.parentColumn);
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

ReadSession::TableState *ReadSession::learnTable(const xmlChar *prefix, const xmlChar *local)
{
    const VUKDTable *table = m_schema.tableByName(qualifiedName(prefix, local));
    TableState *state = table ? &stateOf(*table) : nullptr;
    if (isInterned(prefix, local))
        m_tableNames.remember(prefix, local, state);
    return state;
}

const VUKDColumn *ReadSession::learnColumn(TableState &state, const xmlChar *prefix, const xmlChar *local)
{
    const VUKDColumn *column = state.table->columnByName(qualifiedName(prefix, local));
    if (isInterned(prefix, local))
        state.columns.remember(prefix, local, column);
    return column;
}

bool ReadSession::isInterned(const xmlChar *prefix, const xmlChar *local) const
{
    // libxml2 interns names in the parser's dictionary; a pointer is only a
    // safe key when it comes from there.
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

ReadSession::TableState &ReadSession::stateOf(const VUKDTable &table)
{
    if (TableState *known = m_statesByTable.value(&table))
        return *known;
    TableState &state = m_states.emplace_back();
    state.table = &table;
    state.manager = m_context.managerForTable(table.name());
    state.texts.resize(std::size_t(table.columns().size()));
    m_statesByTable.insert(&table, &state);
    return state;
}

ReadSession::Closed *ReadSession::closedOf(const VUKDDataObject &object, TableState &state)
{
    const QString tableName = object.tableName();
    // A record class answers one shared text for its table's name: the same
    // text is the same name, without comparing it.
    const bool sameText = tableName.constData() == state.recordTableName.constData()
        && tableName.size() == state.recordTableName.size();
    if ((!sameText && tableName != state.recordTableName) || !state.recordClosed) {
        state.recordTableName = tableName;
        state.recordManager = m_context.managerForTable(tableName);
        state.recordClosed = nullptr;
        if (state.recordManager) {
            saveCounters(*state.recordManager);
            const auto found = std::find_if(m_closed.begin(), m_closed.end(),
                [&state](const Closed &closed) { return closed.manager == state.recordManager; });
            state.recordClosed
                = found != m_closed.end() ? &*found : &m_closed.emplace_back(Closed{state.recordManager, {}, 0});
        }
    }
    return state.recordClosed;
}

ReadSession::KeyCopy ReadSession::keyCopy(const VUKDTable &child, const VUKDTable &parent) const
{
    KeyCopy copy;
    for (const VUKDNavigation *navigation : child.navigationProperties()) {
        if (navigation->inverseTable() == parent.name())
            copy.navigation = navigation;
    }
    if (copy.navigation) {
        copy.childColumn = columnMapping(child, copy.navigation->keyColumnMapping());
        copy.parentColumn = columnMapping(parent, copy.navigation->inverseKeyColumnMapping());
    }
    return copy;
}

} // namespace

VUKDDocumentReader::VUKDDocumentReader(VUKDDataContext &context, const QString &requiredRootName)
    : m_context(context), m_requiredRootName(requiredRootName)
{
}

bool VUKDDocumentReader::read(QIODevice &device)
{
    // The file's records, made one after the other, share slabs.
    const VUKDRecordArena arena;
    ReadSession session(m_context, m_requiredRootName);
    if (!session.parse(device)) {
        session.rollback();
        return false;
    }
    session.commit();
    return true;
}
