#pragma once

#include "VUKFKeychain.h"

#include <memory>

class VUKFKeychainFile;

// A keychain of its own for credentials that must not outlive the running
// application: an encrypted keychain file (VUKFKeychainFile) made with the
// object and deleted with it. Its credentials have no persistence.
class VUKFPrivateKeychain : public VUKFKeychain {
public:
    // A new keychain file at `path`, or at uniqueTemporaryFilePath() for a null
    // path, encrypted with the password's UTF-8 form; for a null password with
    // 32 random bytes that exist only in this process's memory. Null for an
    // empty path, for a path where something already exists, and when the file
    // cannot be made.
    static std::unique_ptr<VUKFPrivateKeychain> initWithPath(const QString &path, const QString &password);

    // A new name in the per-user temporary folder (VUKFPathProvider).
    static QString uniqueTemporaryFilePath();

    explicit VUKFPrivateKeychain(std::unique_ptr<VUKFKeychainFile> file);
    ~VUKFPrivateKeychain() override;

    QString path() const;

private:
    VUKFKeychainFile &m_file; // owned by the base as its store
};
