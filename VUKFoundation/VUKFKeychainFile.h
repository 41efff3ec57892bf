#pragma once

#include "VUKFKeychainCipher.h"
#include "VUKFKeychainStore.h"

#include <QMutex>
#include <QString>

#include <memory>

// A keychain file of ours: the items encrypted with a key derived from the
// keychain's password (VUKFKeychainCipher), readable and writable by the owner
// only. The file holds
//
//   "QVKC", format version 1, PBKDF2 rounds (4 bytes, big-endian), salt (16)
//   nonce (12), AES-256-GCM ciphertext of the items, tag (16)
//
// with the header (up to the salt) authenticated with the items. Every
// operation reads the file and each change rewrites it whole, through a
// temporary file in the same folder renamed over it, so a failed write leaves
// the previous items. The derived key is held for the object's life; the
// password is not kept.
class VUKFKeychainFile : public VUKFKeychainStore {
public:
    // Creates a file without items at `path` with mode 0600; null when
    // something already exists there or the file cannot be written.
    static std::unique_ptr<VUKFKeychainFile> create(const QString &path, const QByteArray &password);
    // Opens an existing file; null when it is not a keychain file or the
    // password does not open it.
    static std::unique_ptr<VUKFKeychainFile> open(const QString &path, const QByteArray &password);

    VUKFKeychainFile(QString path, VUKFKeychainCipher cipher);

    const QString &path() const { return m_path; }
    // Deletes the file; true when it is gone.
    bool remove();

    std::optional<QList<Item>> itemsForService(const QString &service) override;
    bool replaceItemsForService(const QString &service, const QString &account, const QByteArray &secret) override;
    void removeItemsForService(const QString &service) override;

private:
    std::optional<QList<Item>> readItems() const;
    bool writeItems(const QList<Item> &items) const;
    QByteArray header() const;

    const QString m_path;
    const VUKFKeychainCipher m_cipher;
    QMutex m_mutex; // one read-change-write at a time
};
