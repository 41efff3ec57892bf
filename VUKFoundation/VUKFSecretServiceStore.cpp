// libsecret (through GLib) comes before any Qt header.
#include <libsecret/secret.h>

#include "VUKFSecretServiceStore.h"

#include <QLoggingCategory>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(vukKeychainLog, "vuk.keychain")

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template<typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError *error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GHashTableUnref {
    void operator()(GHashTable *table) const { g_hash_table_unref(table); }
};
using GHashTablePtr = std::unique_ptr<GHashTable, GHashTableUnref>;

struct SecretValueUnref {
    void operator()(SecretValue *value) const { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

struct ItemListFree {
    void operator()(GList *items) const { g_list_free_full(items, g_object_unref); }
};
using ItemListPtr = std::unique_ptr<GList, ItemListFree>;

const SecretSchema &genericPasswordSchema()
{
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "org.quorvik.GenericPassword";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return schema;
}

// Cancels everything one operation asks of the Secret Service once the time
// is up. libsecret's blocking calls run their own main loop and end when their
// cancellable is cancelled, from whichever thread.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds timeout)
        : m_cancellable(g_cancellable_new()), m_watch([this, timeout] { watch(timeout); })
    {
    }

    ~Deadline()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_wake.notify_one();
        m_watch.join();
    }

    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;

    GCancellable *cancellable() const { return m_cancellable.get(); }

private:
    void watch(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        if (!m_wake.wait_for(lock, timeout, [this] { return m_finished; }))
            g_cancellable_cancel(m_cancellable.get());
    }

    GObjectPtr<GCancellable> m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    std::thread m_watch; // last: it uses the members above
};

void warn(const char *step, GError *error)
{
    qCWarning(vukKeychainLog).noquote() << "Secret Service:" << step << "failed:"
                                        << (error ? QString::fromUtf8(error->message) : QStringLiteral("no answer"));
}

// Attribute values are copied: libsecret keeps only what the table owns.
GHashTablePtr attributesFor(const QString &service, const QString &account = {})
{
    GHashTablePtr attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(attributes.get(), g_strdup("service"), g_strdup(service.toUtf8().constData()));
    if (!account.isNull())
        g_hash_table_insert(attributes.get(), g_strdup("account"), g_strdup(account.toUtf8().constData()));
    return attributes;
}

GObjectPtr<SecretService> connectService(const Deadline &deadline)
{
    GError *error = nullptr;
    GObjectPtr<SecretService> service(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.cancellable(), &error));
    if (!service)
        warn("connecting", error);
    GErrorPtr owned(error);
    return service;
}

// Whether the error says an item is no longer there: another program (a
// second program on the same keyring, a password manager) removed it between
// our search and our use of it. gnome-keyring answers NoSuchObject for an item
// it no longer has, D-Bus an unknown method or object for its path.
bool isGone(const GError *error)
{
    return g_error_matches(error, SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT);
}

// How often a search is made again when an item it found went before it was
// read: each time another program removed one of the service's items in that
// moment.
constexpr int SearchAttempts = 5;

// The items of the service; none when the search fails. An item removed by
// another program while it was being read fails libsecret's whole search
// ("No such secret item"); the search is then made again, and finds what
// remains.
std::optional<ItemListPtr> searchItems(
    SecretService *secretService, const QString &service, SecretSearchFlags flags, const Deadline &deadline)
{
    const GHashTablePtr attributes = attributesFor(service);
    for (int attempt = 1;; ++attempt) {
        GError *error = nullptr;
        ItemListPtr items(secret_service_search_sync(secretService, &genericPasswordSchema(), attributes.get(),
            static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | flags), deadline.cancellable(), &error));
        GErrorPtr owned(error);
        if (!error)
            return items;
        if (!isGone(error) || attempt == SearchAttempts) {
            warn("searching", error);
            return std::nullopt;
        }
    }
}

// Deletes the items; one that another program removed already counts as
// deleted. False when an item stays.
bool deleteItems(GList *items, const char *step, const Deadline &deadline)
{
    bool deleted = true;
    for (GList *node = items; node; node = node->next) {
        GError *error = nullptr;
        if (!secret_item_delete_sync(static_cast<SecretItem *>(node->data), deadline.cancellable(), &error)
            && !isGone(error)) {
            warn(step, error);
            deleted = false;
        }
        GErrorPtr owned(error);
    }
    return deleted;
}

QString attributeValue(GHashTable *attributes, const char *name)
{
    const auto *value = static_cast<const char *>(g_hash_table_lookup(attributes, name));
    return value ? QString::fromUtf8(value) : QString();
}

VUKFKeychainStore::Item itemFrom(SecretItem *secretItem)
{
    VUKFKeychainStore::Item item;
    const GHashTablePtr attributes(secret_item_get_attributes(secretItem));
    item.service = attributeValue(attributes.get(), "service");
    item.account = attributeValue(attributes.get(), "account");
    // Without a secret for an item of a locked collection.
    if (const SecretValuePtr value{secret_item_get_secret(secretItem)}) {
        gsize length = 0;
        const gchar *bytes = secret_value_get(value.get(), &length);
        item.secret = QByteArray(bytes, static_cast<qsizetype>(length));
    }
    return item;
}

// Whether the default collection is still `collection`: not removed, and
// not replaced by another one.
bool isStillThere(SecretService *secretService, SecretCollection *collection, const Deadline &deadline)
{
    GError *error = nullptr;
    const GObjectPtr<SecretCollection> current(secret_collection_for_alias_sync(
        secretService, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, deadline.cancellable(), &error));
    GErrorPtr owned(error);
    return current
        && g_strcmp0(g_dbus_proxy_get_object_path(G_DBUS_PROXY(current.get())),
               g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection)))
        == 0;
}

} // namespace

VUKFSecretServiceStore::VUKFSecretServiceStore(std::chrono::milliseconds timeout) : m_timeout(timeout)
{
}

std::optional<QList<VUKFKeychainStore::Item>> VUKFSecretServiceStore::itemsForService(const QString &service)
{
    const Deadline deadline(m_timeout);
    const GObjectPtr<SecretService> secretService = connectService(deadline);
    if (!secretService)
        return std::nullopt;
    const std::optional<ItemListPtr> found
        = searchItems(secretService.get(), service, SECRET_SEARCH_LOAD_SECRETS, deadline);
    if (!found)
        return std::nullopt;

    QList<Item> items;
    for (GList *node = found->get(); node; node = node->next)
        items.append(itemFrom(static_cast<SecretItem *>(node->data)));
    return items;
}

bool VUKFSecretServiceStore::replaceItemsForService(
    const QString &service, const QString &account, const QByteArray &secret)
{
    const Deadline deadline(m_timeout);
    const GObjectPtr<SecretService> secretService = connectService(deadline);
    if (!secretService)
        return false;
    const std::optional<ItemListPtr> earlier = searchItems(secretService.get(), service, SECRET_SEARCH_NONE, deadline);
    if (!earlier)
        return false;

    GError *error = nullptr;
    const GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        secretService.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, deadline.cancellable(), &error));
    GErrorPtr collectionError(error);
    if (!collection) {
        warn("finding the default collection", error);
        return false;
    }

    // A new item rather than an update in place: the earlier items stay until
    // the new one is safely stored.
    const SecretValuePtr value(secret_value_new(secret.constData(), secret.size(), "text/plain"));
    const GHashTablePtr attributes = attributesFor(service, account);
    error = nullptr;
    const GObjectPtr<SecretItem> created(
        secret_item_create_sync(collection.get(), &genericPasswordSchema(), attributes.get(),
            service.toUtf8().constData(), value.get(), SECRET_ITEM_CREATE_NONE, deadline.cancellable(), &error));
    GErrorPtr createError(error);
    // The new item is stored when the service made it, even when another
    // program removed it before libsecret had read it back. "Gone" may also
    // be the collection's: removed while the item was being made, it took
    // the earlier items with it, and nothing is stored.
    if (!created && (!isGone(error) || !isStillThere(secretService.get(), collection.get(), deadline))) {
        warn("storing", error);
        return false;
    }
    return deleteItems(earlier->get(), "removing an earlier item", deadline);
}

void VUKFSecretServiceStore::removeItemsForService(const QString &service)
{
    const Deadline deadline(m_timeout);
    const GObjectPtr<SecretService> secretService = connectService(deadline);
    if (!secretService)
        return;
    if (const std::optional<ItemListPtr> found
        = searchItems(secretService.get(), service, SECRET_SEARCH_NONE, deadline))
        deleteItems(found->get(), "removing", deadline);
}
