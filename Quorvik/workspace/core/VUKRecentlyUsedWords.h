#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <mutex>

// The words a user picked recently, per dictionary, kept in a property-list
// file ("vcmru.bin" in the per-user cache folder under the bundle's name): a
// dictionary from the lower-cased dictionary name to at most 20 entries, most
// recent first, each the word as entered behind a "-" (the mark of a recent
// word in the pick lists).
//
// Each operation reads the file, and one that changes it writes it whole and
// atomically (VUKSafeSave::writeCache()), under a lock of its own: several threads may use one object. A
// file that cannot be read, or holds something other than a dictionary,
// counts as empty (and is replaced by the next write); entries that are not
// lists of texts are passed over. A failed write is logged and otherwise
// ignored: recent words are a convenience.
class VUKRecentlyUsedWords {
public:
    static constexpr qsizetype MaximumWords = 20;

    // The file's default place: "vcmru.bin" in the cache folder's
    // sub-folder named after the bundle.
    static QString defaultPath();

    // Removes the leftovers of interrupted saves of the file at `path`
    // (VUKSafeSave::removeLeftovers: those of earlier versions' naming too,
    // "vcmru.bin.XXXXXX", in the cache folder that holds only this file) and
    // of any other file of its folder. Run with the other clean-ups, before
    // every rebuild of the list of sets.
    static void removeLeftovers(const QString &path = defaultPath());

    explicit VUKRecentlyUsedWords(QString path = defaultPath());

    QString path() const;
    void setPath(const QString &path);

    // Records a used word: "-" + word moves (or goes) to the front of the
    // dictionary's list, replacing an entry equal to it in another letter
    // case; the list keeps its first 20 entries.
    void addRecentlyUsedWord(const QString &word, const QString &dictionary);
    // The dictionary's entries, most recent first, with their "-".
    QStringList recentlyUsedWords(const QString &dictionary) const;
    // The entries the typed text matches (VUKPickListMatcher's rules, applied
    // to "-" + the typed text), at most `maxMatches`, upper-cased when asked.
    QStringList mostRecentStringsForPattern(const QString &typed, const QString &dictionary, std::int64_t maxMatches,
        bool anchorEndOfWord, bool forceUppercase) const;
    // Deletes the file.
    void clearRecentlyUsedWords();

private:
    QStringList readListLocked(const QString &dictionary) const;
    QVariantMap readFileLocked() const;

    mutable std::mutex m_mutex;
    QString m_path;
};
