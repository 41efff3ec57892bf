#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The dictionary key and initial vector that the keying service hands out at
// every online sign-in, and the decryption of the dictionaries shipped
// encrypted with them (AES-128-CBC without padding).
//
// Both are kept in memory and in the raw files "k.bin" and "iv.bin" of a
// folder (the application folder), so that an offline session can still
// decrypt. The files are written atomically, readable by their owner only;
// their bytes are never logged. A value that is empty in memory is read from
// its file on first use.
//
// Used on one thread (the main thread).
class VUKDictionaryKey {
public:
    static constexpr qsizetype KeyLength = 16;

    // Over the files in `folder`; an empty folder keeps the values in memory only.
    explicit VUKDictionaryKey(QString folder = {});

    void setFolder(const QString &folder) { m_folder = folder; }

    // The key, or empty when none is held or stored.
    QByteArray symKey() const;
    QByteArray initialVector() const;

    // Replace the values held in memory (an empty one is read from its file
    // at the next use).
    void setSymKey(const QByteArray &symKey) { m_symKey = symKey; }
    void setInitialVector(const QByteArray &initialVector) { m_initialVector = initialVector; }
    // Writes the values held to "iv.bin" and then "k.bin"; false when a file
    // could not be written.
    bool writeFiles() const;

    // The first 16 bytes of the key and of the initial vector (sixteen zero
    // bytes when the vector is empty) decrypt the data's whole 16-byte
    // blocks; a trailing partial block is dropped. Empty, with `status` -1,
    // for a key or a non-empty vector shorter than 16 bytes or a failure of
    // the cipher; `status` 0 otherwise. Data handed over by moving is
    // decrypted in its own buffer, so a large file needs no second one.
    static QByteArray decryptBlock(
        QByteArray data, const QByteArray &key, const QByteArray &initVector, std::int64_t *status = nullptr);

    static QString keyFileName() { return QStringLiteral("k.bin"); }
    static QString vectorFileName() { return QStringLiteral("iv.bin"); }

private:
    QByteArray readFile(const QString &name) const;
    bool writeFile(const QString &name, const QByteArray &bytes) const;

    QString m_folder;
    // Read from their files on first use.
    mutable QByteArray m_symKey;
    mutable QByteArray m_initialVector;
};
