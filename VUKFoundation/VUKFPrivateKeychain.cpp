/*
 * Makes an encrypted keychain file and deletes it when the owning object is destroyed.
 * initWithPath() settles path and secret first, then creates the file, and wraps it only once it
 * exists.
 */
#include "VUKFPrivateKeychain.h"

#include "VUKFKeychainCipher.h"
#include "VUKFKeychainFile.h"
#include "VUKFPathProvider.h"

#include <QUuid>

#include <openssl/crypto.h>

namespace {

constexpr int generatedPasswordLength = 32;

} // namespace

// The base takes the file first, so the reference has to come from it: `file` is already empty by
// then.
VUKFPrivateKeychain::VUKFPrivateKeychain(std::unique_ptr<VUKFKeychainFile> file)
    : VUKFKeychain(std::move(file)), m_file(static_cast<VUKFKeychainFile &>(underlyingKeychain()))
{
}

VUKFPrivateKeychain::~VUKFPrivateKeychain()
{
    // Runs before the base destroys the store, so the reference is still valid.
    m_file.remove();
}

std::unique_ptr<VUKFPrivateKeychain> VUKFPrivateKeychain::initWithPath(const QString &path, const QString &password)
{
    QString filePath = path;
    if (filePath.isNull()) {
        if (!VUKFPathProvider::createTemporaryPath())
            return nullptr;
        filePath = uniqueTemporaryFilePath();
    }
    if (filePath.isEmpty())
        return nullptr;

    QByteArray secret
        = password.isNull() ? VUKFKeychainCipher::randomBytes(generatedPasswordLength) : password.toUtf8();
    // Only a failed random generator stops here; an empty given password goes on.
    if (password.isNull() && secret.isEmpty())
        return nullptr;
    std::unique_ptr<VUKFKeychainFile> file = VUKFKeychainFile::create(filePath, secret);
    if (!secret.isEmpty())
        OPENSSL_cleanse(secret.data(), secret.size());
    if (!file)
        return nullptr;
    return std::make_unique<VUKFPrivateKeychain>(std::move(file));
}

QString VUKFPrivateKeychain::uniqueTemporaryFilePath()
{
    return VUKFPathProvider::temporaryPath() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString VUKFPrivateKeychain::path() const
{
    return m_file.path();
}
