/*
 * Derives a key from a password once, in withPassword(), and then uses it for any number of seal()
 * and open() calls. Both go through startCipher(), which prepares the context up to the point
 * where the data itself follows. The associated data is not part of the sealed bytes, so open()
 * must be given exactly what seal() was given.
 */
#include "VUKFKeychainCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// Lets the early returns below release the context without their own cleanup.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContextPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

unsigned char *bytesOf(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

// Starts an AES-256-GCM context for the key and nonce, fed with the associated data.
CipherContextPtr startCipher(
    bool encrypt, const unsigned char *key, const unsigned char *nonce, const QByteArray &associatedData)
{
    CipherContextPtr context(EVP_CIPHER_CTX_new());
    int ignored = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce given. An update with a null output buffer feeds associated data.
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, VUKFKeychainCipher::NonceLength, nullptr) != 1
        || EVP_CipherInit_ex(context.get(), nullptr, nullptr, key, nonce, encrypt) != 1
        || EVP_CipherUpdate(context.get(), nullptr, &ignored, bytesOf(associatedData), associatedData.size()) != 1)
        return nullptr;
    return context;
}

} // namespace

VUKFKeychainCipher::VUKFKeychainCipher(QByteArray salt, std::uint32_t iterations)
    : m_salt(std::move(salt)), m_iterations(iterations)
{
}

VUKFKeychainCipher::~VUKFKeychainCipher()
{
    // A plain memset before destruction could be optimized away. Each copy of the cipher wipes its
    // own key.
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

std::optional<VUKFKeychainCipher> VUKFKeychainCipher::withPassword(
    const QByteArray &password, const QByteArray &salt, std::uint32_t iterations)
{
    // Checked before the costly derivation. The upper bound also keeps the round count within int
    // for the cast below. A salt left empty by a failed randomBytes() is refused here.
    if (salt.size() != SaltLength || iterations == 0 || iterations > MaximumIterations)
        return std::nullopt;
    VUKFKeychainCipher cipher(salt, iterations);
    if (PKCS5_PBKDF2_HMAC(password.constData(), password.size(), bytesOf(salt), salt.size(),
            static_cast<int>(iterations), EVP_sha256(), static_cast<int>(cipher.m_key.size()), cipher.m_key.data())
        != 1)
        return std::nullopt;
    return cipher;
}

QByteArray VUKFKeychainCipher::randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(bytesOf(bytes), count) != 1)
        return {};
    return bytes;
}

std::optional<QByteArray> VUKFKeychainCipher::seal(const QByteArray &plaintext, const QByteArray &associatedData) const
{
    const QByteArray nonce = randomBytes(NonceLength);
    if (nonce.isEmpty())
        return std::nullopt;
    const CipherContextPtr context = startCipher(true, m_key.data(), bytesOf(nonce), associatedData);
    if (!context)
        return std::nullopt;

    QByteArray sealed = nonce;
    // Five bytes of plaintext give 12 + 5 + 16 = 33 bytes: ciphertext from offset 12, tag from
    // offset 17. The pointer is taken after the resize, which may move the buffer.
    sealed.resize(NonceLength + plaintext.size() + TagLength);
    unsigned char *out = bytesOf(sealed) + NonceLength;
    int written = 0;
    int finalWritten = 0;
    // GCM does not pad, so the ciphertext is as long as the plaintext. The tag exists only after
    // the final call.
    if (EVP_EncryptUpdate(context.get(), out, &written, bytesOf(plaintext), plaintext.size()) != 1
        || EVP_EncryptFinal_ex(context.get(), out + written, &finalWritten) != 1
        || written + finalWritten != plaintext.size()
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagLength, out + plaintext.size()) != 1)
        return std::nullopt;
    return sealed;
}

std::optional<QByteArray> VUKFKeychainCipher::open(const QByteArray &sealed, const QByteArray &associatedData) const
{
    // The shortest sealed data is 28 bytes, an empty plaintext; anything less would make the
    // length below negative.
    if (sealed.size() < NonceLength + TagLength)
        return std::nullopt;
    const CipherContextPtr context = startCipher(false, m_key.data(), bytesOf(sealed), associatedData);
    if (!context)
        return std::nullopt;

    const qsizetype length = sealed.size() - NonceLength - TagLength;
    // A copy, because the control call takes a non-const pointer.
    QByteArray tag = sealed.right(TagLength);
    QByteArray plaintext(length, '\0');
    int written = 0;
    int finalWritten = 0;
    // The final call compares the tag. Until it succeeds the decrypted bytes are unverified, so on
    // failure they are wiped and never returned.
    const bool opened
        = EVP_DecryptUpdate(context.get(), bytesOf(plaintext), &written, bytesOf(sealed) + NonceLength, length) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagLength, bytesOf(tag)) == 1
        && EVP_DecryptFinal_ex(context.get(), bytesOf(plaintext) + written, &finalWritten) == 1;
    if (!opened) {
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return std::nullopt;
    }
    return plaintext;
}
