// A download whose pages this computer cannot write, against the local test
// service's download road. This program replaces write(), fsync() and
// rename() for the whole process (the libraries call the first definition the
// dynamic linker finds, which is this one): armed, each fails with a chosen
// error number for the files of one folder, as a full or failing disk does,
// and passes everything else to the C library's.
#include "VUKDownloadImageSetDialogModel.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetDownload.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKSafeSave.h"
#include "VUKSharedTestService.h"
#include "VUKTestEnvironment.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWebServicesError.h"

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
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

enum class Call { None, Write, Fsync, Rename };

// What fails, with which number, for the files under `failingFolder`.
std::atomic<Call> failingCall = Call::None;
std::atomic<int> failingNumber = 0;
char failingFolder[4096];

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

struct DiskCase {
    const char *fault;
    Call call;
    int number;
    const char *description; // what the user reads, "%1" the folder, "%2" the system's reason
};

void PrintTo(const DiskCase &c, std::ostream *out)
{
    *out << c.fault;
}

class DiskFailureTest : public VUKSharedTestServiceTest, public testing::WithParamInterface<DiskCase> { };

// The run ends at the first file the disk refuses: no second pass, no second
// set, nothing of either left; the user reads why, with the folder, and the
// log has the system's reason.
TEST_P(DiskFailureTest, EndsTheDownloadAndTellsWhy)
{
    const DiskCase &c = GetParam();
    const auto page = [](int id) {
        return QJsonObject{{"batchID", id}, {"batchName", QStringLiteral("Parish %1").arg(id)}, {"keyer", "Keyer"},
            {"pages", QJsonArray{"0001.png", "0002.png", "0003.png"}}};
    };
    const QJsonObject road{{"batches", QJsonArray{page(201), page(202)}},
        {"configFiles",
            QJsonArray{QJsonObject{
                {"name", ProjectId + "_config.xml"}, {"text", "<Config><ConfigInfo Version=\"3\"/></Config>"}}}}};
    ASSERT_TRUE(s_service->command(QJsonObject{{"command", "road"}, {"road", road}}).value("ok").toBool());

    VUKWOstrelWebServiceImpl server{QUrl(s_service->keyingServiceUrl())};
    server.setUserName(User, "test-token");
    const auto stats = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(s_service->statisticsServiceUrl()));
    VUKImageSetDownload::Pacing pacing;
    pacing.imagePasses = 3;
    pacing.firstPause = std::chrono::milliseconds(5);
    VUKImageSetDownload runner({&server, stats.get(), User, {}}, pacing);

    const QString images = VUKFPathProvider::imagePathWithUserName(User, ProjectId);
    const QString folder = images + "/201";
    const QByteArray armed = QFile::encodeName(folder);
    ASSERT_LT(armed.size(), qsizetype(sizeof failingFolder));
    std::memcpy(failingFolder, armed.constData(), armed.size() + 1);
    failingNumber = c.number;
    failingCall = c.call;
    previousHandler = qInstallMessageHandler(recordMessage);
    const auto disarm = qScopeGuard([] {
        failingCall = Call::None;
        qInstallMessageHandler(previousHandler);
    });
    const VUKImageSetDownload::Result result = runner.buildLocalBatch(
        VUKWProjectRecord(ProjectId, "Parish registers", "Baptisms", "EN", 12, 2, 4, 0.375, 2, "USA"), 2, 0, nullptr);
    failingCall = Call::None;

    EXPECT_EQ(s_service->calls().count("GetImageFileList"), 1) << s_service->calls().join(' ').toStdString();
    EXPECT_LE(s_service->calls().count("DownloadDataFile"), 2);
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
    EXPECT_TRUE(VUKLocalBatchCatalog(User, ProjectId).read().value_or(VUKLocalBatchCatalog::Rows()).batches.isEmpty());
    for (QDirIterator files(VUKFPathProvider::projectPathWithUserName(User, ProjectId), QDir::Files | QDir::Hidden,
             QDirIterator::Subdirectories);
         files.hasNext();)
        EXPECT_FALSE(VUKSafeSave::isTemporaryName(files.nextFileInfo().fileName())) << files.filePath().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskFailureTest,
    testing::Values(DiskCase{"AFullDiskRefusesAPage", Call::Write, ENOSPC,
                        "The disk is full: the image sets cannot be saved in \u201c%1\u201d."},
        DiskCase{
            "ThePageCannotBeForcedToTheDisk", Call::Fsync, EIO, "The image sets cannot be saved in \u201c%1\u201d: %2"},
        DiskCase{"AFullDiskRefusesThePagesName", Call::Rename, ENOSPC,
            "The disk is full: the image sets cannot be saved in \u201c%1\u201d."}),
    [](const testing::TestParamInfo<DiskCase> &info) { return std::string(info.param.fault); });

} // namespace
