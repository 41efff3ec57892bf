#pragma once

#include "VUKFKeychainStore.h"

#include <chrono>

// Generic-password items in the desktop's Secret Service (through libsecret):
// items of the schema "org.quorvik.GenericPassword" with the attributes
// "service" and "account", labelled with the service name, stored in the
// default collection. Searches and removals reach every collection.
//
// The Secret Service is a D-Bus peer that may be missing, locked, or slow to
// answer. Each operation, with all the D-Bus calls it makes, is cancelled when
// it takes longer than the timeout and then fails. A locked collection is
// never unlocked from here: its items read as having no secret. Other
// programs share the keyring: an item one of them removes while an operation
// runs counts as removed, never as the operation's failure; the collection
// removed while an item is being stored in it fails the store.
//
// May be used from any thread.
class VUKFSecretServiceStore : public VUKFKeychainStore {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{5000};

    explicit VUKFSecretServiceStore(std::chrono::milliseconds timeout = DefaultTimeout);

    std::optional<QList<Item>> itemsForService(const QString &service) override;
    bool replaceItemsForService(const QString &service, const QString &account, const QByteArray &secret) override;
    void removeItemsForService(const QString &service) override;

private:
    std::chrono::milliseconds m_timeout;
};
