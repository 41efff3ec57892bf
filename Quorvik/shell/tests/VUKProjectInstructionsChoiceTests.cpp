/*
 * Tests which instructions page a project shows and which marker file records that a user has
 * viewed it, then which addresses a page may navigate to and which may be passed to other
 * programs. The page tests work on real files in a temporary project folder: the files are written
 * first, then choose() looks beside the configuration's path, and writeMarker() adds the marker
 * that a later choose() finds. The link policy is given such a folder and judges file addresses
 * against it, while the URL opener needs no files at all.
 */
#include "VUKExternalURLOpener.h"
#include "VUKProjectInstructionsChoice.h"
#include "VUKWebLinkPolicy.h"

#include "fakes/VUKRecordingURLOpener.h"

#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A project folder whose path has capitals, as a user's home folder may.
class ProjectFolder {
public:
    // Creates the parent folders too. Home/Projects then holds nothing but P123, which lets a test
    // notice a file written one level too high.
    ProjectFolder() { QDir(m_root.path()).mkpath(QStringLiteral("Home/Projects/P123")); }
    QString path() const { return m_root.filePath(QStringLiteral("Home/Projects/P123")); }
    QString file(const QString &name) const { return QDir(path()).filePath(name); }
    void write(const QString &name, const QByteArray &bytes = "<p>x</p>") const
    {
        VUKTestFiles::writeFile(file(name), bytes);
    }
    // Only a path: no test creates this file, so choose() has to work from its name and folder
    // without reading it.
    QString config() const { return file(QStringLiteral("en_123_config.xml")); }

private:
    // Deletes the whole tree when the fixture goes out of scope, so paths taken from it are of use
    // only while it lives.
    QTemporaryDir m_root;
};

TEST(VUKProjectInstructionsChoice, TheLanguagePageAndMarkerBesideTheConfiguration)
{
    ProjectFolder project;
    project.write(QStringLiteral("en_123_instructions.html"));
    // The user and the language are given with capitals, yet the marker's name below is in lower
    // case: "Jane" and "EN" give en_123_jane.txt.
    const auto choice = VUKProjectInstructionsChoice::choose(
        QStringLiteral("Jane"), QStringLiteral("123"), project.config(), QStringLiteral("EN"), false);
    EXPECT_EQ(choice.pagePath(), project.file(QStringLiteral("en_123_instructions.html")));
    EXPECT_EQ(choice.markerPath(), project.file(QStringLiteral("en_123_jane.txt")));
    EXPECT_FALSE(choice.isViewed());
    EXPECT_TRUE(choice.shouldShow(false));

    ASSERT_TRUE(choice.writeMarker(false));
    EXPECT_EQ(VUKTestFiles::contentsOf(choice.markerPath()), QByteArray("Keying instructions have been viewed."));
    // A fresh choice, with the language now in lower case, must arrive at the same marker and find
    // it on disk.
    const auto again = VUKProjectInstructionsChoice::choose(
        QStringLiteral("Jane"), QStringLiteral("123"), project.config(), QStringLiteral("en"), false);
    EXPECT_TRUE(again.isViewed());
    EXPECT_FALSE(again.shouldShow(false));
    EXPECT_TRUE(again.shouldShow(true)); // the instructions command shows them regardless
}

TEST(VUKProjectInstructionsChoice, TheDefaultPageWhenTheLanguageHasNone)
{
    ProjectFolder project;
    project.write(QStringLiteral("123_instructionsArb.html"));
    // With true as the last argument the names end in "Arb". As no page starts with "en_", the
    // default one is taken, and the marker drops the language as well: 123_janeArb.txt.
    const auto choice = VUKProjectInstructionsChoice::choose(
        QStringLiteral("Jane"), QStringLiteral("123"), project.config(), QStringLiteral("en"), true);
    EXPECT_EQ(choice.pagePath(), project.file(QStringLiteral("123_instructionsArb.html")));
    EXPECT_EQ(choice.markerPath(), project.file(QStringLiteral("123_janeArb.txt")));
    // A review set writes the "Arb" marker with the keying text.
    ASSERT_TRUE(choice.writeMarker(false));
    EXPECT_EQ(VUKTestFiles::contentsOf(choice.markerPath()), QByteArray("Keying instructions have been viewed."));
    // The argument here selects the text, independently of the flag given to choose(). The second
    // write must replace the first, since the whole content is compared.
    ASSERT_TRUE(choice.writeMarker(true));
    EXPECT_EQ(VUKTestFiles::contentsOf(choice.markerPath()), QByteArray("Arbitration instructions have been viewed."));
}

TEST(VUKProjectInstructionsChoice, BadInput)
{
    struct Case {
        const char *fault;
        QString user;
        QString configName; // inside the project folder
        // Created before choosing. The configuration itself is in the list only where it must not
        // be mistaken for a page.
        QStringList files;
        QString page; // expected page name, empty for none
        QString marker; // expected marker name, empty for none
    };
    // The page and the marker fail separately. A user name unfit for a file name loses the marker
    // but still shows the page; a folder without a page shows nothing but still has a marker,
    // named without the language like the default page's. A configuration not named config.xml
    // loses both. A page found under other letter case keeps its name from the disk, while the
    // marker stays in lower case.
    const QList<Case> cases = {
        {"capitals in the folder path do not hide the page", QStringLiteral("jane"),
            QStringLiteral("en_123_config.xml"), {QStringLiteral("en_123_instructions.html")},
            QStringLiteral("en_123_instructions.html"), QStringLiteral("en_123_jane.txt")},
        {"a page whose name differs in letter case is found", QStringLiteral("jane"),
            QStringLiteral("EN_123_Config.XML"), {QStringLiteral("EN_123_Instructions.HTML")},
            QStringLiteral("EN_123_Instructions.HTML"), QStringLiteral("en_123_jane.txt")},
        {"a user name with a slash keeps no marker", QStringLiteral("../../evil/x"),
            QStringLiteral("en_123_config.xml"), {QStringLiteral("en_123_instructions.html")},
            QStringLiteral("en_123_instructions.html"), QString()},
        {"a user name of two dots keeps no marker", QStringLiteral(".."), QStringLiteral("en_123_config.xml"),
            {QStringLiteral("en_123_instructions.html")}, QStringLiteral("en_123_instructions.html"), QString()},
        {"an empty user name keeps no marker", QString(), QStringLiteral("en_123_config.xml"),
            {QStringLiteral("en_123_instructions.html")}, QStringLiteral("en_123_instructions.html"), QString()},
        {"a configuration not named config.xml has no page, not itself as page", QStringLiteral("jane"),
            QStringLiteral("en_123_settings.xml"), {QStringLiteral("en_123_settings.xml")}, QString(), QString()},
        {"config.xml is literal: configXxml is no configuration name", QStringLiteral("jane"),
            QStringLiteral("en_123_configXxml"), {QStringLiteral("en_123_instructions.html")}, QString(), QString()},
        {"no page at all shows nothing", QStringLiteral("jane"), QStringLiteral("en_123_config.xml"), {}, QString(),
            QStringLiteral("123_jane.txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // A new folder for each case, so that no page or marker is left over from the one before.
        ProjectFolder project;
        for (const QString &file : c.files)
            project.write(file);
        const auto choice = VUKProjectInstructionsChoice::choose(
            c.user, QStringLiteral("123"), project.file(c.configName), QStringLiteral("en"), false);
        EXPECT_EQ(choice.pagePath(), c.page.isEmpty() ? QString() : project.file(c.page));
        EXPECT_EQ(choice.markerPath(), c.marker.isEmpty() ? QString() : project.file(c.marker));
        // No marker has been written yet at this point, so whether to show depends on the page
        // alone.
        EXPECT_EQ(choice.shouldShow(false), !c.page.isEmpty());
        EXPECT_EQ(choice.writeMarker(false), !c.marker.isEmpty());
        // Whatever was written stays in the project folder.
        const QStringList outside = QDir(QFileInfo(project.path()).path()).entryList(QDir::Files);
        // Lists files only, in the project folder's parent, so the project folder itself does not
        // count.
        EXPECT_TRUE(outside.isEmpty()) << outside.join(u' ').toStdString();
    }
}

TEST(VUKProjectInstructionsChoice, AMarkerThatCannotBeWrittenIsReported)
{
    ProjectFolder project;
    project.write(QStringLiteral("en_123_instructions.html"));
    // A folder cannot be opened for writing as a file, whatever the user's rights, so the write
    // fails under every account.
    QDir(project.path()).mkdir(QStringLiteral("en_123_jane.txt")); // a folder in the marker's place
    const auto choice = VUKProjectInstructionsChoice::choose(
        QStringLiteral("jane"), QStringLiteral("123"), project.config(), QStringLiteral("en"), false);
    EXPECT_FALSE(choice.writeMarker(false));
}

TEST(VUKWebLinkPolicy, WhereNavigationsMayGo)
{
    ProjectFolder project;
    project.write(QStringLiteral("page.html"));
    QDir(project.path()).mkdir(QStringLiteral("css"));
    // Only page.html and the css folder exist. The css/x.html below is never created and must
    // still load in place, so the decision goes by location and not by whether the file is there.
    const VUKWebLinkPolicy policy(project.path());
    using N = VUKWebLinkPolicy::Navigation;
    using A = VUKWebLinkPolicy::Action;
    struct Case {
        const char *fault;
        QUrl url;
        N navigation;
        A action;
    };
    const QUrl inside = QUrl::fromLocalFile(project.file(QStringLiteral("page.html")));
    // A web or mail address goes out only after a click or for a new window; the same web address
    // as Other is refused. File addresses are judged by where they end up: P123/../secret.html
    // lies in Projects, and P123x/page.html merely begins with the folder's path, so a plain
    // prefix comparison would let both in.
    const QList<Case> cases = {
        {"the page itself loads in place", inside, N::Other, A::LoadInPlace},
        {"a page in a sub-folder loads in place", QUrl::fromLocalFile(project.file(QStringLiteral("css/x.html"))),
            N::LinkClicked, A::LoadInPlace},
        {"a clicked web link opens in the browser", QUrl(QStringLiteral("https://example.org/help")), N::LinkClicked,
            A::OpenExternally},
        {"a mail link opens the mail program", QUrl(QStringLiteral("mailto:help@example.org")), N::LinkClicked,
            A::OpenExternally},
        {"a new window for a web page opens in the browser", QUrl(QStringLiteral("http://example.org")), N::NewWindow,
            A::OpenExternally},
        {"a page sending itself to the web (refresh, redirect, script)", QUrl(QStringLiteral("http://example.org")),
            N::Other, A::Refuse},
        {"a file outside the folder", QUrl::fromLocalFile(QStringLiteral("/etc/passwd")), N::LinkClicked, A::Refuse},
        {"dot-dot out of the folder", QUrl::fromLocalFile(project.path() + QStringLiteral("/../secret.html")), N::Other,
            A::Refuse},
        {"the folder's sibling sharing its name as prefix",
            QUrl::fromLocalFile(project.path() + QStringLiteral("x/page.html")), N::Other, A::Refuse},
        {"a script address", QUrl(QStringLiteral("javascript:alert(1)")), N::LinkClicked, A::Refuse},
        {"another scheme", QUrl(QStringLiteral("ftp://example.org/x")), N::LinkClicked, A::Refuse},
        {"a data address", QUrl(QStringLiteral("data:text/html,<p>x</p>")), N::Other, A::Refuse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(policy.decide(c.url, c.navigation), c.action);
    }
    // A link from inside the folder to outside it through a symbolic link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), project.file(QStringLiteral("etc"))));
    // By its text this path lies inside the folder, but it leads to /etc/hostname, so symbolic
    // links have to be resolved before the comparison.
    EXPECT_EQ(policy.decide(QUrl::fromLocalFile(project.file(QStringLiteral("etc/hostname"))), N::Other), A::Refuse);
    // Without a folder nothing loads in place.
    EXPECT_EQ(VUKWebLinkPolicy().decide(inside, N::Other), A::Refuse);
}

TEST(VUKExternalURLOpener, OnlyWebAndMailAddressesLeave)
{
    VUKRecordingURLOpener opener;
    EXPECT_TRUE(opener.openURL(QUrl(QStringLiteral("https://example.org"))));
    EXPECT_TRUE(opener.openURL(QUrl(QStringLiteral("mailto:a@example.org"))));
    EXPECT_FALSE(opener.openURL(QUrl(QStringLiteral("file:///etc/passwd"))));
    // The right scheme is not enough: a web address without a host and a mail address without a
    // recipient are refused too.
    EXPECT_FALSE(opener.openURL(QUrl(QStringLiteral("http://"))));
    EXPECT_FALSE(opener.openURL(QUrl(QStringLiteral("mailto:"))));
    EXPECT_FALSE(opener.openURL(QUrl(QStringLiteral("smb://host/share"))));
    // Just the two accepted addresses were recorded; a refused one must not be opened besides
    // returning false.
    EXPECT_EQ(opener.opened.size(), 2);
}

} // namespace
