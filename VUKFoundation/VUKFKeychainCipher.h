#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// The encryption of a keychain file: a 256-bit key derived from the keychain's
// password with PBKDF2-HMAC-SHA256 over a random salt, and AES-256-GCM with a
// fresh random nonce for every sealing. Sealed data is nonce, ciphertext and
// tag; associated data (the file's header) is authenticated with it. The key
// is wiped from memory when the cipher goes.
class VUKFKeychainCipher {
public:
    static constexpr int SaltLength = 16;
    static constexpr int NonceLength = 12;
    static constexpr int TagLength = 16;
    static constexpr std::uint32_t DefaultIterations = 600000;
    // Files naming more rounds than this are refused rather than worked on for minutes.
    static constexpr std::uint32_t MaximumIterations = 10000000;

    // Derives the key; none for a salt of the wrong length, a round count of 0
    // or above the maximum, or when the derivation fails.
    static std::optional<VUKFKeychainCipher> withPassword(
        const QByteArray &password, const QByteArray &salt, std::uint32_t iterations);
    // Bytes from the system's secure random source; empty when it fails.
    static QByteArray randomBytes(int count);

    VUKFKeychainCipher(const VUKFKeychainCipher &other) = default;
    VUKFKeychainCipher &operator=(const VUKFKeychainCipher &other) = default;
    ~VUKFKeychainCipher();

    const QByteArray &salt() const { return m_salt; }
    std::uint32_t iterations() const { return m_iterations; }

    std::optional<QByteArray> seal(const QByteArray &plaintext, const QByteArray &associatedData) const;
    // None when the data was sealed with another key or changed since.
    std::optional<QByteArray> open(const QByteArray &sealed, const QByteArray &associatedData) const;

private:
    VUKFKeychainCipher(QByteArray salt, std::uint32_t iterations);

    std::array<unsigned char, 32> m_key{};
    QByteArray m_salt;
    std::uint32_t m_iterations = 0;
};
