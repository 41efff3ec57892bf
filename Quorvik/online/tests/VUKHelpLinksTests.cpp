#include "VUKExternalURLOpener.h"
#include "VUKFKeychain.h"
#include "VUKMemoryKeychainStore.h"
#include "VUKOnlineService.h"
#include "VUKOnlineTestTools.h"
#include "VUKReachability.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKTestService.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebService.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Dereferences the result of `linkWithName` unchecked, so the arguments must make a valid link.
// The fixed time in UTC lets a test compare the stored date as text, whatever the time zone of the
// computer.
VUKWQuorvikLinkURL link(const QString &name, VUKWQuorvikLinkURL::Links links)
{
    return *VUKWQuorvikLinkURL::linkWithName(
        name, std::move(links), QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC));
}

// Refuses each address, so no test starts a browser.
class NoOpener : public VUKExternalURLOpener {
protected:
    bool openCheckedURL(const QUrl &) override { return false; }
};

// Reads `reachable` on each call, so a test can cut and restore the network after the service was
// built. No flags at all stands for a host that cannot be reached.
class FixedReachability : public VUKReachability {
public:
    bool reachable = true;
    std::optional<std::uint32_t> flagsForHost(const QString &) override
    {
        return reachable ? std::optional<std::uint32_t>(Reachable) : std::nullopt;
    }
};

// A service whose help links live in a test's application folder; its
// statistics service is the stand-in when one is given.
class VUKHelpLinksTest : public testing::Test {
protected:
    QString folder() const { return QDir(VUKTestEnvironment::homePath()).filePath("Application Support/Quorvik"); }

    // The service gets plain pointers to the fixture's members. They stay valid because a test
    // holds the service in a local variable, which goes before the fixture does. The default
    // statistics host lies in the reserved .invalid domain, so a refresh through it gets no
    // answer.
    std::unique_ptr<VUKOnlineService> makeOnline(
        const QString &statsURL = "http://stats.example.invalid/ws/OstrelStats")
    {
        VUKOnlineService::Dependencies d;
        d.server = VUKWOstrelWebService::newServiceWithURL(QUrl("http://keying.example.invalid/ws/Ostrel"));
        d.statsServer = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(statsURL));
        d.reachability = &m_reachability;
        d.defaultKeychain = &m_keychain;
        d.preferences = &m_preferences;
        d.urlOpener = &m_opener;
        d.applicationFolder = folder();
        d.bundleIdentifier = "org.quorvik.Quorvik";
        return std::make_unique<VUKOnlineService>(std::move(d));
    }

    FixedReachability m_reachability;
    VUKFKeychain m_keychain{std::make_unique<VUKMemoryKeychainStore>()};
    VUKUserDefaults m_preferences{QDir(VUKTestEnvironment::homePath()).filePath("preferences.ini")};
    NoOpener m_opener;
};

TEST_F(VUKHelpLinksTest, TheTableFileIsABinaryPropertyListPythonReadsAndWrites)
{
    VUKOnlineService::LinkTable table;
    table.insert("LinkOnlineHelp",
        link("LinkOnlineHelp", {{"en", "https://help.example.org/en"}, {"de", "https://help.example.org/de"}}));
    table.insert("WikiURLLive", link("WikiURLLive", {{"en", "https://wiki.example.org/"}}));
    const QString path = QDir(folder()).filePath("linkURLs.bin");
    ASSERT_TRUE(VUKOnlineService::writeWikiLinks(table, path));

    // An independent reader checks the format: Python asserts the binary header and prints the
    // links sorted by name, which puts LinkOnlineHelp at index 0. It then appends a link without a
    // date and one without a name and writes the file back in the binary form.
    const auto python = VUKOnlineTestTools::python(
        "import json, plistlib, sys\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    data = f.read()\n"
        "assert data.startswith(b'bplist00')\n"
        "links = plistlib.loads(data)\n"
        "print(json.dumps(sorted([[l['name'], l['links'], l['lastUpdate'].isoformat()] for l in links])))\n"
        "links.append({'name': 'LinkVotingHelp', 'links': {'sv': 'https://help.example.org/sv'}})\n"
        "links.append({'links': {'en': 'https://nameless.example.org/'}})\n"
        "with open(sys.argv[1], 'wb') as f:\n"
        "    plistlib.dump(links, f, fmt=plistlib.FMT_BINARY)\n",
        {path});
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    const QJsonArray read = QJsonDocument::fromJson(python.output).array();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).toArray().at(0).toString(), "LinkOnlineHelp");
    EXPECT_EQ(read.at(0).toArray().at(1).toObject().value("de").toString(), "https://help.example.org/de");
    EXPECT_TRUE(read.at(0).toArray().at(2).toString().startsWith("2024-03-01T10:00:00"));

    const auto back = VUKOnlineService::readWikiLinksFromURL(path);
    ASSERT_TRUE(back);
    // Two links written here and LinkVotingHelp from Python make three. LinkVotingHelp has no
    // date, so a missing date does not cost a link its place.
    EXPECT_EQ(back->keys().size(), 3); // the link without a name is left out
    EXPECT_EQ(back->value("LinkVotingHelp").linkURLSwedish(), "https://help.example.org/sv");
}

TEST_F(VUKHelpLinksTest, UnreadableTableFilesGiveNoTable)
{
    const QString path = QDir(folder()).filePath("linkURLs.bin");
    // No file exists yet at this point. The two writes below then cover bytes that are no property
    // list, and a well-formed list whose root is a dictionary instead of an array of links.
    EXPECT_FALSE(VUKOnlineService::readWikiLinksFromURL(path));
    ASSERT_TRUE(VUKTestFiles::writeFile(path, "not a property list"));
    EXPECT_FALSE(VUKOnlineService::readWikiLinksFromURL(path));
    ASSERT_TRUE(VUKTestFiles::writeFile(
        path, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>name</key><string>x</string></dict></plist>"));
    EXPECT_FALSE(VUKOnlineService::readWikiLinksFromURL(path));
    // Writing nothing into a folder that does not exist makes no folder.
    EXPECT_TRUE(VUKOnlineService::writeWikiLinks({}, QDir(folder()).filePath("absent/linkURLs.bin")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath("absent")));
}

TEST_F(VUKHelpLinksTest, ARefreshReplacesListedLinksAndKeepsTheOthers)
{
    QString problem;
    auto service = VUKTestService::start(&problem);
    ASSERT_TRUE(service) << problem.toStdString();
    VUKOnlineService::LinkTable old;
    old.insert("KeyingHelp", link("KeyingHelp", {{"en", "https://old.example.org/keying"}}));
    old.insert("LinkOld", link("LinkOld", {{"en", "https://old.example.org/kept"}}));
    // The file must be there before the service is built, because the old links reach the service
    // through it.
    ASSERT_TRUE(VUKOnlineService::writeWikiLinks(old, QDir(folder()).filePath("linkURLs.bin")));

    auto online = makeOnline(service->statisticsServiceUrl());
    online->updateLinkURLs();
    const VUKOnlineService::LinkTable table = online->wikiLinks();
    EXPECT_TRUE(table.contains("LinkOld"));
    ASSERT_TRUE(table.contains("KeyingHelp"));
    // The new address is the test service's own choice, so the test asks only that the old one is
    // gone.
    EXPECT_NE(table.value("KeyingHelp").linkURLEnglish(), "https://old.example.org/keying");
    const auto file = VUKOnlineService::readWikiLinksFromURL(online->wikiLinksLocation());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->keys().size(), table.keys().size());

    // Without a network nothing is asked, and the table stays.
    const qsizetype asked = service->calls().size();
    // The same service object sees the change at its next question. The number of calls taken
    // before shows that not even a request was tried.
    m_reachability.reachable = false;
    online->updateLinkURLs();
    EXPECT_EQ(service->calls().size(), asked);
    EXPECT_EQ(online->wikiLinks().keys().size(), table.keys().size());
    m_reachability.reachable = true;

    // No answer leaves table and file as they are.
    auto unreachable = makeOnline();
    unreachable->updateLinkURLs();
    EXPECT_EQ(unreachable->wikiLinks().keys().size(), table.keys().size());
}

TEST(VUKHelpLinks, TheSystemLanguageChoosesTheAddress)
{
    // Swedish is present but empty and Italian is missing; both must end at the English address.
    const VUKWQuorvikLinkURL help
        = link("LinkOnlineHelp", {{"en", "https://h/en"}, {"de", "https://h/de"}, {"fr", "https://h/fr"}, {"sv", ""}});
    EXPECT_EQ(VUKOnlineService::linkURLForLanguage(help, "de"), "https://h/de");
    EXPECT_EQ(VUKOnlineService::linkURLForLanguage(help, "DE"), "https://h/de"); // any case
    EXPECT_EQ(VUKOnlineService::linkURLForLanguage(help, "fr"), "https://h/fr");
    EXPECT_EQ(VUKOnlineService::linkURLForLanguage(help, "pt"), "https://h/en"); // not one of the six
    EXPECT_EQ(VUKOnlineService::linkURLForLanguage(help, "sv"), "https://h/en"); // an empty address
    EXPECT_EQ(VUKOnlineService::linkURLForLanguage(help, "it"), "https://h/en"); // no address
}

TEST_F(VUKHelpLinksTest, TheWikiAddress)
{
    auto online = makeOnline();
    // No table has been set yet, so there is no base address and the result is empty.
    EXPECT_EQ(online->wikiURLForProjectName("Census 1901", "Page One", "en"), "");
    VUKOnlineService::LinkTable table;
    table.insert("WikiURLLive", link("WikiURLLive", {{"en", "https://wiki.example.org/wiki/"}}));
    online->setWikiLinks(table);
    // Spaces become underscores and the page title follows a number sign. The link has no German
    // address, so "de" falls back to the English one. Without a title the sign is left out too,
    // and without a project name the bare base address remains.
    EXPECT_EQ(online->wikiURLForProjectName("Census 1901", "Page One", "de"),
        "https://wiki.example.org/wiki/Census_1901#Page_One");
    EXPECT_EQ(online->wikiURLForProjectName("Census 1901", "", "en"), "https://wiki.example.org/wiki/Census_1901");
    EXPECT_EQ(online->wikiURLForProjectName(QString(), QString(), "en"), "https://wiki.example.org/wiki/");
}

} // namespace
