// Keeping unreadable files aside and saving files whole.
#include "VUKKeepAside.h"
#include "VUKSafeSave.h"

#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

using VUKTestFiles::contentsOf;
using VUKTestFiles::entriesOf;
using VUKTestFiles::writeFile;

namespace {

QString inHome(const QString &name)
{
    return QDir(VUKTestEnvironment::homePath()).filePath(name);
}

} // namespace

TEST(VUKKeepAsideTest, MovesTheFileByteForByteToADatedNameNothingTakesForIt)
{
    const QString path = inHome(QStringLiteral("Batch.xml"));
    ASSERT_TRUE(writeFile(path, "<Batch"));
    EXPECT_FALSE(VUKKeepAside::hasKeptAsideCopy(path));

    VUKError error;
    const std::optional<QString> kept = VUKKeepAside::keepAside(path, &error);
    ASSERT_TRUE(kept) << error.localizedDescription().toStdString();
    // The kept name is the full old name, then eight digits of date, six of time and the suffix,
    // in the same folder. This call takes the current time itself, so only the shape of the stamp
    // can be checked.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("/Batch\\.xml\\.\\d{8}-\\d{6}\\.unreadable$")).match(*kept).hasMatch())
        << kept->toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(contentsOf(*kept), "<Batch");
    EXPECT_TRUE(VUKKeepAside::hasKeptAsideCopy(path));
    // Another file's kept copy is not this one's.
    EXPECT_FALSE(VUKKeepAside::hasKeptAsideCopy(inHome(QStringLiteral("Batch"))));
    // Both names are plain string prefixes of the kept file's name "Batch.xml.<stamp>.unreadable".
    // "Batch" even ends at a dot there, so a lookup must match the whole original name followed
    // directly by a stamp, not just a beginning.
    EXPECT_FALSE(VUKKeepAside::hasKeptAsideCopy(inHome(QStringLiteral("Batch.xm"))));
}

TEST(VUKKeepAsideTest, NumbersTheNameWhileItIsTakenAndNeverWritesOverAKeptFile)
{
    const QString path = inHome(QStringLiteral("stats.xml"));
    // A fixed time gives each of the three moves the same stamp, 20260301-090507 with zero-padded
    // fields, so the second and third must find another name.
    const QDateTime when(QDate(2026, 3, 1), QTime(9, 5, 7));
    QStringList kept;
    for (const QByteArray &contents : {QByteArray("one"), QByteArray("two"), QByteArray("three")}) {
        // The file has to be written anew in each round because the round before moved it away.
        ASSERT_TRUE(writeFile(path, contents));
        const std::optional<QString> name = VUKKeepAside::keepAside(path, when);
        ASSERT_TRUE(name);
        kept.append(*name);
    }
    // The first name carries no number and the next ones start at 2, so "-2" means the second file
    // kept in that second.
    EXPECT_EQ(kept,
        QStringList({path + QStringLiteral(".20260301-090507.unreadable"),
            path + QStringLiteral(".20260301-090507-2.unreadable"),
            path + QStringLiteral(".20260301-090507-3.unreadable")}));
    EXPECT_EQ(contentsOf(kept[0]), "one");
    EXPECT_EQ(contentsOf(kept[1]), "two");
    EXPECT_EQ(contentsOf(kept[2]), "three");
}

TEST(VUKKeepAsideTest, FailsWhenEveryNameIsTakenAndLeavesTheFileWhereItWas)
{
    const QString path = inHome(QStringLiteral("catalog.xml"));
    ASSERT_TRUE(writeFile(path, "damaged"));
    const QDateTime when(QDate(2026, 3, 1), QTime(9, 5, 7));
    const QString base = path + QStringLiteral(".20260301-090507");
    // The unnumbered name counts as the first and the loop adds -2 to -1000, which makes 1000
    // taken names. The name with -1001 is still free, so the failure below shows that the search
    // for a name is bounded.
    ASSERT_TRUE(writeFile(base + QStringLiteral(".unreadable"), "taken"));
    for (int number = 2; number <= 1000; ++number)
        ASSERT_TRUE(writeFile(base + u'-' + QString::number(number) + QStringLiteral(".unreadable"), "taken"));
    VUKError error;
    EXPECT_FALSE(VUKKeepAside::keepAside(path, when, &error));
    EXPECT_TRUE(error.is(VUKKeepAside::ErrorDomain, VUKKeepAside::NoFreeName));
    // The error names the file that could not be moved, not one of the names that were tried.
    EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), path);
    EXPECT_EQ(contentsOf(path), "damaged");
    // The last numbered name still has its own contents, so running out of names does not end in
    // overwriting one.
    EXPECT_EQ(contentsOf(base + QStringLiteral("-1000.unreadable")), "taken");
}

TEST(VUKKeepAsideTest, MovesALinkItselfAndReportsAFileThatIsNotThere)
{
    const QString target = inHome(QStringLiteral("target.xml"));
    const QString link = inHome(QStringLiteral("link.xml"));
    ASSERT_TRUE(writeFile(target, "target"));
    ASSERT_TRUE(QFile::link(target, link));
    // Only the link gets the new name: it is still a link afterwards, and the file it points to
    // stays in place with its contents.
    const std::optional<QString> kept = VUKKeepAside::keepAside(link);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(QFileInfo(*kept).isSymLink());
    EXPECT_EQ(contentsOf(target), "target");

    VUKError error;
    EXPECT_FALSE(VUKKeepAside::keepAside(inHome(QStringLiteral("missing.xml")), &error));
    // A missing file has no code of its own; it shows up as a failed rename, with a reason text
    // that callers can display.
    EXPECT_TRUE(error.is(VUKKeepAside::ErrorDomain, VUKKeepAside::RenameFailed));
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());
}

TEST(VUKSafeSaveTest, WritesANewFileAndReplacesAnOldOneLeavingNothingElse)
{
    const QString path = inHome(QStringLiteral("stats.xml"));
    ASSERT_TRUE(VUKSafeSave::write(path, "first"));
    EXPECT_EQ(contentsOf(path), "first");
    ASSERT_TRUE(VUKSafeSave::write(path, "second, longer"));
    EXPECT_EQ(contentsOf(path), "second, longer");
    // Empty contents are a valid save: the old 14 bytes are replaced by a file of size 0, not left
    // in place.
    ASSERT_TRUE(VUKSafeSave::write(path, QByteArray()));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // The filter keeps every entry whose name contains "stats", so a temporary file left behind
    // under the target's name would show up here as a second entry.
    EXPECT_EQ(entriesOf(VUKTestEnvironment::homePath()).filter(QStringLiteral("stats")),
        QStringList{QStringLiteral("stats.xml")});
}

TEST(VUKSafeSaveTest, AFailedSaveLeavesThePreviousFileAsItWas)
{
    const QString path = inHome(QStringLiteral("stats.xml"));
    ASSERT_TRUE(writeFile(path, "previous"));
    const auto listing = [] { return entriesOf(VUKTestEnvironment::homePath()).filter(QStringLiteral("stats")); };

    // The writer gives up half-way.
    VUKError error;
    // The comparison makes the write happen and "&& false" then makes the writer report failure,
    // so four bytes have gone to the device when the save is abandoned.
    EXPECT_FALSE(VUKSafeSave::write(
        path, [](QIODevice &device) { return device.write("half") == 4 && false; }, &error));
    EXPECT_TRUE(error.is(VUKSafeSave::ErrorDomain, VUKSafeSave::WriteFailed));
    EXPECT_FALSE(VUKSafeSave::isFileSystemFailure(error)) << "the writer's, not the disk's";
    EXPECT_EQ(contentsOf(path), "previous");
    EXPECT_EQ(listing(), QStringList{QStringLiteral("stats.xml")});

    // The disk refuses the bytes (too large a file, not a full disk).
    {
        // The inner block confines the limit to this one save. 4096 bytes against a limit of 64
        // cannot fit, so the system refuses them although the writer itself gives up nothing.
        const VUKTestFiles::FileSizeLimit limit(64);
        EXPECT_FALSE(VUKSafeSave::write(path, QByteArray(4096, 'x'), &error));
    }
    // The same error object held the writer's failure before, for which this was false, so a
    // failed save replaces what an earlier one reported.
    EXPECT_TRUE(VUKSafeSave::isFileSystemFailure(error));
    EXPECT_FALSE(VUKSafeSave::isDiskFull(error));
    EXPECT_EQ(error.domain(), VUKSafeSave::ErrorDomain);
    EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), path);
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    EXPECT_EQ(contentsOf(path), "previous");
    EXPECT_EQ(listing(), QStringList{QStringLiteral("stats.xml")});

    // There is no folder to write in.
    const QString nowhere = inHome(QStringLiteral("no/such/stats.xml"));
    // The save does not create missing folders: it fails at opening, before any contents are
    // written.
    EXPECT_FALSE(VUKSafeSave::write(nowhere, "x", &error));
    EXPECT_TRUE(error.is(VUKSafeSave::ErrorDomain, VUKSafeSave::OpenFailed));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A disk that fills up (here a file size limit, which behaves the same
// without root) takes part of a write and refuses only the next one: every
// save that meets it fails with the system's number and reason, not as a
// writer that gave up nor as an unknown error, and leaves the old file alone.
TEST(VUKSafeSaveTest, AWriteCutShortFailsTheSaveWithTheSystemsReason)
{
    using Save = std::function<bool(const QString &path, VUKError *error)>;
    // 64 KiB is 65536 bytes, well above the limit of 40000 set below, so the limit falls inside
    // the page and not at its end.
    const QByteArray page(64 * 1024, 'p');
    const auto pieces = [](QIODevice &device) {
        const QByteArray piece(4096, 'q');
        // Sixteen pieces of 4096 bytes also make 65536. Nine of them reach 36864 and the tenth
        // would end at 40960, so the limit of 40000 falls inside a piece.
        for (int i = 0; i < 16; ++i) {
            if (device.write(piece) != piece.size())
                return false;
        }
        return true;
    };
    const struct {
        const char *fault;
        Save save;
    } cases[] = {
        {"a write larger than the file device's buffer is cut short",
            [&](const QString &path, VUKError *error) { return VUKSafeSave::write(path, page, error); }},
        {"small writes are cut short where the device's buffer goes out",
            [&](const QString &path, VUKError *error) { return VUKSafeSave::write(path, pieces, error); }},
        {"a prepared save (a page as it comes) is cut short",
            [&](const QString &path, VUKError *error) {
                // Success here only means that a save object came back. It is never committed, so
                // the failure has to be reported by the preparation itself.
                return VUKSafeSave::prepare(
                           path, [&](QIODevice &device) { return device.write(page) == page.size(); }, error)
                    != nullptr;
            }},
        {"a cache file is cut short",
            [&](const QString &path, VUKError *error) { return VUKSafeSave::writeCache(path, page, error); }},
        {"a writer that writes on after a write was cut short",
            [&](const QString &path, VUKError *error) {
                return VUKSafeSave::write(
                    path,
                    [&](QIODevice &device) {
                        // This writer ignores both results and claims success, so the save has to
                        // notice the lost bytes on its own. Trusting the returned true would put a
                        // cut-off page in place of the old file.
                        device.write(page);
                        device.write("tail");
                        return true;
                    },
                    error);
            }},
    };
    const QString path = inHome(QStringLiteral("0001.png"));
    // The expected text is asked of the system and not spelled out, since its wording depends on
    // the platform and the locale.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(writeFile(path, "previous"));
        VUKError error;
        {
            // The limit must end before the checks below, and it starts only after the previous
            // contents are written, so that it affects nothing but the save.
            const VUKTestFiles::FileSizeLimit limit(40000);
            EXPECT_FALSE(c.save(path, &error));
        }
        EXPECT_TRUE(error.is(VUKSafeSave::ErrorDomain, VUKSafeSave::WriteFailed));
        EXPECT_TRUE(VUKSafeSave::isFileSystemFailure(error)) << error.localizedFailureReason().toStdString();
        // The system's number travels as the code of the underlying error. The fallback 0 differs
        // from EFBIG, so a missing underlying error fails this check instead of dereferencing a
        // null pointer.
        EXPECT_EQ(error.underlyingError() ? error.underlyingError()->code() : 0, EFBIG);
        // A file that grew too large is a file system failure but not a full disk, so callers can
        // tell the two apart.
        EXPECT_FALSE(VUKSafeSave::isDiskFull(error));
        EXPECT_EQ(error.localizedFailureReason().toStdString(), reason.toStdString());
        EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), path);
        EXPECT_EQ(contentsOf(path), "previous");
        EXPECT_EQ(entriesOf(VUKTestEnvironment::homePath()).filter(QStringLiteral("0001")),
            QStringList{QStringLiteral("0001.png")});
    }
}

TEST(VUKSafeSaveTest, ACacheFileIsReplacedWholeAndAFailedWriteLeavesTheOldOne)
{
    const QString path = inHome(QStringLiteral("vcmru.bin"));
    const auto listing = [] { return entriesOf(VUKTestEnvironment::homePath()).filter(QStringLiteral("vcmru")); };
    ASSERT_TRUE(VUKSafeSave::writeCache(path, "first"));
    ASSERT_TRUE(VUKSafeSave::writeCache(path, "second, longer"));
    EXPECT_EQ(contentsOf(path), "second, longer");
    EXPECT_EQ(listing(), QStringList{QStringLiteral("vcmru.bin")});

    VUKError error;
    {
        const VUKTestFiles::FileSizeLimit limit(64);
        // The old contents are 14 bytes and fit the limit of 64, the new 4096 do not. Writing in
        // place would have damaged the old file before the refusal came.
        EXPECT_FALSE(VUKSafeSave::writeCache(path, QByteArray(4096, 'x'), &error));
    }
    EXPECT_TRUE(error.is(VUKSafeSave::ErrorDomain, VUKSafeSave::WriteFailed));
    EXPECT_EQ(contentsOf(path), "second, longer");
    EXPECT_EQ(listing(), QStringList{QStringLiteral("vcmru.bin")});

    EXPECT_FALSE(VUKSafeSave::writeCache(inHome(QStringLiteral("no/such/vcmru.bin")), "x", &error));
    EXPECT_TRUE(error.is(VUKSafeSave::ErrorDomain, VUKSafeSave::OpenFailed));
}

// A save in two steps: the file is being saved, and keeps its old contents
// with nothing beside it, until the commit puts the new ones in place; a save
// dropped uncommitted leaves nothing, and one whose folder went meanwhile
// fails its commit.
TEST(VUKSafeSaveTest, APreparedSaveTakesItsPlaceOnlyWhenCommitted)
{
    const QString folder = inHome(QStringLiteral("prepared"));
    const QString path = folder + QStringLiteral("/0001.png");
    ASSERT_TRUE(writeFile(path, "old"));
    const auto write = [](const char *text) {
        // The returned writer keeps only the pointer, so the text must outlive the save; the
        // string literals passed here do. A failed write returns -1, which never equals the
        // length.
        return [text](QIODevice &device) { return device.write(text) == qint64(qstrlen(text)); };
    };

    auto save = VUKSafeSave::prepare(path, write("new"));
    ASSERT_TRUE(save);
    EXPECT_TRUE(VUKSafeSave::isSaving(path));
    EXPECT_EQ(contentsOf(path), "old");
    // While the save is pending, its bytes are not visible in the folder under any name, so a
    // listing shows only the old file.
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("0001.png")});
    VUKError error;
    ASSERT_TRUE(save->commit(&error)) << qPrintable(error.localizedFailureReason());
    EXPECT_EQ(contentsOf(path), "new");
    // The path is checked after the save object is gone, because the object's lifetime, and not
    // just its commit, bounds the time in which the path may count as being saved.
    save.reset();
    EXPECT_FALSE(VUKSafeSave::isSaving(path));
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("0001.png")});

    save = VUKSafeSave::prepare(path, write("dropped"));
    ASSERT_TRUE(save);
    save.reset();
    EXPECT_FALSE(VUKSafeSave::isSaving(path));
    EXPECT_EQ(contentsOf(path), "new");
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("0001.png")});

    // When the writer fails there is no save object to drop, so the preparation itself must also
    // release the path.
    EXPECT_FALSE(VUKSafeSave::prepare(
        path, [](QIODevice &) { return false; }, &error));
    EXPECT_TRUE(error.is(VUKSafeSave::ErrorDomain, VUKSafeSave::WriteFailed));
    EXPECT_FALSE(VUKSafeSave::isSaving(path));

    save = VUKSafeSave::prepare(path, write("too late"));
    ASSERT_TRUE(save);
    // The new contents are already written when the folder goes, so the failure can only surface
    // at the commit, which has to give them their name. It must not bring the folder back either.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(save->commit(&error));
    EXPECT_TRUE(error.is(VUKSafeSave::ErrorDomain, VUKSafeSave::CommitFailed));
    EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), path);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A save's temporary file has a name of its own form, so that nothing named
// by someone else (a page "0001.png.page02" from the service) is taken for a
// leftover; a replaced file keeps its permissions, a new one gets rw-rw-rw-
// less the umask, and a link stays a link to the replaced file.
TEST(VUKSafeSaveTest, TheTemporaryFileHasANameOnlyASaveGives)
{
    const mode_t umask = ::umask(022);
    // The umask belongs to the whole process, and a failed ASSERT leaves the test early, so a
    // guard puts it back. The local variable hides the function of the same name, hence the "::".
    const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
    const QString path = inHome(QStringLiteral("0001.png"));
    QString temporary;
    ASSERT_TRUE(VUKSafeSave::write(path, [&](QIODevice &device) {
        // The device given to a writer is a file device, and its name is that of the temporary
        // file, not of the target. It has to be read here, while the save is running.
        temporary = QFileInfo(qobject_cast<QFileDevice *>(&device)->fileName()).fileName();
        return device.write("page") == 4;
    }));
    EXPECT_TRUE(temporary.startsWith(QStringLiteral("0001.png.quorvik-save-"))) << temporary.toStdString();
    EXPECT_TRUE(VUKSafeSave::isTemporaryName(temporary)) << temporary.toStdString();
    EXPECT_EQ(entriesOf(VUKTestEnvironment::homePath()).filter(QStringLiteral("0001")),
        QStringList{QStringLiteral("0001.png")});
    // The form is a file's name, the exact lower-case marker and six letters or digits. "a1B2c"
    // has five characters, "a1B2c3d" seven, and "a1B2c!" ends in neither a letter nor a digit, so
    // all three are refused.
    const struct {
        const char *name;
        bool temporary;
    } names[] = {
        {"Batch.xml.quorvik-save-a1B2c3", true},
        {"vcmru.bin.quorvik-save-QWERTY", true},
        {"0001.png.page02", false},
        {"0002.tif.Ab12Cd", false}, // pages named by the service
        {".quorvik-save-a1B2c3", false}, // no file's name before it
        {"Batch.xml.quorvik-save-a1B2c", false},
        {"Batch.xml.quorvik-save-a1B2c3d", false},
        {"Batch.xml.quorvik-save-a1B2c!", false},
        {"Batch.xml.Quorvik-Save-a1B2c3", false},
    };
    for (const auto &n : names)
        EXPECT_EQ(VUKSafeSave::isTemporaryName(QLatin1String(n.name)), n.temporary) << n.name;

    // This is 0666 less 022, or 0644. Qt reports the owner's rights a second time as the User
    // flags, because the test's own user owns the file.
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    EXPECT_EQ(QFile::permissions(path), shared) << "a new file under the umask 022";
    const QFileDevice::Permissions own
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(path, own));
    // The replacement is a new file, which would get 0644 under this umask. Staying at 0600 shows
    // that the old file's permissions are carried over.
    ASSERT_TRUE(VUKSafeSave::write(path, "page, again"));
    EXPECT_EQ(QFile::permissions(path), own);

    const QString link = inHome(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(path, link));
    // The link is followed before the replacement. A rename onto the link's own path would turn it
    // into a plain file and leave the target with the old page.
    ASSERT_TRUE(VUKSafeSave::writeCache(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(path), "through the link");
}

// Leftovers of saves interrupted between the temporary file getting its name
// and the rename, beside the files they were for.
TEST(VUKSafeSaveTest, LeftoversOfInterruptedSavesGoUnlessTheirSaveIsRunningOrTheirFileIsGone)
{
    const QString folder = inHome(QStringLiteral("leftovers"));
    // These are the files the leftovers belong to. Missing.xml is absent on purpose, since a
    // leftover goes only while its file exists.
    for (const char *name : {"Batch.xml", "gridinfo.info", "Statistics.xml", "0001.png", "0002.tif"})
        ASSERT_TRUE(writeFile(folder + u'/' + QLatin1String(name), "saved"));
    // A real leftover: the temporary file of a save, named (asking for its
    // name links an unnamed one into the folder, as a save does before its
    // rename) and kept.
    QTemporaryFile made(folder + QStringLiteral("/gridinfo.info.quorvik-save-XXXXXX"));
    ASSERT_TRUE(made.open());
    // Without this, the QTemporaryFile would delete the file itself when destroyed, which an
    // interrupted save never gets to do.
    made.setAutoRemove(false);
    const QString madeName = made.fileName();
    ASSERT_TRUE(QFileInfo::exists(madeName));
    const struct {
        const char *name;
        bool removed;
    } cases[] = {
        {"Batch.xml.quorvik-save-QwErTy", true}, {"Batch.xml.quorvik-save-a1B2c3", true},
        {"Batch.xml.QwErTy", true}, // an earlier version's, where the caller says only a save names so
        {"0001.png.page02", false}, {"0002.tif.Ab12Cd", false}, // pages the service named, not leftovers
        {"Batch.xml.20240101-120000.unreadable", false}, // kept aside, not a leftover
        {"Batch.xml.quorvik-save-short", false}, // not six letters or digits
        {"Batch.xml.quorvik-save-toolong", false},
        {"Missing.xml.quorvik-save-QwErTy", false}, // no file it belongs to: maybe the only copy
        {"Statistics.xml.quorvik-save-Busy00", false}, // its save is running
    };
    for (const auto &c : cases)
        ASSERT_TRUE(writeFile(folder + u'/' + QLatin1String(c.name), "copy"));
    // The name has the full form and Batch.xml exists, so being a link is the only thing that
    // keeps this entry from removal.
    ASSERT_TRUE(
        QFile::link(folder + QStringLiteral("/Batch.xml"), folder + QStringLiteral("/Batch.xml.quorvik-save-LiNkEd")));

    QStringList removed;
    // The cleanup runs inside the writer so that the save of Statistics.xml is under way at that
    // moment; this protects the leftover ending in Busy00.
    ASSERT_TRUE(VUKSafeSave::write(folder + QStringLiteral("/Statistics.xml"), [&](QIODevice &device) {
        EXPECT_TRUE(VUKSafeSave::isSaving(folder + QStringLiteral("/Statistics.xml")));
        // The predicate is asked about the name of the file a leftover would belong to.
        // "0002.tif.Ab12Cd" has the same shape as "Batch.xml.QwErTy", but 0002.tif is not vouched
        // for, so it stays.
        removed = VUKSafeSave::removeLeftovers(
            folder, [](const QString &name) { return name == QStringLiteral("Batch.xml"); });
        return device.write("new") == 3;
    }));
    EXPECT_FALSE(VUKSafeSave::isSaving(folder + QStringLiteral("/Statistics.xml")));
    for (const auto &c : cases) {
        const QString path = folder + u'/' + QLatin1String(c.name);
        // The disk and the returned list must agree: a path is reported exactly when its file is
        // gone.
        EXPECT_EQ(QFileInfo::exists(path), !c.removed) << c.name;
        EXPECT_EQ(removed.contains(path), c.removed) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(madeName));
    // Links are not ours.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Batch.xml.quorvik-save-LiNkEd")).isSymLink());
    EXPECT_EQ(contentsOf(folder + QStringLiteral("/Batch.xml")), "saved");
    EXPECT_EQ(contentsOf(folder + QStringLiteral("/Statistics.xml")), "new");
    // Three entries of the table and the real leftover of gridinfo.info make four; the link is not
    // among them.
    EXPECT_EQ(removed.size(), 4);

    // Without the caller's word, no name of the earlier form goes.
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/Batch.xml.QwErTy"), "copy"));
    // (The save of Statistics.xml is over: its leftover goes now.)
    EXPECT_EQ(VUKSafeSave::removeLeftovers(folder),
        QStringList{folder + QStringLiteral("/Statistics.xml.quorvik-save-Busy00")});
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Batch.xml.QwErTy")));
}
