/*
 * Checks that block decryption undoes what the openssl command encrypts, and that a key and vector
 * written to a folder can be read back from it. Each decryption test builds its ciphertext with
 * the separate openssl program, so an error made the same way in both directions cannot pass
 * unnoticed. The file tests work below the test environment's home path and hand over from one
 * object to the next only through the folder.
 */
#include "VUKDictionaryKey.h"
#include "VUKOnlineTestTools.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using VUKOnlineTestTools::hex;

// Fills whole 32-bit words, so `size` should be a multiple of 4: 16 gives four words, while 18
// would leave the last two bytes zero.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// Encrypted by the openssl command: AES-128-CBC, no padding.
QByteArray opensslEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &vector)
{
    // With -nopad openssl rejects input that is not a multiple of 16 bytes, so callers pass whole
    // blocks; the output is then exactly as long as the input.
    const auto result = VUKOnlineTestTools::run(
        QStringLiteral("openssl"), {"enc", "-aes-128-cbc", "-nopad", "-K", hex(key), "-iv", hex(vector)}, plain);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    return result.output;
}

// Four blocks, padded with spaces as the service pads its dictionaries.
const QByteArray plain
    = QByteArray("<dictionary><word>Smith</word><word>Jones</word></dictionary>").leftJustified(64, ' ');

TEST(VUKDictionaryKeyDecrypt, SixteenByteKey)
{
    ASSERT_EQ(plain.size() % 16, 0);
    const QByteArray key = randomBytes(16), vector = randomBytes(16);
    // Starts at neither 0 nor -1, so the check below proves that the call stored a status.
    std::int64_t status = 7;
    EXPECT_EQ(VUKDictionaryKey::decryptBlock(opensslEncrypt(plain, key, vector), key, vector, &status), plain);
    EXPECT_EQ(status, 0);
}

TEST(VUKDictionaryKeyDecrypt, OnlyTheFirstSixteenBytesOfALongerKeyCount)
{
    const QByteArray key = randomBytes(32), vector = randomBytes(32);
    const QByteArray encrypted = opensslEncrypt(plain, key.left(16), vector.left(16));
    EXPECT_EQ(VUKDictionaryKey::decryptBlock(encrypted, key, vector), plain);
}

TEST(VUKDictionaryKeyDecrypt, NoVectorMeansSixteenZeroBytes)
{
    const QByteArray key = randomBytes(16);
    const QByteArray encrypted = opensslEncrypt(plain, key, QByteArray(16, '\0'));
    std::int64_t status = 7;
    EXPECT_EQ(VUKDictionaryKey::decryptBlock(encrypted, key, {}, &status), plain);
    EXPECT_EQ(status, 0);
}

TEST(VUKDictionaryKeyDecrypt, ATrailingPartialBlockIsDropped)
{
    const QByteArray key = randomBytes(16), vector = randomBytes(16);
    // 32 encrypted bytes plus 3 make 35: two whole blocks are decrypted and the 3 left over are
    // ignored.
    const QByteArray encrypted = opensslEncrypt(plain.left(32), key, vector) + "xyz";
    ASSERT_EQ(encrypted.size(), 35);
    EXPECT_EQ(VUKDictionaryKey::decryptBlock(encrypted, key, vector), plain.left(32));
}

TEST(VUKDictionaryKeyDecrypt, ShortValuesGiveNothing)
{
    const QByteArray encrypted = opensslEncrypt(plain, QByteArray(16, 'k'), QByteArray(16, 'v'));
    std::int64_t status = 0;
    EXPECT_TRUE(VUKDictionaryKey::decryptBlock(encrypted, QByteArray(15, 'k'), QByteArray(16, 'v'), &status).isEmpty());
    EXPECT_EQ(status, -1);
    status = 0;
    // A vector that is present but short is refused, unlike an empty one, which counts as zeros.
    EXPECT_TRUE(VUKDictionaryKey::decryptBlock(encrypted, QByteArray(16, 'k'), QByteArray(8, 'v'), &status).isEmpty());
    EXPECT_EQ(status, -1);
    status = 0;
    EXPECT_TRUE(VUKDictionaryKey::decryptBlock(encrypted, {}, {}, &status).isEmpty());
    EXPECT_EQ(status, -1);
}

TEST(VUKDictionaryKeyFiles, AreRawOwnerOnlyAndReadByTheNextSession)
{
    const QString folder = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("Application Support/Quorvik"));
    const QByteArray key = randomBytes(16), vector = randomBytes(16);
    {
        VUKDictionaryKey first(folder);
        first.setSymKey(key);
        first.setInitialVector(vector);
        EXPECT_TRUE(first.writeFiles());
    }
    for (const QString &name : {VUKDictionaryKey::keyFileName(), VUKDictionaryKey::vectorFileName()}) {
        // Qt also reports the current user's own access; those read and write bits are masked out
        // so that only the owner's may remain.
        const QFile file(QDir(folder).filePath(name));
        EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << name.toStdString();
    }
    // Literal names pin the names on disk, which a later session depends on.
    EXPECT_EQ(VUKTestFiles::contentsOf(QDir(folder).filePath("k.bin")), key);
    EXPECT_EQ(VUKTestFiles::contentsOf(QDir(folder).filePath("iv.bin")), vector);

    VUKDictionaryKey offline(folder);
    EXPECT_EQ(offline.symKey(), key);
    EXPECT_EQ(offline.initialVector(), vector);
}

TEST(VUKDictionaryKeyFiles, NoFilesNoKey)
{
    VUKDictionaryKey none(QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("empty")));
    EXPECT_TRUE(none.symKey().isEmpty());
    EXPECT_TRUE(none.initialVector().isEmpty());
}

} // namespace
