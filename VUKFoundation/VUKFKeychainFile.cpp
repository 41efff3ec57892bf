/*
 * Keeps a list of keychain items in one encrypted file. The file is a clear header (magic,
 * version, round count, salt) followed by the sealed item list, with the header as associated
 * data. create() writes an empty list, and open() derives the key from the stored salt and rounds.
 * Afterwards each operation reads and decrypts the whole file again, and a change rewrites all of
 * it; no decoded items are kept in the object. The mutex is taken by the public operations, while
 * readItems() and writeItems() expect the caller to hold it.
 */
#include "VUKFKeychainFile.h"

#include "VUKFileWrite.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QMutexLocker>
#include <QtEndian>

#include <openssl/crypto.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray magic = QByteArrayLiteral("QVKC");
constexpr char formatVersion = 1;
// 25 bytes: magic at offset 0, version at 4, round count at 5, salt at 9.
constexpr qsizetype headerLength = 4 + 1 + 4 + VUKFKeychainCipher::SaltLength;
// Far above any real keychain; a bigger file is not ours.
constexpr off_t maximumFileSize = 16 * 1024 * 1024;

// Wipes a buffer that held secrets before it is freed.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
}

// The fsync makes success mean that the data was flushed, which matters before writeItems()
// renames the file into place.
bool writeAll(int descriptor, const QByteArray &data)
{
    return VUKFileWrite::all(descriptor, data.constData(), std::size_t(data.size())) == 0 && ::fsync(descriptor) == 0;
}

// Writes to a descriptor that was just opened, then closes it.
bool writeAndClose(int descriptor, const QByteArray &data)
{
    const bool written = writeAll(descriptor, data);
    // The close stands first in the expression so that the descriptor is released even when
    // writing failed.
    return ::close(descriptor) == 0 && written;
}

std::optional<QByteArray> readFile(const QString &path)
{
    // O_NOFOLLOW refuses a path whose last component is a symbolic link.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status { };
    std::optional<QByteArray> contents;
    // The checks use the open descriptor, so they concern the very file that is read. The size
    // limit bounds the allocation below.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maximumFileSize) {
        QByteArray bytes(static_cast<qsizetype>(status.st_size), '\0');
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            // End of file before the expected size means the file shrank meanwhile; the incomplete
            // contents are then not returned.
            if (got <= 0)
                break;
            done += got;
        }
        if (done == bytes.size())
            contents = bytes;
    }
    ::close(descriptor);
    return contents;
}

QByteArray encodeItems(const QList<VUKFKeychainStore::Item> &items)
{
    // Room for the whole encoding up front: a buffer that grew while the
    // stream wrote would leave copies of the secrets in freed memory, where
    // wipe() cannot reach them.
    qsizetype size = 4;
    // Twelve bytes are the three 4-byte length fields, and each UTF-16 unit takes two. Service
    // "ab", account "c" and a 3-byte secret need 12 + 6 + 3 = 21, after 4 for the item count.
    for (const VUKFKeychainStore::Item &item : items)
        size += 12 + 2 * (item.service.size() + item.account.size()) + item.secret.value_or(QByteArray()).size();
    QByteArray plaintext;
    plaintext.reserve(size);
    QDataStream stream(&plaintext, QIODevice::WriteOnly);
    // Pinned, here and in decodeItems(), so that a newer Qt still reads and writes the same
    // format.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << quint32(items.size());
    for (const VUKFKeychainStore::Item &item : items)
        stream << item.service << item.account << item.secret.value_or(QByteArray());
    return plaintext;
}

std::optional<QList<VUKFKeychainStore::Item>> decodeItems(const QByteArray &plaintext)
{
    QDataStream stream(plaintext);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    stream >> count;
    // An item takes at least 12 bytes, so a count above the number of bytes cannot be right.
    if (count > quint32(plaintext.size()))
        return std::nullopt;
    QList<VUKFKeychainStore::Item> items;
    for (quint32 index = 0; index < count && stream.status() == QDataStream::Ok; ++index) {
        VUKFKeychainStore::Item item;
        QByteArray secret;
        stream >> item.service >> item.account >> secret;
        item.secret = secret;
        items.append(item);
    }
    // Bytes left over are refused just like missing ones.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return items;
}

} // namespace

VUKFKeychainFile::VUKFKeychainFile(QString path, VUKFKeychainCipher cipher)
    : m_path(std::move(path)), m_cipher(std::move(cipher))
{
}

std::unique_ptr<VUKFKeychainFile> VUKFKeychainFile::create(const QString &path, const QByteArray &password)
{
    if (path.isEmpty())
        return nullptr;
    const QByteArray salt = VUKFKeychainCipher::randomBytes(VUKFKeychainCipher::SaltLength);
    std::optional<VUKFKeychainCipher> cipher
        = VUKFKeychainCipher::withPassword(password, salt, VUKFKeychainCipher::DefaultIterations);
    if (!cipher)
        return nullptr;
    auto file = std::make_unique<VUKFKeychainFile>(path, std::move(*cipher));

    // The empty list still encodes to a 4-byte count, so a new file has 25 + 12 + 4 + 16 = 57
    // bytes.
    std::optional<QByteArray> sealed = file->m_cipher.seal(encodeItems({}), file->header());
    if (!sealed)
        return nullptr;
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes creation fail when the path already exists, so an existing keychain is not
    // overwritten. Mode 0600 limits access to the owner.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return nullptr;
    // Removing the file on failure is right only because O_EXCL guarantees that this call created
    // it.
    if (!writeAndClose(descriptor, file->header() + *sealed)) {
        ::unlink(name.constData());
        return nullptr;
    }
    return file;
}

std::unique_ptr<VUKFKeychainFile> VUKFKeychainFile::open(const QString &path, const QByteArray &password)
{
    const std::optional<QByteArray> contents = readFile(path);
    // The length test comes first; the reads of version, rounds and salt below rely on it.
    if (!contents || contents->size() < headerLength || !contents->startsWith(magic)
        || contents->at(magic.size()) != formatVersion)
        return nullptr;
    // The count is read from the file before anything is authenticated; withPassword() refuses 0
    // and values above its maximum.
    const quint32 iterations = qFromBigEndian<quint32>(contents->constData() + magic.size() + 1);
    const QByteArray salt
        = contents->mid(headerLength - VUKFKeychainCipher::SaltLength, VUKFKeychainCipher::SaltLength);
    std::optional<VUKFKeychainCipher> cipher = VUKFKeychainCipher::withPassword(password, salt, iterations);
    if (!cipher)
        return nullptr;
    auto file = std::make_unique<VUKFKeychainFile>(path, std::move(*cipher));
    // This read is the password check: a wrong password derives another key, and the tag does not
    // match.
    if (!file->readItems())
        return nullptr;
    return file;
}

QByteArray VUKFKeychainFile::header() const
{
    QByteArray header = magic;
    header.append(formatVersion);
    char rounds[4];
    // Big-endian on every machine: 600000 is stored as 00 09 27 C0.
    qToBigEndian<quint32>(m_cipher.iterations(), rounds);
    header.append(rounds, sizeof rounds);
    header.append(m_cipher.salt());
    return header;
}

std::optional<QList<VUKFKeychainStore::Item>> VUKFKeychainFile::readItems() const
{
    const std::optional<QByteArray> contents = readFile(m_path);
    const QByteArray expectedHeader = header();
    // The header must match this object's salt and rounds. A file replaced by a keychain with
    // another salt is refused, as the key held here would not fit it.
    if (!contents || !contents->startsWith(expectedHeader))
        return std::nullopt;
    std::optional<QByteArray> plaintext = m_cipher.open(contents->mid(expectedHeader.size()), expectedHeader);
    if (!plaintext)
        return std::nullopt;
    std::optional<QList<Item>> items = decodeItems(*plaintext);
    wipe(*plaintext);
    return items;
}

bool VUKFKeychainFile::writeItems(const QList<Item> &items) const
{
    QByteArray plaintext = encodeItems(items);
    const std::optional<QByteArray> sealed = m_cipher.seal(plaintext, header());
    // Wiped before the result is tested, so both outcomes are covered.
    wipe(plaintext);
    if (!sealed)
        return false;

    // The temporary file lies beside the target because rename() cannot cross file systems.
    // mkostemp() needs the six X characters and replaces them in this buffer with the name it
    // chose.
    QByteArray temporary = QFile::encodeName(m_path) + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (descriptor < 0)
        return false;
    // The rename swaps the file in one step, so a reader finds either the old or the new contents.
    // On failure the old file stays as it was.
    if (!writeAndClose(descriptor, header() + *sealed)
        || ::rename(temporary.constData(), QFile::encodeName(m_path).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool VUKFKeychainFile::remove()
{
    const QMutexLocker locker(&m_mutex);
    // A file that is already gone counts as removed.
    return ::unlink(QFile::encodeName(m_path).constData()) == 0 || errno == ENOENT;
}

std::optional<QList<VUKFKeychainStore::Item>> VUKFKeychainFile::itemsForService(const QString &service)
{
    const QMutexLocker locker(&m_mutex);
    std::optional<QList<Item>> items = readItems();
    // No match gives an empty list; none is answered only when the file could not be read or
    // decrypted.
    if (items)
        items->removeIf([&service](const Item &item) { return item.service != service; });
    return items;
}

bool VUKFKeychainFile::replaceItemsForService(const QString &service, const QString &account, const QByteArray &secret)
{
    // Held across both reading and writing; otherwise two threads could start from the same list
    // and one change would be lost. The mutex does not cover other processes.
    const QMutexLocker locker(&m_mutex);
    std::optional<QList<Item>> items = readItems();
    if (!items)
        return false;
    // One rewrite adds the new item and drops the earlier ones together.
    items->removeIf([&service](const Item &item) { return item.service == service; });
    items->append(Item{service, account, secret});
    return writeItems(*items);
}

void VUKFKeychainFile::removeItemsForService(const QString &service)
{
    const QMutexLocker locker(&m_mutex);
    std::optional<QList<Item>> items = readItems();
    // The file is rewritten only when an item was actually dropped.
    if (items && items->removeIf([&service](const Item &item) { return item.service == service; }) > 0)
        writeItems(*items);
}
