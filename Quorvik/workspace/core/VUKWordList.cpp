#include "VUKWordList.h"

#include <algorithm>

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// FNV-1a over the bytes, ASCII letters taken in lower case, folded to 32 bits.
std::uint32_t lowerCaseHash(QByteArrayView bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        hash = (hash ^ static_cast<unsigned char>(lower)) * 0x100000001b3ull;
    }
    return std::uint32_t(hash ^ (hash >> 32));
}

} // namespace

void VUKWordList::reserve(qsizetype bytes)
{
    m_bytes.reserve(std::size_t(bytes));
    // A word takes at least a few bytes of markup in a file.
    m_offsets.reserve(std::size_t(bytes) / 8 + 1);
    m_hashes.reserve(std::size_t(bytes) / 8);
}

void VUKWordList::append(std::string_view utf8)
{
    m_bytes.append(utf8);
    m_offsets.push_back(std::uint32_t(m_bytes.size()));
    m_hashes.push_back(foldedHash(QByteArrayView(utf8.data(), qsizetype(utf8.size())), m_buffer));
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
    for (qsizetype i = 0; i < size(); ++i)
        words.append(word(i));
    return words;
}

QByteArrayView VUKWordList::folded(QByteArrayView utf8, QByteArray &buffer)
{
    if (isAscii(utf8)) {
        buffer.resize(utf8.size());
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const char c = utf8[i];
            buffer[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
    } else {
        buffer = QString::fromUtf8(utf8).toCaseFolded().toUtf8();
    }
    return buffer;
}

std::uint32_t VUKWordList::foldedHash(QByteArrayView utf8, QByteArray &buffer)
{
    return lowerCaseHash(isAscii(utf8) ? utf8 : folded(utf8, buffer));
}

void VUKWordList::buildIndex()
{
    const qsizetype count = size();
    m_table.assign(std::size_t(count) + std::size_t(count) / 2 + 1, 0);
    // The table is far larger than a cache: the slots of a batch of words
    // are fetched ahead, so that the memory waits of the batch overlap.
    constexpr qsizetype batch = 32;
    for (qsizetype first = 0; first < count; first += batch) {
        const qsizetype end = std::min(count, first + batch);
        for (qsizetype i = first; i < end; ++i)
            __builtin_prefetch(&m_table[firstSlot(m_hashes[i])], 1);
        // A word that is there twice takes two slots; look-ups stop at the first.
        for (qsizetype i = first; i < end; ++i) {
            std::size_t slot = firstSlot(m_hashes[i]);
            while (m_table[slot] != 0)
                slot = slot + 1 == m_table.size() ? 0 : slot + 1;
            m_table[slot] = std::uint32_t(i + 1);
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
    const QByteArrayView key = folded(value.toUtf8(), keyBuffer);
    const std::uint32_t hash = lowerCaseHash(key);
    for (std::size_t slot = firstSlot(hash); m_table[slot] != 0; slot = slot + 1 == m_table.size() ? 0 : slot + 1) {
        const qsizetype word = qsizetype(m_table[slot]) - 1;
        if (m_hashes[std::size_t(word)] == hash && folded(utf8Word(word), candidateBuffer) == key)
            return true;
    }
    return false;
}
