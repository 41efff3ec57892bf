// What a save hands to the disk. This program replaces fsync() for the whole
// process (the platform library calls the first definition the dynamic linker
// finds, which is this one) to record what is synced, then syncs for real.
#include "VUKSafeSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>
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
