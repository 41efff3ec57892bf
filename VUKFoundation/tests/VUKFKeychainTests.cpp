/*
 * Tests the keychain's own rules without a Secret Service by giving it a store that keeps its
 * items in a list. The fixture owns that list and keeps a pointer to the store, so a test can seed
 * items, look at what was written and switch failures on while it works through the keychain. The
 * last tests build keychains directly, to compare the persistence they report and to try a missing
 * store.
 */
#include "VUKFDefaultKeychain.h"
#include "VUKFKeychain.h"

#include <gtest/gtest.h>

namespace {

using Item = VUKFKeychainStore::Item;
using Persistence = VUKURLCredential::Persistence;

// Items in memory, with switches that make the store fail.
class MemoryStore : public VUKFKeychainStore {
public:
    // Keeps a reference to the caller's list, which must therefore outlive the store.
    explicit MemoryStore(QList<Item> &items) : m_items(items) { }

    bool searchFails = false;
    bool storeFails = false;

    std::optional<QList<Item>> itemsForService(const QString &service) override
    {
        // No value means that the search failed; a service without items answers an empty list
        // instead.
        if (searchFails)
            return std::nullopt;
        QList<Item> found;
        for (const Item &item : m_items)
            if (item.service == service)
                found.append(item);
        return found;
    }

    bool replaceItemsForService(const QString &service, const QString &account, const QByteArray &secret) override
    {
        // Fails before anything is removed, so the earlier item survives a failed store.
        // FailuresOfTheStoreAreAnsweredNotHidden relies on this order.
        if (storeFails)
            return false;
        // Removes the service's items whatever their account, so storing "ben" after "anna" leaves
        // one item.
        removeItemsForService(service);
        m_items.append(Item{service, account, secret});
        return true;
    }

    void removeItemsForService(const QString &service) override
    {
        m_items.removeIf([&service](const Item &item) { return item.service == service; });
    }

private:
    QList<Item> &m_items;
};

const QString service = QStringLiteral("org.example.Keyer: keying.example.org");

class VUKFKeychainTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto store = std::make_unique<MemoryStore>(m_items);
        // The pointer must be taken before the move, which leaves the local one null. The store
        // passes to the keychain, so m_store is usable only while m_keychain lives.
        m_store = store.get();
        m_keychain = VUKFKeychain::initWithStore(std::move(store));
        ASSERT_TRUE(m_keychain);
    }

    // Declared before m_keychain and so destroyed after it, which keeps the store's reference
    // valid to the end.
    QList<Item> m_items;
    MemoryStore *m_store = nullptr;
    std::unique_ptr<VUKFKeychain> m_keychain;
};

VUKURLCredential storeCredential(const QString &user, const QString &password)
{
    return VUKURLCredential(user, password, Persistence::Permanent);
}

} // namespace

TEST_F(VUKFKeychainTest, RefusesCredentialsItCannotStore)
{
    // Half of a surrogate pair has no UTF-8 form, so this password could not be stored and read
    // back unchanged.
    const QChar loneSurrogate(char16_t(0xD800));
    struct Case {
        const char *name;
        VUKURLCredential credential;
    };
    const Case cases[] = {
        {"no user", storeCredential(QString(), QStringLiteral("token"))},
        {"no password", storeCredential(QStringLiteral("anna"), QString())},
        {"password that is not proper text", storeCredential(QStringLiteral("anna"), QString(loneSurrogate))},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(m_keychain->setCredential(c.credential, service)) << c.name;
        EXPECT_TRUE(m_items.isEmpty()) << c.name;
    }
    // QString("") is empty but not null, unlike the QString() of the refused cases; a check with
    // isEmpty() in the keychain would confuse the two.
    EXPECT_TRUE(m_keychain->setCredential(storeCredential(QString(""), QString("")), service))
        << "an empty user and an empty password are still a user and a password";
}

TEST_F(VUKFKeychainTest, StoresReplacesAndRemoves)
{
    EXPECT_FALSE(m_keychain->credentialsForService(service, {})) << "no item: none";

    const QString password = QString::fromUtf8("t\xC3\xB6ken-\xE2\x82\xAC");
    ASSERT_TRUE(m_keychain->setCredential(storeCredential(QStringLiteral("anna"), password), service));
    ASSERT_EQ(m_items.size(), 1);
    EXPECT_EQ(m_items[0].account, QStringLiteral("anna"));
    // The secret is the password's UTF-8 bytes, so the letters outside ASCII show a wrong
    // encoding.
    EXPECT_EQ(m_items[0].secret, password.toUtf8());

    ASSERT_TRUE(m_keychain->setCredential(storeCredential(QStringLiteral("ben"), QStringLiteral("second")), service));
    const auto found = m_keychain->credentialsForService(service, {});
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1);
    // The credential went in as Permanent and comes back as None: the keychain sets the
    // persistence when it reads, and the store's items have no place for it.
    EXPECT_EQ(found->at(0), VUKURLCredential(QStringLiteral("ben"), QStringLiteral("second"), Persistence::None));

    m_keychain->removeCredentialsForService(service);
    EXPECT_FALSE(m_keychain->credentialsForService(service, {}));
}

TEST_F(VUKFKeychainTest, TestSeesEachItemsPositionAndCanStopTheSearch)
{
    // Written straight into the list, since storing through the keychain would leave just one item
    // for the service.
    m_items = {
        {service, QStringLiteral("anna"), QByteArray("a")},
        {service, QString(), QByteArray("no account")},
        {service, QStringLiteral("locked"), std::nullopt},
        {service, QStringLiteral("ben"), QByteArray("b")},
        {service, QStringLiteral("carl"), QByteArray("c")},
    };

    QList<qsizetype> seen;
    const auto all
        = m_keychain->credentialsForService(service, [&seen](const VUKURLCredential &, qsizetype index, bool &) {
              seen.append(index);
              return true;
          });
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 3) << "items without an account or a readable secret are skipped";
    EXPECT_EQ(seen, (QList<qsizetype>{0, 3, 4})) << "positions count every item found";

    // The test function is asked about "anna", then "ben", where it sets stop and still returns
    // true, so "ben" is included and "carl" is not.
    const auto untilBen
        = m_keychain->credentialsForService(service, [](const VUKURLCredential &found, qsizetype, bool &stop) {
              stop = found.user() == QStringLiteral("ben");
              return true;
          });
    ASSERT_TRUE(untilBen);
    ASSERT_EQ(untilBen->size(), 2) << "the search ends with the credential that stopped it";
    EXPECT_EQ(untilBen->at(0).user(), QStringLiteral("anna"));
    EXPECT_EQ(untilBen->at(1).user(), QStringLiteral("ben"));

    // Rejecting every credential differs from finding no item: the first gives an empty list, the
    // second no list.
    const auto none
        = m_keychain->credentialsForService(service, [](const VUKURLCredential &, qsizetype, bool &) { return false; });
    ASSERT_TRUE(none) << "items were found, so the answer is a list";
    EXPECT_TRUE(none->isEmpty());
}

TEST_F(VUKFKeychainTest, FailuresOfTheStoreAreAnsweredNotHidden)
{
    ASSERT_TRUE(m_keychain->setCredential(storeCredential(QStringLiteral("anna"), QStringLiteral("kept")), service));

    m_store->storeFails = true;
    EXPECT_FALSE(m_keychain->setCredential(storeCredential(QStringLiteral("ben"), QStringLiteral("new")), service));
    m_store->storeFails = false;
    const auto kept = m_keychain->credentialsForService(service, {});
    ASSERT_TRUE(kept);
    // value(0) answers a default credential for an empty list, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(kept->value(0).user(), QStringLiteral("anna"));

    // The item is still in the list, so the missing answer comes from the failed search alone.
    m_store->searchFails = true;
    EXPECT_FALSE(m_keychain->credentialsForService(service, {}));
}

TEST(VUKFKeychainPersistenceTest, DefaultKeychainCredentialsArePermanentOthersAreNot)
{
    // Both keychains read equal items from separate lists, so a difference in persistence can come
    // only from the keychain's class.
    const QList<Item> item = {{service, QStringLiteral("anna"), QByteArray("token")}};
    QList<Item> defaultItems = item;
    QList<Item> otherItems = item;
    VUKFDefaultKeychain defaultKeychain(std::make_unique<MemoryStore>(defaultItems));
    VUKFKeychain otherKeychain(std::make_unique<MemoryStore>(otherItems));

    const auto permanent = defaultKeychain.credentialsForService(service, {});
    const auto none = otherKeychain.credentialsForService(service, {});
    ASSERT_TRUE(permanent && none);
    EXPECT_EQ(
        permanent->value(0), VUKURLCredential(QStringLiteral("anna"), QStringLiteral("token"), Persistence::Permanent));
    EXPECT_EQ(none->value(0), VUKURLCredential(QStringLiteral("anna"), QStringLiteral("token"), Persistence::None));
}

TEST(VUKFKeychainPersistenceTest, KeychainNeedsAStore)
{
    // Without a store the factory answers a null pointer rather than a keychain that cannot work.
    EXPECT_FALSE(VUKFKeychain::initWithStore(nullptr));
}
