/*
 * Checks AES-128 CBC decryption against standard vectors: the plain bytes must come back in full,
 * the caller's buffer must stay as it was, and input of a wrong size must be refused with the
 * matching error code. Both tests share one set of constants, and the refused cases are cut from
 * or built out of it.
 */
#include "VUKBlockCipher.h"

#include <gtest/gtest.h>

namespace {

// NIST SP 800-38A, F.2.2 CBC-AES128.Decrypt, the first two blocks.
const QByteArray kKey = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray kIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray kCipherText = QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
const QByteArray kPlainText = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");

TEST(VUKBlockCipherTest, DecryptsTheStandardVectorsWithoutRemovingPadding)
{
    // The plain text ends in 0x51, which is 81 and no valid padding length for 16-byte blocks, so
    // stripping padding could not give these 32 bytes.
    EXPECT_EQ(VUKBlockCipher::decryptAes128Cbc(kCipherText, kKey, kIv), kPlainText);
    // A moved buffer is decrypted in place; a copied one leaves the original.
    QByteArray shared = kCipherText;
    EXPECT_EQ(VUKBlockCipher::decryptAes128Cbc(shared, kKey, kIv), kPlainText);
    EXPECT_EQ(shared, kCipherText);
    EXPECT_EQ(VUKBlockCipher::decryptAes128Cbc(QByteArray(), kKey, kIv), QByteArray());
}

TEST(VUKBlockCipherTest, RefusesWhatCannotBeDecrypted)
{
    struct Case {
        const char *fault;
        QByteArray data, key, iv;
        VUKBlockCipher::ErrorCode code;
    };
    // 20 bytes are one block and 4 over; key and initial vector must be 16 bytes each, so 8, 0 and
    // 32 are refused.
    const Case cases[] = {
        {"length not a multiple of 16", kCipherText.left(20), kKey, kIv, VUKBlockCipher::BadLength},
        {"short key", kCipherText, kKey.left(8), kIv, VUKBlockCipher::BadKey},
        {"no key", kCipherText, QByteArray(), kIv, VUKBlockCipher::BadKey},
        {"long initial vector", kCipherText, kKey, kIv + kIv, VUKBlockCipher::BadKey},
    };
    for (const Case &c : cases) {
        VUKError error;
        EXPECT_FALSE(VUKBlockCipher::decryptAes128Cbc(c.data, c.key, c.iv, &error)) << c.fault;
        EXPECT_EQ(error.domain(), VUKBlockCipher::ErrorDomain) << c.fault;
        EXPECT_EQ(error.code(), c.code) << c.fault;
        EXPECT_FALSE(error.localizedDescription().isEmpty()) << c.fault;
    }
    // A wrong key gives bytes that make no sense, for the reader to refuse.
    const auto wrong = VUKBlockCipher::decryptAes128Cbc(kCipherText, QByteArray(16, 'k'), kIv);
    // Ends the test on a refusal, since the next line dereferences the result.
    ASSERT_TRUE(wrong);
    EXPECT_NE(*wrong, kPlainText);
}

} // namespace
