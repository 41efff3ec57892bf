#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of a dictionary, kept as UTF-8 back to back (hundreds of
// thousands of words without one allocation each), with an index of their
// case-folded forms built once, so that asking whether a value is a word,
// ignoring case, is one hash look-up rather than a scan.
//
// Ignoring case means what QString::compare() with Qt::CaseInsensitive
// means: both texts folded code point by code point with Unicode's simple
// case folding.
class VUKWordList {
public:
    // Room for words of this many bytes in all.
    void reserve(qsizetype bytes);
    // Appends a word given as valid UTF-8, or as text.
    void append(std::string_view utf8);
    void append(const QString &word);
    // Builds the index of the words appended so far; containsWord() needs it.
    void buildIndex();

    qsizetype size() const { return qsizetype(m_offsets.size()) - 1; }
    bool isEmpty() const { return size() == 0; }
    QByteArrayView utf8Word(qsizetype index) const
    {
        return QByteArrayView(m_bytes.data() + m_offsets[index], qsizetype(m_offsets[index + 1] - m_offsets[index]));
    }
    QString word(qsizetype index) const { return QString::fromUtf8(utf8Word(index)); }
    QStringList toStringList() const;

    // Whether some word equals `value` ignoring case.
    bool containsWord(const QString &value) const;

private:
    // The folded form's UTF-8 bytes, made in `buffer`.
    static QByteArrayView folded(QByteArrayView utf8, QByteArray &buffer);
    // The hash of the folded form, made without `buffer` for ASCII words.
    static std::uint32_t foldedHash(QByteArrayView utf8, QByteArray &buffer);
    std::size_t firstSlot(std::uint32_t hash) const
    {
        return std::size_t((std::uint64_t(hash) * m_table.size()) >> 32);
    }

    // Every word's UTF-8 bytes back to back, and where each starts (one
    // more offset than words: the end); the hash of each word's folded form,
    // taken as it is appended.
    std::string m_bytes;
    std::vector<std::uint32_t> m_offsets{0};
    std::vector<std::uint32_t> m_hashes;
    QByteArray m_buffer;
    // The index: an open-addressing table, at most two thirds full, of word
    // numbers + 1 (0: a free slot). A folded form is not kept: a candidate is
    // folded again when its hash matches.
    std::vector<std::uint32_t> m_table;
};
