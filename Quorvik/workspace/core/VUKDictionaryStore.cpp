/*
 * Turns a dictionary name into a parsed word list or relation list and keeps the result. Both
 * lookups build an ordered list of candidate files and hand it to loadContents(), which picks one
 * file, reads it, decrypts it if needed and parses it. Results and load errors are kept in hashes
 * keyed by the lower-cased name, so "Names" and "names" share one entry. A failed load is kept as
 * an empty list, so it costs one attempt; word lists can be loaded again by force, relation lists
 * cannot.
 */
#include "VUKDictionaryStore.h"

#include "VUKBlockCipher.h"
#include "VUKDictionaryKeyProvider.h"
#include "VUKFPathProvider.h"
#include "VUKStringExtensions.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(vukDictionaryLog, "vuk.keying.dictionaries")

const QString VUKDictionaryStore::ErrorDomain = QStringLiteral("VUKDictionaryStoreErrorDomain");

QString VUKDictionaryStore::userDictionaryPath() const
{
    return m_userDictionaryPath.isNull() ? VUKFPathProvider::userDictionaryPath() : m_userDictionaryPath;
}

QString VUKDictionaryStore::findFile(const QString &folder, const QString &fileName)
{
    // QDir takes an empty path as the current working directory, so without this check a folder
    // that is not set would be searched there.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    if (QFileInfo(exact).isFile())
        return exact;
    // The listing is sorted by name, so when several files differ only in case the same one is
    // chosen each time.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

std::optional<VUKDictionaryContents> VUKDictionaryStore::loadContents(
    const QString &name, const QList<Candidate> &candidates, VUKError *error) const
{
    // The name becomes part of a file path below, so it is checked before any folder is searched.
    if (!VUKFPathProvider::isValidPathComponent(name)) {
        VUKSetError(error,
            VUKError::withDescription(ErrorDomain, InvalidName,
                QStringLiteral("\u201c%1\u201d cannot name a dictionary: a name may not be empty, \u201c.\u201d or "
                               "\u201c..\u201d, nor hold \u201c/\u201d, \u201c\\\u201d or NUL.")
                    .arg(name)));
        return std::nullopt;
    }
    const Candidate *chosen = nullptr;
    QString path;
    // The order of the candidates is their priority. The search stops at the first file that
    // exists; if that file then fails to decrypt or parse, the later candidates are not tried.
    for (const Candidate &candidate : candidates) {
        path = findFile(candidate.folder, name + candidate.extension);
        if (!path.isNull()) {
            chosen = &candidate;
            break;
        }
    }
    if (!chosen) {
        QStringList folders;
        for (const Candidate &candidate : candidates) {
            // One folder may stand in several candidates, once per extension; the message names it
            // once.
            if (!folders.contains(candidate.folder))
                folders.append(candidate.folder);
        }
        VUKSetError(error,
            VUKError::withDescription(ErrorDomain, NotFound,
                QStringLiteral("No dictionary \u201c%1\u201d is found in \u201c%2\u201d.")
                    .arg(name, folders.join(QStringLiteral("\u201d or \u201c")))));
        return std::nullopt;
    }

    std::optional<QByteArray> data = VUKDictionaryParser::readFile(path, error);
    if (!data)
        return std::nullopt;
    // A user file leaves the key empty, which skips the decryption and also the hint about a wrong
    // key further down.
    const QByteArray key = chosen->shipped && m_keyProvider ? m_keyProvider->symKey() : QByteArray();
    if (!key.isEmpty()) {
        VUKError cipherError;
        data = VUKBlockCipher::decryptAes128Cbc(std::move(*data), key, m_keyProvider->initialVector(), &cipherError);
        if (!data) {
            VUKSetError(error,
                VUKError::withDescription(ErrorDomain, DecryptionFailed,
                    QStringLiteral("The dictionary \u201c%1\u201d cannot be decrypted.").arg(path))
                    .setUserInfoValue(VUKError::FilePathKey, path)
                    .setUnderlyingError(cipherError));
            return std::nullopt;
        }
    }
    VUKError parseError;
    std::optional<VUKDictionaryContents> contents = VUKDictionaryParser::parseData(*data, &parseError);
    if (!contents) {
        parseError.setUserInfoValue(VUKError::FilePathKey, path);
        // A wrong key may go unnoticed by the decryption and show up here as bytes that are not
        // XML, so the parse error gets this extra reason.
        if (!key.isEmpty()) {
            parseError.setUserInfoValue(VUKError::LocalizedFailureReasonKey,
                QStringLiteral("The file was decrypted with the dictionary key; a wrong key reads as this."));
        }
        VUKSetError(error, parseError);
    }
    return contents;
}

void VUKDictionaryStore::recordFailure(const QString &name, const VUKError &error)
{
    qCWarning(vukDictionaryLog).noquote() << error.localizedDescription() << error.localizedFailureReason();
    m_loadErrors.insert(name.toLower(), error);
}

void VUKDictionaryStore::loadWordList(const QString &name, bool forceReload)
{
    const QString key = name.toLower();
    // An empty list left by a failed load counts as loaded too, so wordList() does not go back to
    // the disk for it at each call.
    if ((m_wordLists.contains(key) && !forceReload) || m_dictionaryPath.isEmpty())
        return;
    const QList<Candidate> candidates{{m_dictionaryPath, QStringLiteral(".dic"), true},
        {userDictionaryPath(), QStringLiteral(".dic"), false}, {m_dictionaryPath, QStringLiteral(".rel"), true},
        {m_dictionaryPath, QStringLiteral(".xml"), true}};
    VUKError error;
    std::optional<VUKDictionaryContents> contents = loadContents(name, candidates, &error);
    // An earlier failure is dropped before recordFailure() may store a new one, so a reload that
    // succeeds leaves no old error behind.
    m_loadErrors.remove(key);
    if (!contents) {
        recordFailure(name, error);
        m_wordLists.insert(key, VUKWordList());
        return;
    }
    // The parser leaves the index unbuilt. It is built before the list is stored, because
    // wordList() hands the stored list out as const.
    contents->words.buildIndex();
    m_wordLists.insert(key, std::move(contents->words));
}

// The pointer leads into m_wordLists. Loading another list may move the entries of the hash, so
// use the pointer before the next load and do not keep it.
const VUKWordList *VUKDictionaryStore::wordList(const QString &name)
{
    loadWordList(name, false);
    const auto it = m_wordLists.constFind(name.toLower());
    return it == m_wordLists.cend() ? nullptr : &it.value();
}

const VUKRelationList *VUKDictionaryStore::relationList(const QString &name)
{
    const QString key = name.toLower();
    auto it = m_relationLists.constFind(key);
    if (it != m_relationLists.cend())
        return &it.value();
    if (m_dictionaryPath.isEmpty())
        return nullptr;
    const QList<Candidate> candidates{{m_dictionaryPath, QStringLiteral(".rel"), true},
        {m_dictionaryPath, QStringLiteral(".dic"), true}, {m_dictionaryPath, QStringLiteral(".xml"), true}};
    VUKError error;
    const std::optional<VUKDictionaryContents> contents = loadContents(name, candidates, &error);
    VUKRelationList relations;
    if (contents) {
        for (const auto &[a, b] : contents->relationPairs) {
            // B is recorded even when A is empty. The pair (" Tree ", " Oak ") adds "oak" to
            // knownB and " oak " under "tree" in pairedB, which keeps the white space of B.
            relations.knownB.insert(VUKStringExtensions::trim(b).toLower());
            const QString trimmedA = VUKStringExtensions::trim(a).toLower();
            if (!trimmedA.isEmpty())
                relations.pairedB[trimmedA].append(b.toLower());
        }
    } else {
        recordFailure(name, error);
    }
    // After a failure this stores an empty list, so the files are not searched again for the name.
    // As with word lists, a later insertion may move the entry the pointer leads to.
    return &m_relationLists.insert(key, std::move(relations)).value();
}

std::optional<VUKError> VUKDictionaryStore::loadError(const QString &name) const
{
    const auto it = m_loadErrors.constFind(name.toLower());
    return it == m_loadErrors.cend() ? std::nullopt : std::optional<VUKError>(it.value());
}
