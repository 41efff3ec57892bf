#pragma once

#include "VUKDictionaryParser.h"
#include "VUKError.h"
#include "VUKWordList.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class VUKDictionaryKeyProvider;

// A loaded relation list: which B values it knows, and the B values paired
// with each A value.
struct VUKRelationList {
    // Trimmed, lower-cased B values.
    QSet<QString> knownB;
    // Trimmed, lower-cased A value -> the lower-cased B values paired with it, in file order.
    QHash<QString, QStringList> pairedB;
};

// The dictionaries a validator knows, by name, loaded on first use and kept.
// A dictionary name must be a plain file-name component (VUKFPathProvider);
// it is matched ignoring case, and so are the files: inside the two
// dictionary folders the file "N.dic" is also found as "n.DIC".
//
// Word lists are looked for in this order: the shipped folder's N.dic, the
// user folder's N.dic (downloaded, always plain), the shipped N.rel, the
// shipped N.xml. Relation lists only in the shipped folder: N.rel, N.dic,
// N.xml. A shipped file is decrypted first while the key provider holds a
// key. A dictionary that is missing, cannot be read or decrypted, or is not
// a well-formed dictionary loads as empty (so every word check answers no and
// every relation check yes); why is logged and kept for loadError().
// Nothing loads while the shipped folder is not set.
//
// Used on one thread (the main thread).
class VUKDictionaryStore {
public:
    static const QString ErrorDomain;
    enum ErrorCode {
        InvalidName = VUKFourCharCode("dnam"), // a name that is not a plain file-name component
        NotFound = VUKFourCharCode("dnof"), // no file of the name
        DecryptionFailed = VUKFourCharCode("ddec"), // the shipped file could not be decrypted
    };

    QString dictionaryPath() const { return m_dictionaryPath; }
    void setDictionaryPath(const QString &path) { m_dictionaryPath = path; }
    // The folder of downloaded dictionaries; VUKFPathProvider::userDictionaryPath() unless set.
    QString userDictionaryPath() const;
    void setUserDictionaryPath(const QString &path) { m_userDictionaryPath = path; }
    // Lent; none means that no key is held.
    void setKeyProvider(const VUKDictionaryKeyProvider *keyProvider) { m_keyProvider = keyProvider; }

    // Loads the word list unless it is loaded and `forceReload` is false.
    void loadWordList(const QString &name, bool forceReload);
    // The word list, loaded first when needed; none only while the shipped
    // folder is not set.
    const VUKWordList *wordList(const QString &name);
    // The relation list, loaded first when needed (whatever was loaded as a
    // word list); none only while the shipped folder is not set.
    const VUKRelationList *relationList(const QString &name);

    // Why the last load of the name's word list or relation list gave an
    // empty one; none when it loaded.
    std::optional<VUKError> loadError(const QString &name) const;

    // The path of the file `fileName` in `folder`, matched exactly or else
    // ignoring case; a null string when there is none.
    static QString findFile(const QString &folder, const QString &fileName);

private:
    struct Candidate {
        QString folder;
        QString extension;
        bool shipped = true;
    };
    // The contents of the first candidate file that exists (the last one is
    // tried when none does), decrypted when it is shipped and a key is held.
    std::optional<VUKDictionaryContents> loadContents(
        const QString &name, const QList<Candidate> &candidates, VUKError *error) const;
    void recordFailure(const QString &name, const VUKError &error);

    QString m_dictionaryPath;
    QString m_userDictionaryPath;
    const VUKDictionaryKeyProvider *m_keyProvider = nullptr;
    QHash<QString, VUKWordList> m_wordLists;
    QHash<QString, VUKRelationList> m_relationLists;
    QHash<QString, VUKError> m_loadErrors;
};
