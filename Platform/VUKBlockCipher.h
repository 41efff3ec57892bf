#pragma once

#include "VUKError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The block cipher the programme's services use for files they hand out
// encrypted (the shipped dictionaries): AES-128 in CBC mode without padding,
// through OpenSSL's libcrypto. Stateless; any thread.
class VUKBlockCipher {
public:
    static const QString ErrorDomain;
    enum ErrorCode {
        BadKey = VUKFourCharCode("bkey"), // a key or initial vector that is not 16 bytes long
        BadLength = VUKFourCharCode("blen"), // data that is not a whole number of 16-byte blocks
        CipherFailed = VUKFourCharCode("bcip"), // the library could not set up or run the cipher
    };

    static constexpr qsizetype BlockLength = 16;
    static constexpr qsizetype KeyLength = 16;

    // The decrypted bytes, as long as the data; none (and an error) for a key
    // or initial vector of the wrong length, data whose length is not a
    // multiple of 16, or a failure of the library. No padding is removed: a
    // wrong key gives bytes of the right length that make no sense, so the
    // caller checks what it reads. Data handed over by moving is decrypted in
    // its own buffer, so a large file needs no second one.
    static std::optional<QByteArray> decryptAes128Cbc(
        QByteArray data, const QByteArray &key, const QByteArray &initialVector, VUKError *error = nullptr);
};
