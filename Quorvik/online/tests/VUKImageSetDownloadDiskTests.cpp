// A download onto a disk that will not take its files, against the local test
// service's download road: a disk that fills up for real (a small tmpfs, when
// the tests run as root), a file size limit (which cuts a write short just as
// a full disk does, without root), and faults this program makes itself. It
// replaces write(), fsync() and rename() for the whole process (the libraries
// call the first definition the dynamic linker finds, which is this one):
// armed, each fails with a chosen error number for the files of one folder,
// as a full or failing disk does -- write() first takes part of the bytes,
// then refuses the rest -- and passes everything else to the C library's.
#include "VUKConfigBatch.h"
#include "VUKConfigContext.h"
#include "VUKDDataManager.h"
#include "VUKDownloadImageSetDialogModel.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetDownload.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKSafeSave.h"
#include "VUKSharedTestService.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWebServicesError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

enum class Call { None, Write, Fsync, Rename };

// What fails, with which number, for the files under `failingFolder`.
std::atomic<Call> failingCall = Call::None;
std::atomic<int> failingNumber = 0;
char failingFolder[4096];
// Whether the armed disk has taken its last bytes.
std::atomic<bool> filled = false;

bool isUnderFailingFolder(const char *path)
{
    const std::size_t length = std::strlen(failingFolder);
    return length > 0 && std::strncmp(path, failingFolder, length) == 0 && path[length] == '/';
}

// An unnamed temporary file reads "<folder>/#<inode> (deleted)".
bool isFailing(Call call, int descriptor)
{
    if (failingCall.load() != call)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return isUnderFailingFolder(target);
}

template<class Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int descriptor, const void *bytes, size_t count)
{
    static const auto realWrite = next<ssize_t (*)(int, const void *, size_t)>("write");
    if (isFailing(Call::Write, descriptor)) {
        // As a disk fills up: what still fits is taken (a short count, no
        // error), and only the next write is refused, with the reason.
        if (!filled.exchange(true) && count > 1)
            return realWrite(descriptor, bytes, count / 2);
        errno = failingNumber;
        return -1;
    }
    return realWrite(descriptor, bytes, count);
}

extern "C" int fsync(int descriptor)
{
    static const auto realSync = next<int (*)(int)>("fsync");
    if (isFailing(Call::Fsync, descriptor)) {
        errno = failingNumber;
        return -1;
    }
    return realSync(descriptor);
}

extern "C" int rename(const char *from, const char *to)
{
    static const auto realRename = next<int (*)(const char *, const char *)>("rename");
    if (failingCall.load() == Call::Rename && isUnderFailingFolder(to)) {
        errno = failingNumber;
        return -1;
    }
    return realRename(from, to);
}

namespace {

const QString User = QStringLiteral("tester");
const QString ProjectId = QStringLiteral("P100");

// The run's messages of the download's category.
QMutex logMutex;
QStringList logged;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "quorvik.online.download") {
        QMutexLocker locker(&logMutex);
        logged.append(message);
    }
    previousHandler(type, context, message);
}

// How the disk refuses the run's files.
enum class Disk {
    Faked, // this program's write(), fsync() or rename() fail for the first set's images
    FileSizeLimit, // no file may grow past a limit: the write that reaches it is cut short, then EFBIG
    SmallTmpfs, // the application folder is a tmpfs of 1 MiB: a page is cut short, then ENOSPC
};

// What the service serves, and so which file meets the disk's refusal first.
enum class Road {
    SmallPages, // three small pages a set
    LargePages, // three pages of 400 kB a set: the first set alone fills the small tmpfs
    LargeConfigurationFile, // a configuration file of 1 MiB comes before any set
    LargeCatalogue, // a catalogue of many other sets is there before the run
};

struct DiskCase {
    const char *fault;
    Disk disk;
    Road road;
    Call call; // Faked: which call fails
    int number; // the error number the disk gives
    rlim_t limit; // FileSizeLimit: the largest file (0: the catalogue as it was before the run)
    bool inProjectFolder; // the refused file lies in the project folder, not in the first set's images
    int imageLists; // GetImageFileList calls: 1 for the one pass over the first set, 0 when no set was begun
    const char *description; // what the user reads, "%1" the folder, "%2" the system's reason
};

void PrintTo(const DiskCase &c, std::ostream *out)
{
    *out << c.fault;
}

// The application folder as a tmpfs of `size` while it lives (root only),
// unmounted however the test ends.
class Tmpfs {
public:
    Tmpfs(const QString &folder, const char *size) : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = QByteArray("size=") + size + ",mode=0700";
        if (::mount("none", m_folder.constData(), "tmpfs", 0, options.constData()) == 0)
            m_mounted = true;
        else
            m_failure = std::strerror(errno);
    }
    ~Tmpfs()
    {
        if (m_mounted && ::umount(m_folder.constData()) != 0)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    Tmpfs(const Tmpfs &) = delete;
    Tmpfs &operator=(const Tmpfs &) = delete;

    bool isMounted() const { return m_mounted; }
    std::string failure() const { return m_failure; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    std::string m_failure;
};

// Many rows of other sets, so that the catalogue is far larger than any
// other file of the run.
void fillCatalogue()
{
    VUKError error;
    const auto outcome = VUKLocalBatchCatalog(User, ProjectId)
                             .update(
                                 VUKLocalBatchCatalog::WhenMissing::StartEmpty,
                                 [](VUKConfigContext &catalog) {
                                     for (int id = 1000; id < 1200; ++id) {
                                         const VUKConfigBatchPtr row = catalog.createBatch();
                                         row->setBatchId(id);
                                         row->setBatchName(QStringLiteral("Kept parish register %1").arg(id));
                                         row->setProjectId(ProjectId);
                                         row->setProjectName(QStringLiteral("Parish registers"));
                                         row->setDocumentCount(3);
                                         catalog.batchManager()->addObject(row);
                                     }
                                     return true;
                                 },
                                 &error);
    ASSERT_EQ(outcome, VUKLocalBatchCatalog::Outcome::Written) << error.localizedDescription().toStdString();
}

QJsonObject downloadRoad(Road road)
{
    const auto set = [road](int id) {
        QJsonObject batch{{"batchID", id}, {"batchName", QStringLiteral("Parish %1").arg(id)}, {"keyer", "Keyer"},
            {"pages", QJsonArray{"0001.png", "0002.png", "0003.png"}}};
        if (road == Road::LargePages)
            batch.insert("pageBytes", 400000);
        return batch;
    };
    QJsonArray configFiles{
        QJsonObject{{"name", ProjectId + "_config.xml"}, {"text", "<Config><ConfigInfo Version=\"3\"/></Config>"}}};
    if (road == Road::LargeConfigurationFile)
        configFiles.append(QJsonObject{{"name", "instructions.pdf"}, {"zeroMebibytes", 1}});
    return QJsonObject{{"batches", QJsonArray{set(201), set(202)}}, {"configFiles", configFiles}};
}

class DiskFailureTest : public VUKSharedTestServiceTest, public testing::WithParamInterface<DiskCase> { };

// The run ends at the first file the disk refuses: no second pass, no
// further set, nothing of any set left; the user reads why, with the folder,
// and the log has the system's reason.
TEST_P(DiskFailureTest, EndsTheDownloadAndTellsWhy)
{
    const DiskCase &c = GetParam();
    if (c.disk == Disk::SmallTmpfs && ::geteuid() != 0)
        GTEST_SKIP() << "a tmpfs can only be mounted by root";
    ASSERT_TRUE(
        s_service->command(QJsonObject{{"command", "road"}, {"road", downloadRoad(c.road)}}).value("ok").toBool());
    if (c.road == Road::LargeCatalogue) {
        ASSERT_NO_FATAL_FAILURE(fillCatalogue());
    }
    const VUKLocalBatchCatalog catalogue(User, ProjectId);
    const qsizetype rowsBefore = catalogue.read().value_or(VUKLocalBatchCatalog::Rows()).batches.size();

    VUKWOstrelWebServiceImpl server{QUrl(s_service->keyingServiceUrl())};
    server.setUserName(User, "test-token");
    const auto stats = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(s_service->statisticsServiceUrl()));
    VUKImageSetDownload::Pacing pacing;
    pacing.imagePasses = 3;
    pacing.firstPause = std::chrono::milliseconds(5);
    VUKImageSetDownload runner({&server, stats.get(), User, {}}, pacing);

    const QString application = VUKFPathProvider::applicationPath();
    const QString project = VUKFPathProvider::projectPathWithUserName(User, ProjectId);
    const QString images = VUKFPathProvider::imagePathWithUserName(User, ProjectId);
    const QString folder = c.inProjectFolder ? project : images + "/201";
    std::optional<Tmpfs> tmpfs;
    if (c.disk == Disk::SmallTmpfs) {
        ASSERT_TRUE(QDir().mkpath(application));
        tmpfs.emplace(application, "1m");
        if (!tmpfs->isMounted())
            GTEST_SKIP() << "no tmpfs could be mounted: " << tmpfs->failure();
    }
    if (c.disk == Disk::Faked) {
        const QByteArray armed = QFile::encodeName(folder);
        ASSERT_LT(armed.size(), qsizetype(sizeof failingFolder));
        std::memcpy(failingFolder, armed.constData(), armed.size() + 1);
        failingNumber = c.number;
        filled = false;
        failingCall = c.call;
    }
    previousHandler = qInstallMessageHandler(recordMessage);
    const auto disarm = qScopeGuard([] {
        failingCall = Call::None;
        qInstallMessageHandler(previousHandler);
    });
    VUKImageSetDownload::Result result;
    {
        // The limit is the whole process's: it goes before anything else is written.
        std::optional<VUKTestFiles::FileSizeLimit> limit;
        if (c.disk == Disk::FileSizeLimit)
            limit.emplace(c.limit ? c.limit : rlim_t(QFileInfo(catalogue.filePath()).size()));
        result = runner.buildLocalBatch(
            VUKWProjectRecord(ProjectId, "Parish registers", "Baptisms", "EN", 12, 2, 4, 0.375, 2, "USA"), 2, 0,
            nullptr);
    }
    failingCall = Call::None;

    const QStringList calls = s_service->calls();
    EXPECT_EQ(calls.count("GetBatch"), 2) << calls.join(' ').toStdString();
    EXPECT_EQ(calls.count("GetImageFileList"), c.imageLists) << calls.join(' ').toStdString();
    EXPECT_LE(calls.count("DownloadDataFile"), 3) << calls.join(' ').toStdString();
    EXPECT_TRUE(result.records.isEmpty());
    ASSERT_TRUE(result.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch));

    VUKUserDefaults preferences(VUKTestEnvironment::homePath() + "/disk-failure.plist");
    const VUKDownloadImageSetDialogModel model(preferences);
    const VUKError shown = model.presentedRunError(VUKDownloadImageSetDialogModel::runEnd(result));
    const QString reason = QString::fromLocal8Bit(std::strerror(c.number));
    EXPECT_EQ(shown.localizedDescription().toStdString(),
        QString::fromUtf8(c.description).replace("%1", folder).replace("%2", reason).toStdString());
    {
        QMutexLocker locker(&logMutex);
        EXPECT_FALSE(logged.filter(reason).filter(folder).isEmpty()) << logged.join('\n').toStdString();
        logged.clear();
    }

    for (const QString &set : {QStringLiteral("201"), QStringLiteral("202")}) {
        EXPECT_FALSE(QFileInfo::exists(images + "/" + set)) << set.toStdString();
        EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::batchPathForProjectId(ProjectId, User) + "/" + set))
            << set.toStdString();
    }
    EXPECT_EQ(catalogue.read().value_or(VUKLocalBatchCatalog::Rows()).batches.size(), rowsBefore);
    for (QDirIterator files(application, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
        EXPECT_FALSE(VUKSafeSave::isTemporaryName(files.nextFileInfo().fileName())) << files.filePath().toStdString();
}

const char *const DiskFull = "The disk is full: the image sets cannot be saved in \u201c%1\u201d.";
const char *const NotWritten = "The image sets cannot be saved in \u201c%1\u201d: %2";

INSTANTIATE_TEST_SUITE_P(Disks, DiskFailureTest,
    testing::Values(DiskCase{"AFullDiskTakesPartOfAPageThenRefusesTheRest", Disk::Faked, Road::SmallPages, Call::Write,
                        ENOSPC, 0, false, 1, DiskFull},
        DiskCase{
            "ThePageCannotBeForcedToTheDisk", Disk::Faked, Road::SmallPages, Call::Fsync, EIO, 0, false, 1, NotWritten},
        DiskCase{
            "AFullDiskRefusesThePagesName", Disk::Faked, Road::SmallPages, Call::Rename, ENOSPC, 0, false, 1, DiskFull},
        DiskCase{"APageIsCutShortByTheFileSizeLimit", Disk::FileSizeLimit, Road::LargePages, Call::None, EFBIG, 200000,
            false, 1, NotWritten},
        DiskCase{"AConfigurationFileIsCutShortBeforeAnySet", Disk::FileSizeLimit, Road::LargeConfigurationFile,
            Call::None, EFBIG, 600000, true, 0, NotWritten},
        DiskCase{"TheCatalogueIsCutShortAfterTheFirstSetsPages", Disk::FileSizeLimit, Road::LargeCatalogue, Call::None,
            EFBIG, 0, true, 1, NotWritten},
        DiskCase{
            "ASmallDiskFillsUpOnAPage", Disk::SmallTmpfs, Road::LargePages, Call::None, ENOSPC, 0, false, 1, DiskFull}),
    [](const testing::TestParamInfo<DiskCase> &info) { return std::string(info.param.fault); });

} // namespace
