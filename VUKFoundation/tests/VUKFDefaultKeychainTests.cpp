// The default keychain against a real Secret Service: `make test` runs the
// tests in a private D-Bus session with an unlocked gnome-keyring
// (scripts/test-session). Every test uses a service name of its own, since the
// tests run in parallel against the one keyring.
#include "VUKFKeychain.h"
#include "VUKFSecretServiceStore.h"
#include "VUKTestEnvironment.h"
#include "VUKTestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Persistence = VUKURLCredential::Persistence;

VUKURLCredential credential(const QString &user, const QString &password)
{
    return VUKURLCredential(user, password, Persistence::Permanent);
}

class VUKFDefaultKeychainTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "No D-Bus session, so no Secret Service: run the tests through scripts/test-session "
                            "(make test).";
    }

    void TearDown() override
    {
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            m_keychain.removeCredentialsForService(m_service);
    }

    VUKFKeychain &m_keychain = VUKFKeychain::defaultKeychain();
    const QString m_service
        = QStringLiteral("org.example.Keyer: %1.example.org").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
};

struct ToolResult {
    int exitCode = -1;
    QString output;
    QString errors;
};

ToolResult runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Only a guard against a test that would otherwise wait for ever.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A socket that takes connections into its queue and never answers: a bus
// whose peer has hung.
class SilentSocket {
public:
    explicit SilentSocket(const QString &path) : m_descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        if (m_descriptor < 0 || name.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::copy(name.begin(), name.end(), address.sun_path);
        m_listening = ::bind(m_descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_descriptor, 8) == 0;
    }
    ~SilentSocket()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    SilentSocket(const SilentSocket &) = delete;
    SilentSocket &operator=(const SilentSocket &) = delete;

    bool isListening() const { return m_listening; }

private:
    int m_descriptor;
    bool m_listening = false;
};

} // namespace

TEST_F(VUKFDefaultKeychainTest, StoresReplacesSearchesAndRemoves)
{
    EXPECT_FALSE(m_keychain.credentialsForService(m_service, {})) << "a service without items answers none";

    const QString user = QString::fromUtf8("j\xC3\xBCrgen");
    const QString password = QString::fromUtf8("t\xC3\xB6ken-\xE2\x82\xAC");
    ASSERT_TRUE(m_keychain.setCredential(credential(QStringLiteral("anna"), QStringLiteral("first")), m_service));
    ASSERT_TRUE(m_keychain.setCredential(credential(user, password), m_service));

    qsizetype calls = 0;
    const auto found
        = m_keychain.credentialsForService(m_service, [&calls](const VUKURLCredential &found, qsizetype, bool &stop) {
              ++calls;
              stop = found.hasPassword();
              return stop;
          });
    ASSERT_TRUE(found);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(found->size(), 1);
    EXPECT_EQ(found->at(0), VUKURLCredential(user, password, Persistence::Permanent));

    const auto all = m_keychain.credentialsForService(m_service, {});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 1) << "storing replaced the earlier credential";

    m_keychain.removeCredentialsForService(m_service);
    EXPECT_FALSE(m_keychain.credentialsForService(m_service, {}));
}

TEST_F(VUKFDefaultKeychainTest, SecretToolFindsOnlyTheNewerItem)
{
    ASSERT_TRUE(m_keychain.setCredential(credential(QStringLiteral("anna"), QStringLiteral("first")), m_service));
    ASSERT_TRUE(m_keychain.setCredential(credential(QStringLiteral("ben"), QStringLiteral("second")), m_service));

    // secret-tool writes each item's heading and secret to standard output and
    // its attributes to standard error.
    const ToolResult result = runTool(QStringLiteral("secret-tool"),
        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("service"), m_service},
        QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(
        result.output.count(QRegularExpression(QStringLiteral("^\\[.+\\]$"), QRegularExpression::MultilineOption)), 1)
        << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(QStringLiteral("secret = second\n")));
    EXPECT_EQ(result.errors.count(QStringLiteral("attribute.account = ")), 1) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(QStringLiteral("attribute.account = ben\n")));
    EXPECT_TRUE(result.errors.contains(QStringLiteral("attribute.service = %1").arg(m_service)));
}

// Another program removes the service's items while this one works on them
// (a second program on the same keyring, a password manager's clean-up): an
// item gone between the search and its use is no failure. Storing succeeds,
// and a lookup answers the items that remain instead of failing as if there
// were no keyring.
TEST_F(VUKFDefaultKeychainTest, ItemsAnotherProgramRemovesMeanwhileAreNoFailure)
{
    QProcess remover;
    remover.start(QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral("while :; do secret-tool clear service \"$1\"; done"),
            QStringLiteral("remover"), m_service});
    ASSERT_TRUE(remover.waitForStarted());
    VUKFSecretServiceStore store;
    int failedStores = 0;
    int failedLookups = 0;
    for (int round = 0; round < 100; ++round) {
        if (!store.replaceItemsForService(m_service, QStringLiteral("anna"), QByteArray::number(round)))
            ++failedStores;
        if (!store.itemsForService(m_service))
            ++failedLookups;
    }
    remover.kill();
    remover.waitForFinished();
    EXPECT_EQ(failedStores, 0) << "an earlier item another program removed failed the store";
    EXPECT_EQ(failedLookups, 0) << "an item another program removed failed the lookup";
}

TEST(VUKFDefaultKeychainUnreachableTest, AnswersNoneWithoutASecretService)
{
    const QString home = VUKTestEnvironment::homePath();
    SilentSocket silent(home + QStringLiteral("/silent-bus"));
    ASSERT_TRUE(silent.isListening());

    struct Case {
        const char *name;
        QString busAddress; // null: no variable at all
        QStringList arguments;
    };
    const Case cases[] = {
        {"bus address pointing nowhere", QStringLiteral("unix:path=%1/no-bus").arg(home), {}},
        {"no bus address", QString(), {}},
        {"bus that never answers", QStringLiteral("unix:path=%1/silent-bus").arg(home), {QStringLiteral("300")}},
    };
    for (const Case &c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (!c.busAddress.isNull())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), c.busAddress);

        const ToolResult result
            = runTool(VUKTestPaths::build(QStringLiteral(VUK_KEYCHAIN_PROBE)), c.arguments, environment);
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.errors.toStdString();
        EXPECT_EQ(result.output, QStringLiteral("store: no\nsearch: none\nremove: done\n"))
            << c.name << ": " << result.errors.toStdString();
    }
}

// The collection removed while the new item is being made in it (the user
// deletes the keyring, its daemon restarts) took the earlier items with it:
// the store fails instead of reporting a credential the keyring lacks. A
// Secret Service of the probe's own, in a session of its own, removes it at
// that moment.
TEST(VUKFDefaultKeychainVanishingTest, AStoreIntoACollectionRemovedMeanwhileFails)
{
    const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (session.isEmpty())
        GTEST_SKIP() << "dbus-run-session is missing";
    const ToolResult result
        = runTool(session, {QStringLiteral("--"), VUKTestPaths::build(QStringLiteral(VUK_VANISHING_COLLECTION_PROBE))},
            QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(result.output, QStringLiteral("store: no\n")) << result.errors.toStdString();
}
