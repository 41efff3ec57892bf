#include "VUKPropertyList.h"

#include "VUKRegularFile.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

const QString VUKPropertyList::ErrorDomain = QStringLiteral("VUKPropertyListErrorDomain");

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceDateOffset = 978307200;

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
    void operator()(char *p) const { free(p); }
};
using CString = std::unique_ptr<char, MallocDeleter>;

VUKError makeError(int code, const QString &description)
{
    return VUKError::withDescription(VUKPropertyList::ErrorDomain, code, description);
}

std::optional<QVariant> toVariant(plist_t node, int depth)
{
    if (depth > VUKPropertyList::MaximumDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Negative integers are stored as their 64-bit two's complement.
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        // Read by its length: libplist asserts (and so aborts the process)
        // when a string it parsed holds a NUL and is then asked for as a C
        // string. Such a string is refused.
        uint64_t length = 0;
        const char *raw = plist_get_string_ptr(node, &length);
        if (!raw)
            return QVariant(QString());
        if (length > uint64_t(std::numeric_limits<qsizetype>::max()) || std::memchr(raw, 0, std::size_t(length)))
            return std::nullopt;
        return QVariant(QString::fromUtf8(raw, qsizetype(length)));
    }
    case PLIST_KEY: {
        char *raw = nullptr;
        plist_get_key_val(node, &raw);
        CString text(raw);
        return QVariant(QString::fromUtf8(raw ? raw : ""));
    }
    case PLIST_DATA: {
        char *raw = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &raw, &length);
        CString bytes(raw);
        if (length > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return QVariant(QByteArray(raw ? raw : "", static_cast<qsizetype>(raw ? length : 0)));
    }
    case PLIST_DATE: {
        // libplist keeps a date as seconds in a double and hands it out cast
        // to 32-bit seconds (truncated toward zero) and the fraction's
        // magnitude in microseconds. A date beyond that range, or not a
        // number, comes out as the cast's limit or a fraction out of range:
        // it is refused. A date before the reference date takes its fraction
        // away (within its last second the sign is lost: read as after).
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        if (seconds == std::numeric_limits<int32_t>::min() || seconds == std::numeric_limits<int32_t>::max()
            || microseconds < 0 || microseconds > 999'999)
            return std::nullopt;
        const qint64 fraction = (qint64(microseconds) + 500) / 1000;
        const qint64 ms = (qint64(seconds) + kReferenceDateOffset) * 1000 + (seconds < 0 ? -fraction : fraction);
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = toVariant(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *rawKey = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &rawKey, &value);
            CString key(rawKey);
            if (!value)
                break;
            auto item = toVariant(value, depth + 1);
            if (!item) {
                free(it);
                return std::nullopt;
            }
            map.insert(QString::fromUtf8(rawKey ? rawKey : ""), std::move(*item));
        }
        free(it);
        return QVariant(map);
    }
    default: return std::nullopt;
    }
}

plist_t fromVariant(const QVariant &value, int depth)
{
    if (depth > VUKPropertyList::MaximumDepth)
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool: return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short: return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort: return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: return plist_new_real(value.toDouble());
    case QMetaType::QString: return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kReferenceDateOffset * 1000;
        qint64 seconds = ms / 1000;
        qint64 rest = ms % 1000;
        if (rest < 0) {
            rest += 1000;
            --seconds;
        }
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
            return nullptr;
        return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>(rest * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        PlistPtr array(plist_new_array());
        for (const QVariant &item : value.toList()) {
            plist_t node = fromVariant(item, depth + 1);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t node = fromVariant(it.value(), depth + 1);
            if (!node)
                return nullptr;
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), node);
        }
        return dict.release();
    }
    default: return nullptr;
    }
}

// libplist reads a binary property list by recursion and copies an object
// anew for every reference to it, so a few hundred bytes whose arrays nest
// deeply, or refer twice to the same array at every level, exhaust the stack
// or the memory before anything comes back. The object table is walked here
// first, without recursion, and such a list is refused: containers nesting
// deeper than MaximumDepth, or a container referred to more than once (writers
// share strings, numbers, dates and data between references, never arrays,
// sets or dictionaries).
class BinaryListWalk {
public:
    explicit BinaryListWalk(const QByteArray &data)
        : m_bytes(reinterpret_cast<const unsigned char *>(data.constData())), m_size(std::uint64_t(data.size()))
    {
    }

    // Whether libplist may be given the list: false as well for a trailer,
    // offset or reference that points outside the list.
    bool isBounded()
    {
        constexpr std::uint64_t headerSize = 8;
        constexpr std::uint64_t trailerSize = 32;
        if (m_size < headerSize + trailerSize)
            return false;
        const unsigned char *trailer = m_bytes + m_size - trailerSize;
        m_offsetSize = trailer[6];
        m_referenceSize = trailer[7];
        m_objectCount = bigEndian(trailer + 8, 8);
        const std::uint64_t topObject = bigEndian(trailer + 16, 8);
        m_tableOffset = bigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_referenceSize < 1 || m_referenceSize > 8)
            return false;
        if (m_tableOffset < headerSize || m_tableOffset > m_size - trailerSize)
            return false;
        if (m_objectCount == 0 || m_objectCount > (m_size - trailerSize - m_tableOffset) / m_offsetSize
            || topObject >= m_objectCount)
            return false;
        m_visited.assign(std::size_t(m_objectCount), false);

        std::vector<OpenContainer> path;
        if (!enter(topObject, path))
            return false;
        while (!path.empty()) {
            OpenContainer &open = path.back();
            if (open.next == open.end) {
                path.pop_back();
                continue;
            }
            const std::uint64_t child = bigEndian(m_bytes + open.next, m_referenceSize);
            open.next += m_referenceSize;
            if (!enter(child, path))
                return false;
        }
        return true;
    }

private:
    // The references of a container still to visit: positions in the list.
    struct OpenContainer {
        std::uint64_t next;
        std::uint64_t end;
    };
    enum class Kind { Leaf, Container, Malformed };

    static std::uint64_t bigEndian(const unsigned char *bytes, unsigned width)
    {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | bytes[i];
        return value;
    }

    // Puts a container on the path; false when the list must be refused.
    bool enter(std::uint64_t object, std::vector<OpenContainer> &path)
    {
        if (object >= m_objectCount)
            return false;
        const std::uint64_t offset = bigEndian(m_bytes + m_tableOffset + object * m_offsetSize, m_offsetSize);
        if (offset < 8 || offset >= m_tableOffset)
            return false;
        OpenContainer references{};
        switch (kindAt(offset, references)) {
        case Kind::Leaf: {
            // Shared leaves are checked once.
            if (m_visited[std::size_t(object)])
                return true;
            m_visited[std::size_t(object)] = true;
            return stringIsReadable(offset);
        }
        case Kind::Malformed: return false;
        case Kind::Container: break;
        }
        if (m_visited[std::size_t(object)] || path.size() > std::size_t(VUKPropertyList::MaximumDepth))
            return false;
        m_visited[std::size_t(object)] = true;
        path.push_back(references);
        return true;
    }

    // The count of entries (or bytes, or characters) of the object at
    // `offset`, and where they start; false when it points outside the list.
    bool countAt(std::uint64_t offset, std::uint64_t &count, std::uint64_t &at) const
    {
        count = m_bytes[offset] & 0x0Fu;
        at = offset + 1;
        if (count != 0x0F)
            return true;
        // The count follows as an integer object of 1, 2, 4 or 8 bytes.
        if (at >= m_tableOffset || (m_bytes[at] & 0xF0u) != 0x10 || (m_bytes[at] & 0x0Fu) > 3)
            return false;
        const unsigned width = 1u << (m_bytes[at] & 0x0Fu);
        ++at;
        if (width > m_tableOffset - at)
            return false;
        count = bigEndian(m_bytes + at, width);
        at += width;
        return true;
    }

    // Whether the object at `offset`, if it is a string, lies inside the list
    // and holds no NUL: libplist aborts the process on a string holding one.
    bool stringIsReadable(std::uint64_t offset) const
    {
        const unsigned type = m_bytes[offset] >> 4;
        if (type != 0x5 && type != 0x6) // ASCII, UTF-16
            return true;
        std::uint64_t count = 0;
        std::uint64_t at = 0;
        if (!countAt(offset, count, at))
            return false;
        const std::uint64_t unitSize = type == 0x6 ? 2 : 1;
        if (count > (m_tableOffset - at) / unitSize)
            return false;
        for (std::uint64_t unit = at; unit < at + count * unitSize; unit += unitSize) {
            if (m_bytes[unit] == 0 && (unitSize == 1 || m_bytes[unit + 1] == 0))
                return false;
        }
        return true;
    }

    // What the object at `offset` is; for a container also where its references lie.
    Kind kindAt(std::uint64_t offset, OpenContainer &references) const
    {
        const unsigned type = m_bytes[offset] >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) // array, set, dictionary
            return Kind::Leaf;
        std::uint64_t count = 0;
        std::uint64_t at = 0;
        if (!countAt(offset, count, at))
            return Kind::Malformed;
        const std::uint64_t referencesPerEntry = type == 0xD ? 2 : 1; // a dictionary's keys, then its values
        if (count > (m_tableOffset - at) / m_referenceSize / referencesPerEntry)
            return Kind::Malformed;
        references = {at, at + count * referencesPerEntry * m_referenceSize};
        return Kind::Container;
    }

    const unsigned char *m_bytes;
    std::uint64_t m_size;
    unsigned m_offsetSize = 0;
    unsigned m_referenceSize = 0;
    std::uint64_t m_objectCount = 0;
    std::uint64_t m_tableOffset = 0;
    std::vector<bool> m_visited;
};

// libplist reads an XML property list by recursion as well (and frees what
// it read by recursion, also after an error), so a few megabytes of nested
// elements exhaust the stack before anything comes back. The elements are
// counted here first, ending each piece of markup exactly where libplist's own
// parser ends it, and a list is refused when they nest deeper than any list
// that toVariant() takes: its containers down to MaximumDepth, inside the
// plist element, with the leaves at the bottom. libplist ends a tag at its
// first '>' (quotes mean nothing to it), a document type declaration with an
// internal subset at the first "]>", and skips comments, character data
// sections and processing instructions, which open no element. Where this
// count and libplist could differ, the count is the higher.
bool xmlNestingIsBounded(const QByteArray &data)
{
    constexpr int maximumElementDepth = VUKPropertyList::MaximumDepth + 2;
    const auto skipPast = [&data](qsizetype from, const char *marker) {
        const qsizetype found = data.indexOf(marker, from);
        return found < 0 ? data.size() : found + qsizetype(qstrlen(marker));
    };
    int depth = 0;
    qsizetype at = data.indexOf('<');
    while (at >= 0 && at < data.size()) {
        const QByteArrayView rest = QByteArrayView(data).sliced(at);
        if (rest.startsWith("<!--")) {
            at = skipPast(at + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            at = skipPast(at + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            at = skipPast(at + 2, "?>");
        } else if (rest.startsWith("<!DOCTYPE")) {
            // Its end is the first '>', unless a '[' opens an internal subset first.
            qsizetype end = at + 9;
            while (end < data.size() && data.at(end) != '[' && data.at(end) != '>')
                ++end;
            at = end < data.size() && data.at(end) == '[' ? skipPast(end + 1, "]>") : end + 1;
        } else if (rest.startsWith("<!")) {
            at = skipPast(at + 2, ">");
        } else if (rest.startsWith("</")) {
            depth = std::max(depth - 1, 0); // a stray end tag never makes room for more
            at = skipPast(at + 2, ">");
        } else {
            const qsizetype end = data.indexOf('>', at + 1);
            if (end < 0)
                break;
            if (data.at(end - 1) != '/' && ++depth > maximumElementDepth)
                return false;
            at = end + 1;
        }
        at = data.indexOf('<', at);
    }
    return true;
}

} // namespace

std::optional<QVariant> VUKPropertyList::fromData(const QByteArray &data, VUKError *error)
{
    if (data.isEmpty() || data.size() > std::numeric_limits<int32_t>::max()) {
        VUKSetError(error, makeError(Malformed, QStringLiteral("The property list is empty or too large.")));
        return std::nullopt;
    }
    plist_t raw = nullptr;
    const auto length = static_cast<uint32_t>(data.size());
    if (plist_is_binary(data.constData(), length)) {
        if (!BinaryListWalk(data).isBounded()) {
            VUKSetError(error,
                makeError(Malformed,
                    QStringLiteral("The property list nests too deeply, refers to its own containers, "
                                   "holds a string with a NUL character or points outside itself.")));
            return std::nullopt;
        }
        plist_from_bin(data.constData(), length, &raw);
    } else {
        if (!xmlNestingIsBounded(data)) {
            VUKSetError(error, makeError(Malformed, QStringLiteral("The property list nests too deeply.")));
            return std::nullopt;
        }
        plist_from_xml(data.constData(), length, &raw);
    }
    PlistPtr root(raw);
    if (!root) {
        VUKSetError(error, makeError(Malformed, QStringLiteral("The property list cannot be parsed.")));
        return std::nullopt;
    }
    auto value = toVariant(root.get(), 0);
    if (!value)
        VUKSetError(error, makeError(Unsupported, QStringLiteral("The property list holds an unsupported value.")));
    return value;
}

std::optional<QVariant> VUKPropertyList::fromFile(const QString &path, VUKError *error)
{
    QFile file(path);
    if (!VUKRegularFile::open(file)) {
        VUKError failure
            = makeError(ReadFailed, QStringLiteral("The property list \u201c%1\u201d cannot be read.").arg(path));
        failure.setUserInfoValue(VUKError::FilePathKey, path);
        VUKSetError(error, failure);
        return std::nullopt;
    }
    return fromData(file.readAll(), error);
}

QByteArray VUKPropertyList::toData(const QVariant &value, Format format, VUKError *error)
{
    PlistPtr root(fromVariant(value, 0));
    if (!root) {
        VUKSetError(error, makeError(WriteFailed, QStringLiteral("The value has no property-list form.")));
        return {};
    }
    char *raw = nullptr;
    uint32_t length = 0;
    if (format == Format::Xml)
        plist_to_xml(root.get(), &raw, &length);
    else
        plist_to_bin(root.get(), &raw, &length);
    CString bytes(raw);
    if (!raw) {
        VUKSetError(error, makeError(WriteFailed, QStringLiteral("The property list cannot be written.")));
        return {};
    }
    return QByteArray(raw, static_cast<qsizetype>(length));
}
