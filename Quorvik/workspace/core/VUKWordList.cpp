#include "VUKWordList.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Eight bytes at a time with the ASCII capitals among them made small.
std::uint64_t lowerCaseChunk(std::uint64_t chunk)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t heptets = chunk & (0x7f * ones);
    const std::uint64_t atLeastA = heptets + (0x80 - 'A') * ones;
    const std::uint64_t aboveZ = heptets + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t capitals = atLeastA & ~aboveZ & ~chunk & (0x80 * ones);
    return chunk | (capitals >> 2);
}

std::uint64_t load64(const char *bytes)
{
    std::uint64_t chunk;
    std::memcpy(&chunk, bytes, 8);
    return chunk;
}

std::uint64_t load32(const char *bytes)
{
    std::uint32_t chunk;
    std::memcpy(&chunk, bytes, 4);
    return chunk;
}

// A hash of the bytes with ASCII letters taken in lower case, folded to 32
// bits; none when a byte is not ASCII. Eight bytes at a time, one multiply
// each; the last up to eight bytes are read as one piece (overlapping the
// ones before, which is no matter to a hash), short words in one or two reads.
std::optional<std::uint32_t> asciiLowerCaseHash(QByteArrayView bytes)
{
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    constexpr std::uint64_t multiplier = 0x9e3779b97f4a7c15ull;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    std::uint64_t hash = std::uint64_t(size) * multiplier;
    std::uint64_t seen = 0;
    const auto add = [&](std::uint64_t chunk) {
        seen |= chunk;
        hash = (hash ^ lowerCaseChunk(chunk)) * multiplier;
        hash ^= hash >> 29;
    };
    if (size >= 8) {
        qsizetype at = 0;
        for (; at + 8 < size; at += 8)
            add(load64(data + at));
        add(load64(data + size - 8));
    } else if (size >= 4) {
        add(load32(data) | load32(data + size - 4) << 32);
    } else if (size > 0) {
        add(std::uint64_t(static_cast<unsigned char>(data[0]))
            | std::uint64_t(static_cast<unsigned char>(data[size / 2])) << 8
            | std::uint64_t(static_cast<unsigned char>(data[size - 1])) << 16);
    }
    if (seen & highBits)
        return std::nullopt;
    hash = (hash ^ (hash >> 32)) * 0xff51afd7ed558ccdull;
    return std::uint32_t(hash >> 32);
}

// Reads a length written by append() at `position`, moving past it.
qsizetype readLength(const char *bytes, qsizetype &position)
{
    qsizetype length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[position++]);
        length |= qsizetype(byte & 0x7f) << shift;
        if (byte < 0x80)
            return length;
    }
}

} // namespace

VUKWordList::const_iterator::const_iterator(const char *bytes, qsizetype position, qsizetype end)
    : m_bytes(bytes), m_position(position), m_end(end)
{
    read();
}

void VUKWordList::const_iterator::read()
{
    if (m_position >= m_end)
        return;
    m_start = m_position;
    m_length = readLength(m_bytes, m_start);
}

VUKWordList::const_iterator &VUKWordList::const_iterator::operator++()
{
    m_position = m_start + m_length;
    read();
    return *this;
}

VUKWordList::const_iterator VUKWordList::begin() const
{
    return const_iterator(m_bytes.data(), 0, qsizetype(m_bytes.size()));
}

VUKWordList::const_iterator VUKWordList::end() const
{
    return const_iterator(m_bytes.data(), qsizetype(m_bytes.size()), qsizetype(m_bytes.size()));
}

void VUKWordList::append(std::string_view utf8)
{
    std::size_t length = utf8.size();
    do {
        const auto low = static_cast<unsigned char>(length & 0x7f);
        length >>= 7;
        m_bytes.push_back(char(length ? low | 0x80 : low));
    } while (length);
    m_bytes.append(utf8);
    ++m_count;
}

void VUKWordList::append(const QString &word)
{
    const QByteArray utf8 = word.toUtf8();
    append(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QStringList VUKWordList::toStringList() const
{
    QStringList words;
    words.reserve(size());
    for (const QByteArrayView word : *this)
        words.append(QString::fromUtf8(word));
    return words;
}

QByteArrayView VUKWordList::wordAt(qsizetype position) const
{
    const qsizetype length = readLength(m_bytes.data(), position);
    return QByteArrayView(m_bytes.data() + position, length);
}

QByteArrayView VUKWordList::folded(QByteArrayView utf8, QByteArray &buffer)
{
    if (isAscii(utf8)) {
        buffer.resize(utf8.size());
        char *out = buffer.data();
        for (const char c : utf8)
            *out++ = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    } else {
        buffer = QString::fromUtf8(utf8).toCaseFolded().toUtf8();
    }
    return buffer;
}

std::uint32_t VUKWordList::foldedHash(QByteArrayView utf8, QByteArray &buffer)
{
    // A folded form's ASCII bytes are small letters already; other bytes
    // are not, so it is hashed as bytes, not letters.
    if (const std::optional<std::uint32_t> hash = asciiLowerCaseHash(utf8))
        return *hash;
    const QByteArrayView key = folded(utf8, buffer);
    return asciiLowerCaseHash(key).value_or(std::uint32_t(qHash(key)));
}

void VUKWordList::buildIndex()
{
    m_table.assign(std::size_t(m_count) + std::size_t(m_count) / 2 + 1, 0);
    QByteArray buffer;
    // The table is far larger than a cache: the slots of a batch of words
    // are fetched ahead, so that the memory waits of the batch overlap.
    constexpr int batch = 32;
    std::uint32_t hashes[batch];
    std::uint32_t starts[batch];
    const_iterator word = begin();
    const const_iterator last = end();
    while (!(word == last)) {
        int filled = 0;
        for (; filled < batch && !(word == last); ++filled, ++word) {
            starts[filled] = std::uint32_t(word.m_position);
            hashes[filled] = foldedHash(*word, buffer);
            __builtin_prefetch(&m_table[firstSlot(hashes[filled])], 1);
        }
        // A word that is there twice takes two slots; look-ups stop at the first.
        for (int i = 0; i < filled; ++i) {
            std::size_t slot = firstSlot(hashes[i]);
            while (m_table[slot] != 0)
                slot = slot + 1 == m_table.size() ? 0 : slot + 1;
            m_table[slot] = starts[i] + 1;
        }
    }
}

bool VUKWordList::containsWord(const QString &value) const
{
    // No word read from a dictionary holds a lone surrogate; its UTF-8 form
    // would be "?" and could meet a word that does hold one.
    if (value.isNull() || m_table.empty() || !QStringView(value).isValidUtf16())
        return false;
    QByteArray keyBuffer, candidateBuffer;
    const QByteArray utf8 = value.toUtf8();
    const QByteArrayView key = folded(utf8, keyBuffer);
    for (std::size_t slot = firstSlot(foldedHash(utf8, candidateBuffer)); m_table[slot] != 0;
         slot = slot + 1 == m_table.size() ? 0 : slot + 1) {
        if (folded(wordAt(qsizetype(m_table[slot]) - 1), candidateBuffer) == key)
            return true;
    }
    return false;
}

QStringList VUKWordList::wordsWithPrefix(const QString &prefix, qsizetype limit, bool whole) const
{
    QByteArray buffer;
    const auto view = [](QByteArrayView bytes) { return std::string_view(bytes.data(), std::size_t(bytes.size())); };
    if (m_foldedOrder.size() != std::size_t(m_count)) {
        std::vector<std::pair<QByteArray, std::uint32_t>> keyed;
        keyed.reserve(std::size_t(m_count));
        for (const_iterator word = begin(); word != end(); ++word)
            keyed.emplace_back(folded(*word, buffer).toByteArray(), std::uint32_t(word.m_position));
        std::sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
            const int order = view(a.first).compare(view(b.first));
            return order < 0 || (order == 0 && a.second < b.second);
        });
        m_foldedOrder.resize(keyed.size());
        std::transform(keyed.begin(), keyed.end(), m_foldedOrder.begin(), [](const auto &k) { return k.second; });
    }
    QByteArray keyBuffer;
    const std::string_view key = view(folded(prefix.toUtf8(), keyBuffer));
    const auto foldedAt = [&](std::uint32_t position) { return view(folded(wordAt(position), buffer)); };
    const auto first = std::lower_bound(m_foldedOrder.begin(), m_foldedOrder.end(), key,
        [&](std::uint32_t position, std::string_view k) { return foldedAt(position) < k; });
    const auto last = std::partition_point(first, m_foldedOrder.end(), [&](std::uint32_t position) {
        const std::string_view word = foldedAt(position);
        return whole ? word == key : word.substr(0, key.size()) == key;
    });
    // The first words in list order: the smallest positions of the block.
    std::vector<std::uint32_t> positions(first, last);
    const std::size_t wanted = std::min(positions.size(), std::size_t(std::max<qsizetype>(limit, 1)));
    std::nth_element(positions.begin(), positions.begin() + std::ptrdiff_t(wanted), positions.end());
    positions.resize(wanted);
    std::sort(positions.begin(), positions.end());
    QStringList words;
    words.reserve(qsizetype(wanted));
    for (const std::uint32_t position : positions)
        words.append(QString::fromUtf8(wordAt(position)));
    return words;
}
