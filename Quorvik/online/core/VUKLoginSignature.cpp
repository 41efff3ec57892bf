/*
 * Turns a credential into a value that can later confirm the same user name and password, and
 * checks credentials against it. A new signature carries its own cost settings and salt, so a
 * check repeats the derivation with those, not with the current constants. Failed crypto calls
 * come back as empty arrays, which the comparison refuses. The earlier form takes its own path,
 * chosen before any parsing.
 */
#include "VUKLoginSignature.h"

#include "VUKPrivateFolder.h"
#include "VUKUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// VUKOnlineService reads and removes the value under its own copy of this name, so the two must
// stay equal.
const QString SignatureKey = QStringLiteral("LastLoginSignature");
const QByteArray Scheme = "scrypt";
constexpr int LogN = 15;
constexpr int BlockSize = 8;
constexpr int Parallelism = 1;
constexpr int SaltBytes = 16;
// matches() refuses a stored key of another length, so changing this makes existing signatures
// unusable.
constexpr int KeyBytes = 32;
// Above what any signature of ours asks (32 MiB for N = 2^15, r = 8):
// a stored value naming more is refused rather than derived.
constexpr int MaximumLogN = 20;
constexpr int MaximumBlockSize = 16;
// scrypt needs about 128 * r * N bytes. Values within both maxima can still exceed this limit: N =
// 2^20 with r = 16 needs 2 GiB, so the derivation fails and nothing matches.
constexpr std::uint64_t MemoryLimit = std::uint64_t(1) << 30;
constexpr int LegacyDigestBytes = 32;

// The user name's length (4 bytes, big-endian), the user name and the
// password, in UTF-8: unlike the two names run together, no other pair of
// names gives the same bytes ("teste" and "rtest" against "tester" and "test").
QByteArray secretOf(const VUKURLCredential &credential)
{
    const QByteArray user = credential.user().toUtf8();
    const auto length = quint32(user.size());
    QByteArray secret;
    for (int shift = 24; shift >= 0; shift -= 8)
        secret.append(char((length >> shift) & 0xFF));
    return secret + user + credential.password().toUtf8();
}

// The earlier form's input: the two names run together.
QByteArray legacySecretOf(const VUKURLCredential &credential)
{
    return credential.user().toUtf8() + credential.password().toUtf8();
}

QByteArray derive(const QByteArray &secret, const QByteArray &salt, int logN, int blockSize, int parallelism)
{
    QByteArray key(KeyBytes, Qt::Uninitialized);
    if (EVP_PBE_scrypt(secret.constData(), size_t(secret.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()), std::uint64_t(1) << logN,
            std::uint64_t(blockSize), std::uint64_t(parallelism), MemoryLimit,
            reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()))
        != 1)
        return {};
    return key;
}

QByteArray legacyDigest(const QByteArray &secret)
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(secret.constData(), size_t(secret.size()), reinterpret_cast<unsigned char *>(digest.data()), &length,
            EVP_sha256(), nullptr)
        != 1)
        return {};
    digest.truncate(qsizetype(length));
    return digest;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Two empty arrays count as different, so a failed derivation or digest cannot pass as a
    // match. CRYPTO_memcmp reads the same length from both, hence the size check first.
    return !a.isEmpty() && a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// Makes the file owner-only, creating it (empty) when it is missing.
void makeOwnerOnly(const QString &path)
{
    if (path.isEmpty())
        return;
    VUKPrivateFolder::make(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    // Without O_TRUNC the existing settings survive. The mode counts only for a newly created
    // file, so fchmod follows for an older one; a symbolic link at the path makes the open fail.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0) {
        ::fchmod(descriptor, 0600);
        ::close(descriptor);
    }
}

} // namespace

QByteArray VUKLoginSignature::of(const VUKURLCredential &credential)
{
    if (!credential.hasPassword())
        return {};
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        return {};
    const QByteArray key = derive(secretOf(credential), salt, LogN, BlockSize, Parallelism);
    if (key.isEmpty())
        return {};
    // Base64 has no '$', so the value splits into exactly six parts. With the present constants it
    // takes 14 + 24 + 1 + 44 = 83 bytes, too long for needsReplacing() to take it for a digest.
    return Scheme + '$' + QByteArray::number(LogN) + '$' + QByteArray::number(BlockSize) + '$'
        + QByteArray::number(Parallelism) + '$' + salt.toBase64() + '$' + key.toBase64();
}

bool VUKLoginSignature::matches(const VUKURLCredential &credential, const QByteArray &stored)
{
    if (!credential.hasPassword() || stored.isEmpty())
        return false;
    // Comes before the split because a raw digest may hold a '$' byte anywhere.
    if (needsReplacing(stored))
        return sameBytes(legacyDigest(legacySecretOf(credential)), stored);
    const QByteArray secret = secretOf(credential);
    const QList<QByteArray> parts = stored.split('$');
    if (parts.size() != 6 || parts[0] != Scheme)
        return false;
    bool ok[3] = {};
    const int logN = parts[1].toInt(&ok[0]);
    const int blockSize = parts[2].toInt(&ok[1]);
    const int parallelism = parts[3].toInt(&ok[2]);
    // The range of logN is checked before derive() shifts by it, so a damaged value cannot cause a
    // negative or oversized shift.
    if (!ok[0] || !ok[1] || !ok[2] || logN < 1 || logN > MaximumLogN || blockSize < 1 || blockSize > MaximumBlockSize
        || parallelism != 1)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[4], QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[5], QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != KeyBytes)
        return false;
    return sameBytes(derive(secret, salt.decoded, logN, blockSize, parallelism), key.decoded);
}

bool VUKLoginSignature::needsReplacing(const QByteArray &stored)
{
    return stored.size() == LegacyDigestBytes && !stored.startsWith(Scheme + '$');
}

void VUKLoginSignature::store(VUKUserDefaults &preferences, const QByteArray &signature)
{
    // Removing the old value matters when no signature could be made: with nothing stored,
    // matches() refuses every offline sign-in.
    if (signature.isEmpty()) {
        preferences.removeObjectForKey(SignatureKey);
    } else {
        makeOwnerOnly(preferences.fileName());
        preferences.setObject(SignatureKey, signature);
    }
    preferences.synchronize();
}
