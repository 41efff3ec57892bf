#pragma once

#include <QByteArray>

// Where the dictionary key comes from: the online service, which receives it
// at sign-in. Shipped dictionaries are stored encrypted (AES-128-CBC without
// padding, VUKBlockCipher); while no key is held (an empty key) they are read
// as they are.
class VUKDictionaryKeyProvider {
public:
    virtual ~VUKDictionaryKeyProvider() = default;
    // The 16-byte key, or empty while none is held.
    virtual QByteArray symKey() const = 0;
    // The 16-byte initial vector for the same cipher.
    virtual QByteArray initialVector() const = 0;
};

// A key provider holding a given key and initial vector: for tests, and for
// callers that already have them.
class VUKFixedDictionaryKeyProvider : public VUKDictionaryKeyProvider {
public:
    VUKFixedDictionaryKeyProvider(QByteArray key, QByteArray initialVector)
        : m_key(std::move(key)), m_initialVector(std::move(initialVector))
    {
    }

    QByteArray symKey() const override { return m_key; }
    QByteArray initialVector() const override { return m_initialVector; }

private:
    QByteArray m_key;
    QByteArray m_initialVector;
};
