#pragma once

#include "VUKFKeychainStore.h"

#include <QMutex>

// Keychain items held in memory, for tests that must not touch the desktop's
// keyring. Switches make it fail the way a locked or absent Secret Service
// does. Any thread.
class VUKMemoryKeychainStore : public VUKFKeychainStore {
public:
    std::optional<QList<Item>> itemsForService(const QString &service) override;
    bool replaceItemsForService(const QString &service, const QString &account, const QByteArray &secret) override;
    void removeItemsForService(const QString &service) override;

    // Every item, in the order stored.
    QList<Item> items() const;
    // Puts an item after those held, beside the service's others, as another
    // program sharing the keyring does (a password manager, an older copy).
    void addItem(const Item &item);
    void setSearchFails(bool fails);
    void setStoreFails(bool fails);

private:
    mutable QMutex m_mutex;
    QList<Item> m_items;
    bool m_searchFails = false;
    bool m_storeFails = false;
};
