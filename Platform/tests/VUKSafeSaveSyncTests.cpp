// What a save hands to the disk. This program replaces fsync() for the whole
// process (the platform library calls the first definition the dynamic linker
// finds, which is this one) to record what is synced, then syncs for real.
#include "VUKSafeSave.h"
#include "VUKSaveCommitter.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct SyncedFile {
    dev_t device;
    ino_t inode;
    bool isFolder;
};

std::mutex syncedMutex;
std::vector<SyncedFile> synced;
// Syncs that take a while, as on a slow disk: whoever waits for one waits.
std::atomic<bool> slowSyncs = false;

std::vector<SyncedFile> takeSynced()
{
    const std::lock_guard lock(syncedMutex);
    return std::exchange(synced, {});
}

bool wasSynced(const std::vector<SyncedFile> &files, const QString &path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    for (const SyncedFile &file : files) {
        if (file.device == status.st_dev && file.inode == status.st_ino)
            return true;
    }
    return false;
}

} // namespace

extern "C" int fsync(int descriptor)
{
    struct stat status { };
    if (::fstat(descriptor, &status) == 0) {
        const std::lock_guard lock(syncedMutex);
        synced.push_back({status.st_dev, status.st_ino, S_ISDIR(status.st_mode)});
    }
    if (slowSyncs)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    using Sync = int (*)(int);
    static const auto realSync = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    return realSync ? realSync(descriptor) : 0;
}

// A save syncs the file's contents and then the folder that holds the new
// name, or a power cut soon after may undo it.
TEST(VUKSafeSaveSyncTest, SyncsTheFileAndThenItsFolder)
{
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = QDir(home.path()).filePath(QStringLiteral("set"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("Batch.xml"));

    takeSynced();
    ASSERT_TRUE(VUKSafeSave::write(path, QByteArray("<Batch/>")));
    const std::vector<SyncedFile> files = takeSynced();
    EXPECT_TRUE(wasSynced(files, path)) << "the contents";
    EXPECT_TRUE(wasSynced(files, folder)) << "the folder holding the renamed file";
    EXPECT_FALSE(wasSynced(files, home.path())) << "only the file's own folder";
}

// Saves committed by a committer, on its thread, are synced as a save is,
// file then folder, and one after another in the order they came; wait()
// counts those in place, a save whose folder went is not (and wait() tells
// its error, once), and the
// committer's end waits for the save it still holds.
TEST(VUKSafeSaveSyncTest, ACommitterCommitsSavesInTheirOrderAndCountsThoseInPlace)
{
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = QDir(home.path()).filePath(QStringLiteral("images"));
    const QString gone = QDir(home.path()).filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(gone));
    const auto page = [&](const QString &in, int number) {
        const QString path = QDir(in).filePath(QStringLiteral("%1.png").arg(number));
        return VUKSafeSave::prepare(
            path, [number](QIODevice &device) { return device.write(QByteArray::number(number)) > 0; });
    };

    takeSynced();
    slowSyncs = true;
    const auto fastAgain = qScopeGuard([] { slowSyncs = false; });
    {
        VUKSaveCommitter committer;
        auto early = page(gone, 0);
        ASSERT_TRUE(early);
        ASSERT_TRUE(QDir(gone).removeRecursively());
        committer.add(std::move(early));
        for (int number = 1; number <= 3; ++number)
            committer.add(page(folder, number));
        VUKError failure;
        EXPECT_EQ(committer.wait(&failure), 3);
        EXPECT_TRUE(VUKSafeSave::isFileSystemFailure(failure)) << "the first save's, whose folder went";
        EXPECT_EQ(failure.userInfo().value(VUKError::FilePathKey).toString(), QDir(gone).filePath("0.png"));
        // The first save's file was synced before its folder was missed.
        const std::vector<SyncedFile> files = takeSynced();
        ASSERT_EQ(files.size(), 7u);
        for (int number = 1; number <= 3; ++number) {
            const QString path = QDir(folder).filePath(QStringLiteral("%1.png").arg(number));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << number;
            EXPECT_EQ(file.readAll(), QByteArray::number(number));
            const auto turn = files.begin() + 2 * number - 1;
            EXPECT_TRUE(wasSynced({turn, turn + 1}, path)) << "page " << number << " synced in its turn";
            EXPECT_TRUE(wasSynced({turn + 1, turn + 2}, folder)) << "the folder after page " << number;
        }
        EXPECT_EQ(committer.wait(&failure), 0) << "counted once";
        EXPECT_FALSE(failure) << "told once";

        committer.add(page(folder, 5));
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("5.png"))))
        << "committed before the committer ended";
}
