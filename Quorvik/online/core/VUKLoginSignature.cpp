#include "VUKLoginSignature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

QByteArray VUKLoginSignature::of(const VUKURLCredential &credential)
{
    if (!credential.hasPassword())
        return {};
    const QByteArray bytes = credential.user().toUtf8() + credential.password().toUtf8();
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), reinterpret_cast<unsigned char *>(digest.data()), &length,
            EVP_sha256(), nullptr)
        != 1)
        return {};
    digest.truncate(qsizetype(length));
    return digest;
}

bool VUKLoginSignature::matches(const VUKURLCredential &credential, const QByteArray &stored)
{
    const QByteArray digest = of(credential);
    return !digest.isEmpty() && digest.size() == stored.size()
        && CRYPTO_memcmp(digest.constData(), stored.constData(), size_t(digest.size())) == 0;
}
