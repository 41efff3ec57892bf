/*
 * Turns the raw items of a store into credentials and back, leaving storage itself to the
 * VUKFKeychainStore it owns. Searches pass each item through the virtual
 * credentialWithAttributes(), which lets a derived keychain change the result. The static
 * functions choose which kind of keychain the caller gets.
 */
#include "VUKFKeychain.h"

#include "VUKFDefaultKeychain.h"
#include "VUKFPrivateKeychain.h"

VUKFKeychain::VUKFKeychain(std::unique_ptr<VUKFKeychainStore> store) : m_store(std::move(store))
{
}

VUKFKeychain::~VUKFKeychain() = default;

VUKFKeychain &VUKFKeychain::defaultKeychain()
{
    // A function-local static is constructed once, on first use, even when several threads arrive
    // together.
    static VUKFDefaultKeychain keychain;
    return keychain;
}

std::unique_ptr<VUKFKeychain> VUKFKeychain::keychainAtPath(const QString &path, const QString &password)
{
    return VUKFPrivateKeychain::initWithPath(path, password);
}

std::unique_ptr<VUKFKeychain> VUKFKeychain::initWithStore(std::unique_ptr<VUKFKeychainStore> store)
{
    if (!store)
        return nullptr;
    return std::make_unique<VUKFKeychain>(std::move(store));
}

std::optional<QList<VUKURLCredential>> VUKFKeychain::credentialsForService(
    const QString &service, const CredentialTest &test)
{
    const std::optional<QList<VUKFKeychainStore::Item>> items = m_store->itemsForService(service);
    if (!items || items->isEmpty())
        return std::nullopt;

    QList<VUKURLCredential> accepted;
    bool stop = false;
    for (qsizetype index = 0; index < items->size() && !stop; ++index) {
        const std::optional<VUKURLCredential> credential = credentialWithAttributes(items->at(index));
        // The index counts skipped items too. The loop looks at `stop` only afterwards, so the
        // credential that sets it is still kept when accepted.
        if (credential && (!test || test(*credential, index, stop)))
            accepted.append(*credential);
    }
    return accepted;
}

std::optional<VUKURLCredential> VUKFKeychain::credentialWithAttributes(const VUKFKeychainStore::Item &item) const
{
    if (item.service.isNull() || item.account.isNull() || !item.secret)
        return std::nullopt;
    return VUKURLCredential(item.account, QString::fromUtf8(*item.secret), VUKURLCredential::Persistence::None);
}

bool VUKFKeychain::setCredential(const VUKURLCredential &credential, const QString &service)
{
    // An unpaired surrogate would become a replacement character in UTF-8, and the password read
    // back would differ.
    if (credential.user().isNull() || !credential.hasPassword() || !credential.password().isValidUtf16())
        return false;
    return m_store->replaceItemsForService(service, credential.user(), credential.password().toUtf8());
}

void VUKFKeychain::removeCredentialsForService(const QString &service)
{
    m_store->removeItemsForService(service);
}
