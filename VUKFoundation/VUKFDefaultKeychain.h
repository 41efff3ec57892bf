#pragma once

#include "VUKFKeychain.h"

// The keychain over the user's Secret Service (the desktop keyring). Its
// credentials are permanent. Every call is bounded in time: without a
// reachable, unlocked Secret Service it answers none or false within a few
// seconds, and it never keeps a secret anywhere else.
class VUKFDefaultKeychain : public VUKFKeychain {
public:
    VUKFDefaultKeychain();
    // Over another store, for a Secret Service reached with other limits.
    explicit VUKFDefaultKeychain(std::unique_ptr<VUKFKeychainStore> store);

    std::optional<VUKURLCredential> credentialWithAttributes(const VUKFKeychainStore::Item &item) const override;
};
