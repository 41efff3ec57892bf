/*
 * Decrypts AES-128-CBC data through OpenSSL's EVP interface, writing the plaintext over the
 * ciphertext in the by-value byte array and returning that array. Lengths are checked first, so a
 * bad argument gets its own error code; failures after that share one code and message. Nothing is
 * kept between calls.
 */
#include "VUKBlockCipher.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

const QString VUKBlockCipher::ErrorDomain = QStringLiteral("VUKBlockCipherErrorDomain");

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

std::optional<QByteArray> VUKBlockCipher::decryptAes128Cbc(
    QByteArray data, const QByteArray &key, const QByteArray &initialVector, VUKError *error)
{
    if (key.size() != KeyLength || initialVector.size() != BlockLength) {
        VUKSetError(error,
            VUKError::withDescription(ErrorDomain, BadKey,
                QStringLiteral("The key and initial vector must be %1 bytes long each (they are %2 and %3).")
                    .arg(KeyLength)
                    .arg(key.size())
                    .arg(initialVector.size())));
        return std::nullopt;
    }
    // Empty data passes, as 0 leaves no remainder; 40 bytes are refused, being two blocks and 8
    // bytes over.
    if (data.size() % BlockLength != 0) {
        VUKSetError(error,
            VUKError::withDescription(ErrorDomain, BadLength,
                QStringLiteral("The encrypted data (%1 bytes) is not a whole number of %2-byte blocks.")
                    .arg(data.size())
                    .arg(BlockLength)));
        return std::nullopt;
    }
    const auto failed = [&] {
        VUKSetError(error,
            VUKError::withDescription(ErrorDomain, CipherFailed, QStringLiteral("The data could not be decrypted.")));
        return std::nullopt;
    };
    // OpenSSL takes the length as an int, so a larger size would be cut by the cast below.
    if (data.size() > std::numeric_limits<int>::max())
        return failed();

    // Without padding every block decrypts to one block: in place, in the
    // data's own buffer.
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    // data() detaches, so a caller that kept a copy of the array still has its ciphertext.
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    int written = 0, finalWritten = 0;
    // The steps run in order and stop at the first failure. Padding must be off before the update,
    // or the library would hold back the last block and check it for padding bytes.
    if (!context
        || EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, bytesOf(key), bytesOf(initialVector)) != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1
        || EVP_DecryptUpdate(context.get(), bytes, &written, bytes, int(data.size())) != 1
        || EVP_DecryptFinal_ex(context.get(), bytes + written, &finalWritten) != 1
        || written + finalWritten != data.size())
        return failed();
    return data;
}
