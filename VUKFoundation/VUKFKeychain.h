#pragma once

#include "VUKFKeychainStore.h"
#include "VUKURLCredential.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Keeps user credentials as generic-password items of a named service: the
// account is the user name, the secret the password's UTF-8 bytes. The user's
// default keychain (defaultKeychain(), the desktop's Secret Service) keeps them
// across runs; a private keychain (keychainAtPath()) is an encrypted file that
// goes with its object. No operation reports an error: a failed search answers
// none, a failed store false, a failed removal nothing.
class VUKFKeychain {
public:
    // Receives each credential found and its position among the items found;
    // answers whether the credential is wanted. Setting `stop` ends the search
    // after this credential.
    using CredentialTest = std::function<bool(const VUKURLCredential &credential, qsizetype index, bool &stop)>;

    // The one keychain over the user's Secret Service, made on first use and
    // kept for the whole process. Its credentials are permanent.
    static VUKFKeychain &defaultKeychain();

    // A new private keychain (VUKFPrivateKeychain::initWithPath()); null when
    // it cannot be made.
    static std::unique_ptr<VUKFKeychain> keychainAtPath(const QString &path, const QString &password);

    // A keychain over the given store; null without one.
    static std::unique_ptr<VUKFKeychain> initWithStore(std::unique_ptr<VUKFKeychainStore> store);

    // Over a store that must not be null (initWithStore() checks).
    explicit VUKFKeychain(std::unique_ptr<VUKFKeychainStore> store);
    virtual ~VUKFKeychain();
    VUKFKeychain(const VUKFKeychain &) = delete;
    VUKFKeychain &operator=(const VUKFKeychain &) = delete;

    // The credentials of the service that the test accepts, in the keychain's
    // order (possibly none of them). None when the search fails or finds no
    // item. An empty test accepts every credential.
    std::optional<QList<VUKURLCredential>> credentialsForService(const QString &service, const CredentialTest &test);

    // The credential of one found item: its account as the user and its secret
    // as UTF-8 text; none when the item lacks a service, an account or a
    // readable secret.
    virtual std::optional<VUKURLCredential> credentialWithAttributes(const VUKFKeychainStore::Item &item) const;

    // Stores the credential as the one item of the service, replacing the
    // account and password of what the service held. False for a credential
    // without a user or a password, or with a password that is not proper
    // UTF-16 text, and when the store refuses.
    bool setCredential(const VUKURLCredential &credential, const QString &service);

    // Deletes every item of the service.
    void removeCredentialsForService(const QString &service);

protected:
    VUKFKeychainStore &underlyingKeychain() const { return *m_store; }

private:
    std::unique_ptr<VUKFKeychainStore> m_store;
};
