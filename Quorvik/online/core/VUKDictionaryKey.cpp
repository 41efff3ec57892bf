/*
 * Keeps a key and an initial vector in memory over two files in a folder, and decrypts data with
 * such a pair. The getters fill an empty member from its file, and `writeFiles` stores what the
 * members hold. `decryptBlock` is static and works only on its arguments, so a caller passes the
 * values in.
 */
#include "VUKDictionaryKey.h"

#include "VUKBlockCipher.h"
#include "VUKPrivateFolder.h"
#include "VUKSafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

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
    if (m_folder.isEmpty() || !VUKPrivateFolder::make(m_folder))
        return false;
    // The permissions are narrowed before the first byte is written. A refused change or a short
    // write makes the callback return false.
    return VUKSafeSave::write(QDir(m_folder).filePath(name), [&bytes](QIODevice &device) {
        auto *file = qobject_cast<QFileDevice *>(&device);
        return file && file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && device.write(bytes) == bytes.size();
    });
}

QByteArray VUKDictionaryKey::symKey() const
{
    // When nothing could be read the member stays empty, so the next call tries the file again.
    if (m_symKey.isEmpty())
        m_symKey = readFile(keyFileName());
    return m_symKey;
}

QByteArray VUKDictionaryKey::initialVector() const
{
    if (m_initialVector.isEmpty())
        m_initialVector = readFile(vectorFileName());
    return m_initialVector;
}

bool VUKDictionaryKey::writeFiles() const
{
    const bool vectorWritten = writeFile(vectorFileName(), m_initialVector);
    const bool keyWritten = writeFile(keyFileName(), m_symKey);
    // Both writes have run by now, so a failure of the first does not skip the second.
    return vectorWritten && keyWritten;
}

QByteArray VUKDictionaryKey::decryptBlock(
    QByteArray data, const QByteArray &key, const QByteArray &initVector, std::int64_t *status)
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
    data.truncate(data.size() - data.size() % VUKBlockCipher::BlockLength);
    // Of 40 bytes of data, 32 arrive here: 40 - 40 % 16.
    auto decrypted = VUKBlockCipher::decryptAes128Cbc(std::move(data), key.left(KeyLength), vector);
    if (!decrypted)
        return fail();
    if (status)
        *status = 0;
    return std::move(*decrypted);
}
