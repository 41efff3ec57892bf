/*
 * Checks where the program keeps its files and what it makes on disk: the application folder with
 * its projects, dictionaries and HTML pages, the temporary folder, and the instance folder beside
 * it. The fixture installs test resources first; the tests then compare the paths they get with
 * literal ones and look at the disk for folders, mode bits and survivors of a removal. Asking for
 * a path of the application layout makes its folder, while temporary and instance folders need a
 * separate create call, so the order of calls and checks matters. Environment variables and the
 * umask belong to the whole process, and tests that change them restore them.
 */
#include "VUKFPathProvider.h"

#include "VUKBundle.h"
#include "VUKTestEnvironment.h"
#include "VUKTestResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

// Uses lstat, so a link reports its own mode and not that of its target. The result of the call is
// not looked at: the structure starts zeroed, so a missing path gives 0, which cannot pass for
// 0700.
mode_t modeOf(const QString &path)
{
    struct stat status { };
    lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

// Makes the parent folders first, because opening a file for writing does not create them. The
// ASSERT inside returns from this helper only; the calling test is marked as failed but goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class VUKFPathProviderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The language set here comes back as the last component of the HTML path,
        // /HTML/<user>/de, so the two literals must change together.
        m_resources.writeStrings(QStringLiteral("VUKFoundation"), {{"ApplicationLanguage", "de"}});
        m_resources.install();
        m_application
            = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Keyer");
        // Tests below delete things under this folder. A fatal failure in SetUp skips the test
        // body, so nothing is removed when the path does not lie in the test home.
        ASSERT_TRUE(m_application.startsWith(VUKTestEnvironment::homePath()));
    }

    // The first name becomes the application folder, as in .../Keyer; the second names the
    // temporary folder, as in .../org.example.Keyer.
    VUKTestResources m_resources{QStringLiteral("Keyer"), QStringLiteral("org.example.Keyer")};
    QString m_application;
};

} // namespace

TEST_F(VUKFPathProviderTest, FolderLayoutIsCreatedWhenAskedFor)
{
    // Must come before the first request for a path, as that request is what makes the folder.
    EXPECT_FALSE(isFolder(m_application));
    EXPECT_EQ(VUKFPathProvider::applicationPath(), m_application);
    EXPECT_TRUE(isFolder(m_application));

    struct Case {
        QString path, expected;
    };
    // The calls run while the array is filled, so the folders of all cases exist before the loop
    // looks at the first. Passing false as the third argument for "ben" is expected to change
    // neither the form of the path nor the creation of the folder.
    const Case cases[] = {
        {VUKFPathProvider::projectsRootPath(), "/Projects"},
        {VUKFPathProvider::projectPathWithUserName(QStringLiteral("anna"), QStringLiteral("P1")), "/Projects/P1/anna"},
        {VUKFPathProvider::projectPathWithUserName(QStringLiteral("ben"), QStringLiteral("P1"), false),
            "/Projects/P1/ben"},
        {VUKFPathProvider::batchPathForProjectId(QStringLiteral("P1"), QStringLiteral("anna")),
            "/Projects/P1/anna/Batches"},
        {VUKFPathProvider::imagePathWithUserName(QStringLiteral("anna"), QStringLiteral("P2")),
            "/Projects/P2/anna/Images"},
        {VUKFPathProvider::userDictionaryPath(), "/Dictionaries"},
        {VUKFPathProvider::htmlPathForUserName(QString::fromUtf8("j\xC3\xBCrgen")),
            QString::fromUtf8("/HTML/j\xC3\xBCrgen/de")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.path, m_application + c.expected);
        EXPECT_TRUE(isFolder(c.path)) << c.path.toStdString();
    }
    // "css" and "images" belong to the language folder, not the user's.
    const QString html = m_application + QString::fromUtf8("/HTML/j\xC3\xBCrgen");
    EXPECT_TRUE(isFolder(html + QStringLiteral("/de/css")));
    EXPECT_TRUE(isFolder(html + QStringLiteral("/de/images")));
    EXPECT_FALSE(QFileInfo::exists(html + QStringLiteral("/css")));
}

// On a computer where homes are readable by others, nobody else may list or
// read the sets and keyed values: every folder of the layout is the user's alone.
TEST_F(VUKFPathProviderTest, EveryFolderItMakesIsReadableByTheUserAlone)
{
    // With 0022 an ordinary mkdir leaves 0755. Setting it here makes sure that 0700 comes from the
    // path provider and not from a stricter umask the test run inherited.
    const mode_t saved = umask(0022);
    // Parent folders made on the way count too: path() cuts /Projects/P1/anna to /Projects/P1, and
    // /HTML is named directly because no call returns it.
    const QString folders[] = {
        VUKFPathProvider::applicationPath(),
        VUKFPathProvider::projectsRootPath(),
        QFileInfo(VUKFPathProvider::projectPathWithUserName(QStringLiteral("anna"), QStringLiteral("P1"))).path(),
        VUKFPathProvider::projectPathWithUserName(QStringLiteral("anna"), QStringLiteral("P1")),
        VUKFPathProvider::batchPathForProjectId(QStringLiteral("P1"), QStringLiteral("anna")),
        VUKFPathProvider::imagePathWithUserName(QStringLiteral("anna"), QStringLiteral("P1")),
        VUKFPathProvider::userDictionaryPath(),
        m_application + QStringLiteral("/HTML"),
        VUKFPathProvider::htmlPathForUserName(QStringLiteral("anna")),
        VUKFPathProvider::htmlPathForUserName(QStringLiteral("anna")) + QStringLiteral("/css"),
        VUKFPathProvider::htmlPathForUserName(QStringLiteral("anna")) + QStringLiteral("/images"),
    };
    // The modes are fixed once the folders exist, so the umask can go back before the checks.
    umask(saved);
    for (const QString &folder : folders) {
        EXPECT_TRUE(isFolder(folder)) << folder.toStdString();
        EXPECT_EQ(modeOf(folder), mode_t(0700)) << folder.toStdString();
    }
}

// These two calls only name a place, unlike userDictionaryPath(), which makes its folder.
// Existence is tested after the path was asked for, so a folder made as a side effect would be
// noticed.
TEST_F(VUKFPathProviderTest, ShippedDictionariesAndTemporaryFolderAreNotCreated)
{
    EXPECT_EQ(VUKFPathProvider::dictionaryPath(), m_resources.path() + QStringLiteral("/Dictionaries"));
    EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::dictionaryPath()));
    EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::temporaryPath()));
}

TEST_F(VUKFPathProviderTest, PathComponentValidator)
{
    // Only the whole names "." and ".." are refused, not leading dots, hence "..a" is valid. The
    // backslash is refused although Linux allows it in a file name, and a null string is treated
    // like an empty one.
    const std::pair<QString, bool> cases[] = {
        {"anna", true},
        {"P1", true},
        {"a.b", true},
        {"..a", true},
        {QString::fromUtf8("\xC3\xBC"), true},
        {"", false},
        {QString(), false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/", false},
        {"a\\b", false},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), false},
    };
    for (const auto &[component, valid] : cases)
        EXPECT_EQ(VUKFPathProvider::isValidPathComponent(component), valid) << component.toStdString();
}

TEST_F(VUKFPathProviderTest, ComponentsFromOutsideThatAreNotNamesBuildNoFolder)
{
    const QString bad[] = {QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral(""), QStringLiteral("a/b"),
        QStringLiteral("a\\b")};
    // Where a call takes two names, the bad one is tried in each position with a good one in the
    // other, so a check missing for one argument cannot hide behind the other.
    for (const QString &name : bad) {
        EXPECT_TRUE(VUKFPathProvider::projectPathWithUserName(name, QStringLiteral("P1")).isNull());
        EXPECT_TRUE(VUKFPathProvider::projectPathWithUserName(QStringLiteral("anna"), name).isNull());
        EXPECT_TRUE(VUKFPathProvider::batchPathForProjectId(name, QStringLiteral("anna")).isNull());
        EXPECT_TRUE(VUKFPathProvider::batchPathForProjectId(QStringLiteral("P1"), name).isNull());
        EXPECT_TRUE(VUKFPathProvider::imagePathWithUserName(name, QStringLiteral("P1")).isNull());
        EXPECT_TRUE(VUKFPathProvider::htmlPathForUserName(name).isNull());
    }
    // For a bad user name the project "P1" is itself valid. A builder that made /Projects/P1
    // before looking at the user would leave it behind, so both names have to be checked before
    // anything is created.
    EXPECT_FALSE(QFileInfo::exists(m_application + QStringLiteral("/Projects/P1")));
    EXPECT_FALSE(QFileInfo::exists(m_application + QStringLiteral("/HTML")));
    // "../x" used as a project would give /Projects/../x, which is /x in the application folder.
    EXPECT_FALSE(QFileInfo::exists(m_application + QStringLiteral("/x")));
}

TEST_F(VUKFPathProviderTest, TemporaryFolderIsPrivateToTheUser)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    const QString path = VUKFPathProvider::temporaryPath();
    EXPECT_EQ(path, runtime + QStringLiteral("/org.example.Keyer"));
    ASSERT_TRUE(VUKFPathProvider::createTemporaryPath());
    EXPECT_TRUE(isFolder(path));
    EXPECT_EQ(modeOf(path), static_cast<mode_t>(0700));
    // A file in a subfolder makes the removal below prove that it is recursive; a plain rmdir
    // would fail here.
    touch(path + QStringLiteral("/sub/file"));
    EXPECT_TRUE(VUKFPathProvider::removeTemporaryPath());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(VUKFPathProvider::removeTemporaryPath()) << "nothing left to remove";
}

// The instance folder lies beside the temporary folder and outlives its
// removal at quit: a program that is still ending keeps its lock to the last.
TEST_F(VUKFPathProviderTest, InstanceFolderIsPrivateAndOutlivesTheTemporaryFolder)
{
    const QString path = VUKFPathProvider::instancePath();
    // The name is a suffix to the temporary path and not a folder in it, so removing the temporary
    // folder recursively cannot take the instance folder along.
    EXPECT_EQ(path, VUKFPathProvider::temporaryPath() + QStringLiteral(".instance"));
    EXPECT_FALSE(QFileInfo::exists(path)) << "made before it was asked for";
    ASSERT_TRUE(VUKFPathProvider::createInstancePath());
    EXPECT_EQ(modeOf(path), static_cast<mode_t>(0700));
    ASSERT_TRUE(VUKFPathProvider::createTemporaryPath());
    EXPECT_TRUE(VUKFPathProvider::removeTemporaryPath());
    EXPECT_TRUE(isFolder(path));

    // A link in its place is refused.
    ASSERT_TRUE(QDir(path).removeRecursively());
    const QString elsewhere = VUKTestEnvironment::homePath() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The target is a real folder, so a check that followed the link would be satisfied.
    // QFile::link does not replace an existing name, which is why the instance folder had to go
    // first.
    ASSERT_TRUE(QFile::link(elsewhere, path));
    EXPECT_FALSE(VUKFPathProvider::createInstancePath());
}

TEST_F(VUKFPathProviderTest, TemporaryFolderWithoutAPrivateRuntimeFolder)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString temp = VUKTestEnvironment::homePath() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(temp));
    qputenv("TMPDIR", QFile::encodeName(temp));
    // The user id keeps users apart in a temporary folder they may share: user 1000 gets
    // org.example.Keyer-1000.
    const QString expected = temp + QStringLiteral("/org.example.Keyer-") + QString::number(getuid());

    // A runtime folder others may write to is not used.
    ASSERT_EQ(chmod(QFile::encodeName(runtime).constData(), 0777), 0);
    EXPECT_EQ(VUKFPathProvider::temporaryPath(), expected);
    // The second way into the fallback: no runtime folder is named at all. It stays unset until
    // the end, so the calls below work on the folder in temp.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(VUKFPathProvider::temporaryPath(), expected);

    // A folder left open to others is closed; a link in its place is refused.
    ASSERT_TRUE(QDir().mkdir(expected));
    // The mode is set by chmod because the umask would cut the bits given to mkdir.
    ASSERT_EQ(chmod(QFile::encodeName(expected).constData(), 0777), 0);
    EXPECT_TRUE(VUKFPathProvider::createTemporaryPath());
    EXPECT_EQ(modeOf(expected), static_cast<mode_t>(0700));
    ASSERT_TRUE(QDir(expected).removeRecursively());
    const QString elsewhere = VUKTestEnvironment::homePath() + QStringLiteral("/elsewhere");
    // This file shows whether the refused calls reached through the link into its target.
    touch(elsewhere + QStringLiteral("/keep"));
    ASSERT_TRUE(QFile::link(elsewhere, expected));
    EXPECT_FALSE(VUKFPathProvider::createTemporaryPath());
    EXPECT_FALSE(VUKFPathProvider::removeTemporaryPath());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/keep")));
    // Deletes the link itself and frees the name for the mkdir below.
    QFile::remove(expected);

    // A folder of another user is refused (only root can make one here).
    if (geteuid() == 0) {
        ASSERT_TRUE(QDir().mkdir(expected));
        // Giving a folder away needs root's rights. The refusal has to rest on the owner, since
        // the name and the type of the folder are right.
        ASSERT_EQ(chown(QFile::encodeName(expected).constData(), 65534, 65534), 0);
        EXPECT_FALSE(VUKFPathProvider::createTemporaryPath());
        EXPECT_FALSE(VUKFPathProvider::removeTemporaryPath());
        EXPECT_TRUE(isFolder(expected));
    }
    // These settings outlive the test, so the variables and the mode of the runtime folder are put
    // back for whatever runs next.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    chmod(QFile::encodeName(runtime).constData(), 0700);
    qunsetenv("TMPDIR");
}

TEST_F(VUKFPathProviderTest, RemovalStaysStrictlyInsideTheApplicationFolder)
{
    // Despite its name this is the batch folder, /Projects/P1/anna/Batches. The call also makes
    // the application folder, which the links below need.
    const QString project = VUKFPathProvider::batchPathForProjectId(QStringLiteral("P1"), QStringLiteral("anna"));
    touch(project + QStringLiteral("/7/Batch.xml"));
    const QString outside = VUKTestEnvironment::homePath() + QStringLiteral("/outside");
    touch(outside + QStringLiteral("/precious"));
    ASSERT_TRUE(QFile::link(outside, m_application + QStringLiteral("/link")));
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/deep")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/deep"), m_application + QStringLiteral("/deeplink")));

    // The folder itself is refused along with anything outside it. Cleaning
    // "/deeplink/../precious" as text would give /precious inside the application folder, but the
    // system follows the link to outside/deep first, and ".." then leads to outside/precious.
    // Links must therefore be resolved before "..".
    const QString refused[] = {
        m_application,
        m_application + QStringLiteral("/"),
        m_application + QStringLiteral("/.."),
        m_application + QStringLiteral("/Projects/../.."),
        m_application + QStringLiteral("/../outside"),
        m_application + QStringLiteral("/link/precious"), // through a link out of the folder
        m_application + QStringLiteral("/deeplink/../precious"), // ".." taken after the link, as the system does
        outside,
        QString(),
    };
    for (const QString &path : refused) {
        EXPECT_FALSE(VUKFPathProvider::isInsideApplicationPath(path)) << path.toStdString();
        EXPECT_FALSE(VUKFPathProvider::removeItemInsideApplicationPath(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious")));

    // A link inside is removed itself, not what it points to.
    EXPECT_TRUE(VUKFPathProvider::removeItemInsideApplicationPath(m_application + QStringLiteral("/link")));
    // The link was accepted although /link/precious was refused: the last component is judged by
    // where it lies, not by where it points.
    EXPECT_FALSE(QFileInfo(m_application + QStringLiteral("/link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious")));

    EXPECT_TRUE(VUKFPathProvider::removeItemInsideApplicationPath(project + QStringLiteral("/7/Batch.xml")));
    EXPECT_TRUE(isFolder(project + QStringLiteral("/7")));
    // Takes the whole tree below P1, while /Projects stays, as the folder above a removed item is
    // left alone.
    EXPECT_TRUE(VUKFPathProvider::removeItemInsideApplicationPath(m_application + QStringLiteral("/Projects/P1")));
    EXPECT_FALSE(QFileInfo::exists(m_application + QStringLiteral("/Projects/P1")));
    EXPECT_TRUE(isFolder(m_application + QStringLiteral("/Projects")));
    // Something that is not there counts as removed, as with removeTemporaryPath().
    EXPECT_TRUE(VUKFPathProvider::removeItemInsideApplicationPath(m_application + QStringLiteral("/missing")));
}
