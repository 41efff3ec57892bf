/*
 * Keeps keychain items in one list behind one mutex, which each method takes first and holds until
 * it returns. A replacement is therefore seen whole by other threads or not at all. The failure
 * switches are read under that same lock, before the list is searched or changed.
 */
#include "VUKMemoryKeychainStore.h"

#include <QMutexLocker>

std::optional<QList<VUKFKeychainStore::Item>> VUKMemoryKeychainStore::itemsForService(const QString &service)
{
    QMutexLocker locker(&m_mutex);
    // A failed search gives no list; a service without items gives an empty one, so callers can
    // tell the two apart.
    if (m_searchFails)
        return std::nullopt;
    QList<Item> found;
    for (const Item &item : std::as_const(m_items))
        if (item.service == service)
            found.append(item);
    return found;
}

bool VUKMemoryKeychainStore::replaceItemsForService(
    const QString &service, const QString &account, const QByteArray &secret)
{
    QMutexLocker locker(&m_mutex);
    // Refused before anything is removed, so the service's old items survive a failed store.
    if (m_storeFails)
        return false;
    // Drops the service's items whatever their account, leaving exactly one.
    m_items.removeIf([&service](const Item &item) { return item.service == service; });
    m_items.append(Item{service, account, secret});
    return true;
}

void VUKMemoryKeychainStore::removeItemsForService(const QString &service)
{
    QMutexLocker locker(&m_mutex);
    m_items.removeIf([&service](const Item &item) { return item.service == service; });
}

QList<VUKFKeychainStore::Item> VUKMemoryKeychainStore::items() const
{
    QMutexLocker locker(&m_mutex);
    return m_items;
}

void VUKMemoryKeychainStore::addItem(const Item &item)
{
    QMutexLocker locker(&m_mutex);
    m_items.append(item);
}

void VUKMemoryKeychainStore::setSearchFails(bool fails)
{
    QMutexLocker locker(&m_mutex);
    m_searchFails = fails;
}

void VUKMemoryKeychainStore::setStoreFails(bool fails)
{
    QMutexLocker locker(&m_mutex);
    m_storeFails = fails;
}
