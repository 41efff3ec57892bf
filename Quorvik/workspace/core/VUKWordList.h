#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of a dictionary, kept as UTF-8 back to back, each behind its
// length (hundreds of thousands of words without one allocation each), with
// an index of their case-folded forms built once, so that asking whether a
// value is a word, ignoring case, is one hash look-up rather than a scan.
//
// Ignoring case means what QString::compare() with Qt::CaseInsensitive
// means: both texts folded code point by code point with Unicode's simple
// case folding.
class VUKWordList {
public:
    // Walks the words in order.
    class const_iterator {
    public:
        QByteArrayView operator*() const { return QByteArrayView(m_bytes + m_start, m_length); }
        const_iterator &operator++();
        bool operator==(const const_iterator &other) const { return m_position == other.m_position; }

    private:
        friend class VUKWordList;
        const_iterator(const char *bytes, qsizetype position, qsizetype end);
        void read();

        const char *m_bytes;
        qsizetype m_position; // where the word's length starts
        qsizetype m_end;
        qsizetype m_start = 0; // where its bytes start
        qsizetype m_length = 0;
    };

    // Room for words of this many bytes in all.
    void reserve(qsizetype bytes) { m_bytes.reserve(std::size_t(bytes)); }
    // Appends a word given as valid UTF-8, or as text.
    void append(std::string_view utf8);
    void append(const QString &word);
    // Builds the index of the words appended so far; containsWord() needs it.
    void buildIndex();

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The words' UTF-8 bytes, in order.
    const_iterator begin() const;
    const_iterator end() const;
    QStringList toStringList() const;

    // Whether some word equals `value` ignoring case.
    bool containsWord(const QString &value) const;

    // The first `limit` words, in list order, that begin with `prefix`
    // ignoring case (that equal it, when `whole`). Found through a second
    // index, the words in the order of their folded forms, built on the
    // first call (main thread only), so that a pick list for typed text
    // costs a binary search rather than a scan of the list.
    QStringList wordsWithPrefix(const QString &prefix, qsizetype limit, bool whole) const;

private:
    // The folded form's UTF-8 bytes, made in `buffer`.
    static QByteArrayView folded(QByteArrayView utf8, QByteArray &buffer);
    // The hash of the folded form, made without `buffer` for ASCII words.
    static std::uint32_t foldedHash(QByteArrayView utf8, QByteArray &buffer);
    std::size_t firstSlot(std::uint32_t hash) const
    {
        return std::size_t((std::uint64_t(hash) * m_table.size()) >> 32);
    }
    // The word whose length starts at `position`.
    QByteArrayView wordAt(qsizetype position) const;

    // Each word as its length (7 bits a byte, low bits first, the top bit
    // set while more follow) and its bytes.
    std::string m_bytes;
    qsizetype m_count = 0;
    // The index: an open-addressing table, at most two thirds full, of where
    // each word starts + 1 (0: a free slot). No folded form is kept: a
    // candidate is folded again to be compared.
    std::vector<std::uint32_t> m_table;
    // Where each word starts, in the order of the folded forms; made on
    // first use, and again once words were appended.
    mutable std::vector<std::uint32_t> m_foldedOrder;
};
