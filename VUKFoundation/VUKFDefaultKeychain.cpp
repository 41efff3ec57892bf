/*
 * Puts a keychain over the Secret Service store, or over one handed in, and adjusts the
 * credentials that the base class builds.
 */
#include "VUKFDefaultKeychain.h"

#include "VUKFSecretServiceStore.h"

VUKFDefaultKeychain::VUKFDefaultKeychain() : VUKFKeychain(std::make_unique<VUKFSecretServiceStore>())
{
}

VUKFDefaultKeychain::VUKFDefaultKeychain(std::unique_ptr<VUKFKeychainStore> store) : VUKFKeychain(std::move(store))
{
}

std::optional<VUKURLCredential> VUKFDefaultKeychain::credentialWithAttributes(const VUKFKeychainStore::Item &item) const
{
    std::optional<VUKURLCredential> credential = VUKFKeychain::credentialWithAttributes(item);
    // The base class answers with Persistence::None, so the credential is rebuilt with the same
    // user and password.
    if (credential && credential->hasPassword())
        credential
            = VUKURLCredential(credential->user(), credential->password(), VUKURLCredential::Persistence::Permanent);
    return credential;
}
