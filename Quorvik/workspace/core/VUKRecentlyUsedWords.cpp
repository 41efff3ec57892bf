/*
 * Keeps the recent words of each dictionary in one property-list file and answers queries from it.
 * Nothing is cached between calls: a query reads the file anew, and adding a word reads, changes
 * and rewrites all of it. The mutex guards both the path and these file steps. Reading problems
 * are logged and end as an empty result, so callers get no error to handle.
 */
#include "VUKRecentlyUsedWords.h"

#include "VUKBundle.h"
#include "VUKFRegExpCache.h"
#include "VUKPickListMatcher.h"
#include "VUKPrivateFolder.h"
#include "VUKPropertyList.h"
#include "VUKSafeSave.h"
#include "VUKStringExtensions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <regex.h>

Q_LOGGING_CATEGORY(vukRecentWordsLog, "vuk.keying.recentwords")

namespace {

// The texts of a list; other entries and other values are passed over.
QStringList textsOf(const QVariant &value)
{
    // addRecentlyUsedWord() puts QStringList values into the map and reads one back through this
    // function, so that type is accepted besides the general list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    QStringList texts;
    if (value.typeId() != QMetaType::QVariantList)
        return texts;
    for (const QVariant &item : value.toList()) {
        if (item.typeId() == QMetaType::QString)
            texts.append(item.toString());
    }
    return texts;
}

} // namespace

QString VUKRecentlyUsedWords::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
        + VUKBundle::mainBundle().bundleName() + QStringLiteral("/vcmru.bin");
}

void VUKRecentlyUsedWords::removeLeftovers(const QString &path)
{
    // The predicate holds for the file's own name alone; the name is captured by value and so does
    // not depend on the local QFileInfo.
    const QFileInfo file(path);
    VUKSafeSave::removeLeftovers(
        file.absolutePath(), [name = file.fileName()](const QString &saved) { return saved == name; });
}

VUKRecentlyUsedWords::VUKRecentlyUsedWords(QString path) : m_path(std::move(path))
{
}

QString VUKRecentlyUsedWords::path() const
{
    const std::lock_guard lock(m_mutex);
    return m_path;
}

void VUKRecentlyUsedWords::setPath(const QString &path)
{
    // Only the path changes: no words are moved, and the next operation reads whatever the new
    // file holds.
    const std::lock_guard lock(m_mutex);
    m_path = path;
}

// The caller must hold m_mutex. It is not recursive, so this code uses m_path directly; calling
// path() here would lock it a second time.
QVariantMap VUKRecentlyUsedWords::readFileLocked() const
{
    // A file that does not exist yet is the normal state before the first word is recorded, so it
    // gives an empty map without a warning.
    if (!QFileInfo::exists(m_path))
        return {};
    VUKError error;
    const std::optional<QVariant> contents = VUKPropertyList::fromFile(m_path, &error);
    if (!contents) {
        qCWarning(vukRecentWordsLog).noquote()
            << "The recently used words cannot be read and count as none:" << error.localizedDescription();
        return {};
    }
    if (contents->typeId() != QMetaType::QVariantMap) {
        qCWarning(vukRecentWordsLog).noquote()
            << "The recently used words file" << m_path << "holds no dictionary; it counts as empty.";
        return {};
    }
    return contents->toMap();
}

QStringList VUKRecentlyUsedWords::readListLocked(const QString &dictionary) const
{
    // Lower-casing here and in addRecentlyUsedWord() must stay the same, or words would be stored
    // under one key and looked up under another.
    return textsOf(readFileLocked().value(dictionary.toLower()));
}

void VUKRecentlyUsedWords::addRecentlyUsedWord(const QString &word, const QString &dictionary)
{
    const QString entry = QLatin1Char('-') + word;
    // The lock is held from reading to writing. If it were released between them, two threads
    // could start from the same contents and the later write would lose the other's word.
    const std::lock_guard lock(m_mutex);
    QVariantMap contents = readFileLocked();
    const QString key = dictionary.toLower();
    // Entries of the wrong type are dropped from every list written back.
    for (auto it = contents.begin(); it != contents.end(); ++it)
        it.value() = textsOf(it.value());
    QStringList words = textsOf(contents.value(key));
    // Removing the old entry before prepending keeps the word from appearing twice and takes over
    // the new letter case: "-Rome", "-Paris" plus "paris" gives "-paris", "-Rome".
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words.at(i).compare(entry, Qt::CaseInsensitive) == 0) {
            words.removeAt(i);
            break;
        }
    }
    words.prepend(entry);
    // A new word on a full list makes 21 entries; the cut drops the last, which is the oldest.
    if (words.size() > MaximumWords)
        words.resize(MaximumWords);
    contents.insert(key, words);

    VUKError error;
    const QByteArray data = VUKPropertyList::toData(contents, VUKPropertyList::Format::Xml, &error);
    // Empty data means the conversion failed. Returning here leaves the existing file untouched.
    if (data.isEmpty()) {
        qCWarning(vukRecentWordsLog).noquote()
            << "The recently used words cannot be written:" << error.localizedDescription();
        return;
    }
    // The folder is prepared first because the cache folder may not have the bundle's sub-folder
    // yet.
    VUKPrivateFolder::make(QFileInfo(m_path).absolutePath());
    if (!VUKSafeSave::writeCache(m_path, data, &error)) {
        qCWarning(vukRecentWordsLog).noquote() << error.localizedDescription() << error.localizedFailureReason();
    }
}

QStringList VUKRecentlyUsedWords::recentlyUsedWords(const QString &dictionary) const
{
    const std::lock_guard lock(m_mutex);
    return readListLocked(dictionary);
}

QStringList VUKRecentlyUsedWords::mostRecentStringsForPattern(const QString &typed, const QString &dictionary,
    std::int64_t maxMatches, bool anchorEndOfWord, bool forceUppercase) const
{
    QStringList entries;
    {
        // Only reading the file needs the lock; the matching below works on a local copy and does
        // not hold up other threads.
        const std::lock_guard lock(m_mutex);
        entries = readListLocked(dictionary);
    }
    QStringList matches;
    // Unlike VUKPickListMatcher::matchingWords(), a limit of zero or less gives no entries at all.
    if (entries.isEmpty() || maxMatches <= 0)
        return matches;
    // The stored mark is part of each entry, so it is put before the typed text: "ro" is matched
    // as "-ro" followed by anything. The results keep their "-", which mixedWords() expects.
    const QString pattern = VUKPickListMatcher::patternForTypedText(QLatin1Char('-') + typed, anchorEndOfWord);
    const std::shared_ptr<const VUKFRegExp> expression
        = VUKFRegExpCache::sharedCache().posixExpression(pattern, REG_ICASE);
    if (!expression)
        return matches;
    for (const QString &entry : std::as_const(entries)) {
        if (!expression->matchesFullString(entry))
            continue;
        const QString trimmed = VUKStringExtensions::trim(entry);
        matches.append(forceUppercase ? trimmed.toUpper() : trimmed);
        if (matches.size() >= maxMatches)
            break;
    }
    return matches;
}

void VUKRecentlyUsedWords::clearRecentlyUsedWords()
{
    const std::lock_guard lock(m_mutex);
    QFile::remove(m_path);
}
