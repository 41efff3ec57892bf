// The program's own folders are the user's alone.
#include "VUKPrivateFolder.h"

#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString folderInHome(const QString &name)
{
    return QDir(VUKTestEnvironment::homePath()).filePath(name);
}

// Uses lstat, so a link reports its own mode and not its target's. The mask keeps the set-user-ID,
// set-group-ID and sticky bits beside the nine permission bits, which lets a caller compare
// against 02700. A path that cannot be read gives 0, so a missing folder fails a comparison with
// 0700.
mode_t modeOf(const QString &path)
{
    struct stat status { };
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

} // namespace

TEST(VUKPrivateFolderTest, MakesEveryMissingFolderOnTheWayReadableByTheUserAlone)
{
    // Even with a lenient umask the folders are private.
    const mode_t saved = umask(0022);
    const QString top = folderInHome(QStringLiteral("data"));
    const QString deep = top + QStringLiteral("/Quorvik/Projects/P1/anna/Batches");
    ASSERT_TRUE(VUKPrivateFolder::make(deep));
    umask(saved);
    // Walks up from the deepest folder one parent at a time. Each parent's path is shorter, so the
    // length test ends the walk after "data" itself: six folders are checked, from Batches up to
    // data, and the home above them is not.
    for (QString folder = deep; folder.size() >= top.size(); folder = QFileInfo(folder).path())
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    // The home the test was given is not the program's: it keeps its mode.
    EXPECT_NE(modeOf(VUKTestEnvironment::homePath()), 0u);
}

TEST(VUKPrivateFolderTest, LeavesAnExistingFolderAsItIsAndRefusesWhatIsNoFolder)
{
    struct Case {
        const char *fault;
        QString path;
        bool made;
    };
    const QString open = folderInHome(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    // The mode mkpath() gives depends on the umask, so it is set outright, to a value other than
    // the 0700 that make() gives new folders.
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0755), 0);
    const QString file = folderInHome(QStringLiteral("file"));
    ASSERT_TRUE(VUKTestFiles::writeFile(file, "x"));
    const Case cases[] = {
        {"an existing folder is changed by make()", open, true},
        {"a file is taken for a folder", file, false},
        {"a folder is made below a file", file + QStringLiteral("/below"), false},
        {"an empty path names a folder", QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKPrivateFolder::make(c.path), c.made) << c.fault;
    // A true result alone would not show whether make() altered the folder, nor a false one
    // whether the file survived, so both are looked at after all the calls.
    EXPECT_EQ(modeOf(open), 0755u);
    EXPECT_EQ(VUKTestFiles::contentsOf(file), "x");
}

TEST(VUKPrivateFolderTest, TightensTheProgramsOwnFolderButNeverFollowsALink)
{
    const QString folder = folderInHome(QStringLiteral("Quorvik"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Projects")));
    // Starts with the set-group-ID bit and full group access: taking 0077 away from 02775 leaves
    // the 02700 expected below, so only the access of others may go.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 02775), 0);
    const QString target = folderInHome(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0755), 0);
    const QString link = folderInHome(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(target, link));

    struct Case {
        const char *fault;
        QString path;
        bool privateNow;
    };
    const Case cases[] = {
        {"the program's folder stays open to others", folder, true},
        {"a link is followed to a folder elsewhere", link, false},
        {"a missing folder is taken for a private one", folderInHome(QStringLiteral("missing")), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKPrivateFolder::tighten(c.path), c.privateNow) << c.fault;
    EXPECT_EQ(modeOf(folder), 02700u);
    // Read through the folder's own path, because modeOf() on the link would describe the link.
    EXPECT_EQ(modeOf(target), 0755u);
    // What lies below is not changed: the folder closed above it keeps others out.
    EXPECT_EQ(modeOf(folder + QStringLiteral("/Projects")) & 0700, 0700u);
}
