#include "VUKDictionaryKey.h"

#include "VUKSafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

#include <openssl/evp.h>

#include <limits>
#include <memory>

VUKDictionaryKey::VUKDictionaryKey(QString folder) : m_folder(std::move(folder))
{
}

QByteArray VUKDictionaryKey::readFile(const QString &name) const
{
    if (m_folder.isEmpty())
        return {};
    QFile file(QDir(m_folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Either file holds a few bytes; anything large is not ours.
    return file.read(4096);
}

bool VUKDictionaryKey::writeFile(const QString &name, const QByteArray &bytes) const
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    return VUKSafeSave::write(QDir(m_folder).filePath(name), [&bytes](QIODevice &device) {
        auto *file = qobject_cast<QFileDevice *>(&device);
        return file && file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && device.write(bytes) == bytes.size();
    });
}

QByteArray VUKDictionaryKey::symKey()
{
    if (m_symKey.isEmpty())
        m_symKey = readFile(keyFileName());
    return m_symKey;
}

QByteArray VUKDictionaryKey::initialVector()
{
    if (m_initialVector.isEmpty())
        m_initialVector = readFile(vectorFileName());
    return m_initialVector;
}

bool VUKDictionaryKey::writeFiles() const
{
    const bool vectorWritten = writeFile(vectorFileName(), m_initialVector);
    const bool keyWritten = writeFile(keyFileName(), m_symKey);
    return vectorWritten && keyWritten;
}

QByteArray VUKDictionaryKey::decryptBlock(
    const QByteArray &data, const QByteArray &key, const QByteArray &initVector, std::int64_t *status)
{
    const auto fail = [status]() {
        if (status)
            *status = -1;
        return QByteArray();
    };
    if (key.size() < KeyLength || (!initVector.isEmpty() && initVector.size() < KeyLength))
        return fail();
    const QByteArray vector = initVector.isEmpty() ? QByteArray(KeyLength, '\0') : initVector.left(KeyLength);
    // Whole blocks only: without padding a partial block yields nothing.
    const qsizetype length = data.size() - data.size() % KeyLength;
    if (length > std::numeric_limits<int>::max())
        return fail();

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(length + KeyLength, Qt::Uninitialized);
    int produced = 0;
    if (!context
        || EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
               reinterpret_cast<const unsigned char *>(key.constData()),
               reinterpret_cast<const unsigned char *>(vector.constData()))
            != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1
        || EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(out.data()), &produced,
               reinterpret_cast<const unsigned char *>(data.constData()), int(length))
            != 1)
        return fail();
    int last = 0;
    if (EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(out.data()) + produced, &last) == 1)
        produced += last;
    out.truncate(produced);
    if (status)
        *status = 0;
    return out;
}
