#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Where a keychain keeps its generic-password items: each item has a service
// name, an account and a secret (the password's UTF-8 bytes). The Secret
// Service of the desktop and our encrypted keychain file are the two stores.
class VUKFKeychainStore {
public:
    struct Item {
        QString service; // null when the item has none
        QString account; // null when the item has none
        std::optional<QByteArray> secret; // none when it cannot be read (a locked keyring)
    };

    VUKFKeychainStore() = default;
    virtual ~VUKFKeychainStore() = default;
    VUKFKeychainStore(const VUKFKeychainStore &) = delete;
    VUKFKeychainStore &operator=(const VUKFKeychainStore &) = delete;

    // Every item of the service, in the store's order; none when the store
    // cannot be searched.
    virtual std::optional<QList<Item>> itemsForService(const QString &service) = 0;

    // Makes one item with this account and secret the only item of the service.
    // The new item is stored before the service's earlier items are removed, so
    // a failure never loses the credential already held. False when the new
    // item could not be stored or an earlier one not removed.
    virtual bool replaceItemsForService(const QString &service, const QString &account, const QByteArray &secret) = 0;

    // Deletes every item of the service; failures are ignored.
    virtual void removeItemsForService(const QString &service) = 0;
};
