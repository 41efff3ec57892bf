// The image-set mode's list and submission, each against its baseline:
//   BM_ListRebuild: the list of 20 sets whose batch files are 5 MB each
//     (catalogues read, every batch file copied and counted).
//   BM_SaxParseAndCopy: the same 20 files copied and parsed by the event
//     parser with a delegate that does nothing.
//   BM_SubmitSet: one keying set with a 10 MB batch file submitted to the
//     local test service (upload, completion, removal); reports the heap the
//     submission needed above what the program held before, in files.
//   BM_CurlPostOnly: the same upload envelope (captured by the service)
//     posted by libcurl alone.
// The application folder is a temporary one; the sets are made untimed.
#include "VUKBenchBatchFile.h"
#include "VUKBenchmarkCheck.h"
#include "VUKConfigContext.h"
#include "VUKCountingAllocator.h"
#include "VUKDDataManager.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetList.h"
#include "VUKImageSetSubmission.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKServiceBenchmarkMain.h"
#include "VUKTestService.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKXMLEventParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

namespace {

const QString kUser = QStringLiteral("tester");
const QString kProject = QStringLiteral("P7");
// The sets get the ids 1 to 20, and BM_ListRebuild accepts a list only if it holds exactly this
// many.
constexpr int kListSets = 20;
constexpr qint64 kSubmitId = 9001;

// Null until VUKRunServiceBenchmarks lends the started service through the reference that main
// passes, and null again once the benchmarks have run. Only code running inside a benchmark may
// dereference it.
VUKTestService *g_service = nullptr;

// A batch file of at least `bytes` bytes in the program's own format, all
// documents complete.
QByteArray batchFileOf(qsizetype bytes)
{
    VUKBenchBatchFile file;
    file.formType = QStringLiteral("Births");
    file.tables = {{QStringLiteral("table"), 200, 4}};
    file.documents = file.documentsForSize(bytes);
    // The folder and its file go when the function returns, so the bytes are read back into memory
    // first. The result is empty if no document was planned or the file could not be written or
    // reopened.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Batch.xml"));
    QFile written(path);
    if (file.documents == 0 || !file.write(path) || !written.open(QIODevice::ReadOnly))
        return {};
    return written.readAll();
}

QString batchFolder(qint64 id)
{
    return VUKFPathProvider::batchPathForProjectId(kProject, kUser) + QLatin1Char('/') + QString::number(id);
}

// Makes one set in two steps: a row in the project's catalogue, then the folder with its
// Batch.xml. It returns false as soon as one step fails and does not undo the earlier one; callers
// clear the project with removeAll before they start.
bool addSet(qint64 id, const QByteArray &contents, qint64 documents)
{
    const auto outcome = VUKLocalBatchCatalog(kUser, kProject)
                             .update(VUKLocalBatchCatalog::WhenMissing::StartEmpty, [&](VUKConfigContext &catalog) {
                                 const VUKConfigBatchPtr row = catalog.createBatch();
                                 row->setBatchId(id);
                                 row->setBatchName(QStringLiteral("Set %1").arg(id));
                                 row->setRole(QStringLiteral("Keyer"));
                                 row->setProjectId(kProject);
                                 row->setDocumentCount(documents);
                                 // Thirty days ahead, so the set does not expire while the
                                 // benchmark runs.
                                 row->setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
                                 catalog.batchManager()->addObject(row);
                                 return true;
                             });
    if (outcome != VUKLocalBatchCatalog::Outcome::Written || !QDir().mkpath(batchFolder(id)))
        return false;
    QFile file(batchFolder(id) + QStringLiteral("/Batch.xml"));
    // A short write counts as failure, because write returns the number of bytes it took. The file
    // is closed when `file` goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

void removeAll()
{
    QDir(VUKFPathProvider::projectPathWithUserName(kUser, kProject)).removeRecursively();
}

qint64 documentsIn(const QByteArray &contents)
{
    // The space after the name keeps longer names out: "<Document id=" counts, "<Documents>" does
    // not.
    return contents.count("<Document ");
}

// Clears the project, then writes the same generated contents into every set, so the text is
// generated once for all 20 files. Both list benchmarks call it themselves, so either can run
// without the other.
bool makeListSets()
{
    removeAll();
    const QByteArray contents = batchFileOf(5 * 1024 * 1024);
    for (int id = 1; id <= kListSets; ++id)
        if (!addSet(id, contents, documentsIn(contents)))
            return false;
    return true;
}

void BM_ListRebuild(benchmark::State &state)
{
    if (!VUKBenchmarkCheck(state, makeListSets(), "the sets could not be made"))
        return;
    for (auto _ : state) {
        const auto result = VUKImageSetList::loadAloneBatches(kUser, {}, false, QDateTime::currentDateTimeUtc());
        // The group count is tested before first(), which must not be called on an empty list. A
        // single group with this title means that every set was counted as finished.
        const bool ok = result.loadedBatches.size() == kListSets && result.groups.size() == 1
            && result.groups.first().titleKey == QLatin1String("CompleteDataEntry");
        if (!VUKBenchmarkCheck(state, ok, "the list does not hold the 20 finished sets"))
            break;
    }
    // Uses the nominal 5 MB a set, 104,857,600 bytes an iteration, though the files may be
    // slightly larger. BM_SaxParseAndCopy uses the same figure, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * kListSets * 5 * 1024 * 1024);
}
BENCHMARK(BM_ListRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts element starts and keeps nothing else, so the parser's own work dominates. The count
// shows that events really arrived.
class NoDelegate : public VUKXMLEventParser::Delegate {
public:
    void parserDidStartElement(const VUKXMLEventParser::ElementStart &) override { ++elements; }
    qint64 elements = 0;
};

void BM_SaxParseAndCopy(benchmark::State &state)
{
    if (!VUKBenchmarkCheck(state, makeListSets(), "the sets could not be made"))
        return;
    for (auto _ : state) {
        bool ok = true;
        for (int id = 1; id <= kListSets && ok; ++id) {
            const QString path = batchFolder(id) + QStringLiteral("/Batch.xml");
            const QString copy = path + QStringLiteral(".copy");
            // QFile::copy refuses to overwrite, so a copy left by an interrupted run would make it
            // fail.
            QFile::remove(copy);
            // A new delegate for each file, so that the test for more than zero elements applies
            // to this file alone.
            NoDelegate delegate;
            ok = QFile::copy(path, copy) && VUKXMLEventParser::parseFile(copy, delegate) && delegate.elements > 0;
            QFile::remove(copy);
        }
        if (!VUKBenchmarkCheck(state, ok, "a batch file could not be copied and parsed"))
            break;
    }
    state.SetBytesProcessed(state.iterations() * kListSets * 5 * 1024 * 1024);
}
BENCHMARK(BM_SaxParseAndCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

using Facades = VUKServiceBenchmarkFacades;

Facades facades()
{
    return VUKServiceBenchmarkFacades::signedIn(*g_service, kUser);
}

// Generated on the first call and kept until the program ends, so the reference stays valid.
// BM_SubmitSet makes that call while timing is paused and before it takes its baseline, so neither
// the time nor the heap figure includes the generation.
const QByteArray &submitContents()
{
    static const QByteArray contents = batchFileOf(10 * 1024 * 1024);
    return contents;
}

// Gives the row only if the catalogue can be read and holds exactly one; otherwise null. That
// suits the state after removeAll and one addSet.
VUKConfigBatchPtr submitRow()
{
    const auto rows = VUKLocalBatchCatalog(kUser, kProject).read();
    return rows && rows->batches.size() == 1 ? rows->batches.first() : nullptr;
}

void BM_SubmitSet(benchmark::State &state)
{
    Facades made = facades();
    VUKImageSetSubmission submission({made.server.get(), made.stats.get(), kUser, QString()});
    double peakOverBaseline = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A successful submission removes the set, so each iteration has to build it again,
        // untimed.
        removeAll();
        g_service->reset();
        const bool prepared = addSet(kSubmitId, submitContents(), documentsIn(submitContents()));
        const VUKConfigBatchPtr row = submitRow();
        // Taken after the set and its row exist, and followed at once by the peak's reset, so the
        // difference covers the submission and not the preparation.
        const std::size_t baseline = VUKCountingAllocator::current();
        VUKCountingAllocator::resetPeak();
        state.ResumeTiming();
        // The folder must also be gone afterwards: the submission counts as complete only with its
        // removal step.
        const bool ok = prepared && row && submission.submitBatch(row).ok && !QFileInfo::exists(batchFolder(kSubmitId));
        if (!VUKBenchmarkCheck(state, ok, "the set was not submitted"))
            break;
        peakOverBaseline = std::max(peakOverBaseline, double(VUKCountingAllocator::peak() - baseline));
    }
    state.counters["peak_over_baseline_MB"] = peakOverBaseline / (1024.0 * 1024.0);
    // With a file of exactly 10 MB, a peak 26,214,400 bytes above the baseline gives 25 in the MB
    // counter and 2.5 here.
    state.counters["peak_in_files"] = peakOverBaseline / double(submitContents().size());
    state.SetBytesProcessed(state.iterations() * submitContents().size());
}
BENCHMARK(BM_SubmitSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Reports every byte as consumed, since libcurl aborts the transfer on any other count. Without a
// callback it would write the reply to standard output.
std::size_t discard(char *, std::size_t size, std::size_t count, void *)
{
    return size * count;
}

// The upload request the submission sent: path, content type and body.
struct Captured {
    std::string path;
    std::string contentType;
    std::string body;
};

// Runs one real submission and picks from the service's recorded requests the first whose body
// names the upload call. The result has an empty body if the submission fails or no such request
// is found, which is what BM_CurlPostOnly tests.
Captured capturedUpload()
{
    Facades made = facades();
    VUKImageSetSubmission submission({made.server.get(), made.stats.get(), kUser, QString()});
    removeAll();
    g_service->reset();
    if (!addSet(kSubmitId, submitContents(), documentsIn(submitContents())) || !submitRow()
        || !submission.submitBatch(submitRow()).ok)
        return {};
    for (const QJsonValue &value : g_service->requests()) {
        const QJsonObject request = value.toObject();
        const QString body = request.value("body").toString();
        if (!body.contains(QLatin1String("UploadBatchData")))
            continue;
        Captured captured{request.value("path").toString().toStdString(), {}, body.toStdString()};
        for (const QJsonValue &header : request.value("headers").toArray()) {
            const QJsonArray nameAndValue = header.toArray();
            // HTTP header names are case-insensitive, so the spelling the client used does not
            // matter.
            if (nameAndValue.at(0).toString().compare("Content-Type", Qt::CaseInsensitive) == 0)
                captured.contentType = nameAndValue.at(1).toString().toStdString();
        }
        return captured;
    }
    return {};
}

void BM_CurlPostOnly(benchmark::State &state)
{
    const Captured upload = capturedUpload();
    if (!VUKBenchmarkCheck(state, !upload.body.empty(), "the upload envelope could not be captured"))
        return;
    CURL *curl = curl_easy_init();
    curl_slist *headers = curl_slist_append(nullptr, ("Content-Type: " + upload.contentType).c_str());
    // An empty value removes the Expect header that libcurl may add to a large post, which could
    // make it wait for the server's go-ahead before sending the body.
    headers = curl_slist_append(headers, "Expect:");
    const std::string url = g_service->baseUrl().toStdString() + upload.path;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps only the pointer, so `upload` must live, unchanged, until the last post. The
    // explicit size below spares it from searching for a terminating null.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, upload.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload.body.size()));
    for (auto _ : state) {
        state.PauseTiming();
        g_service->reset();
        state.ResumeTiming();
        long status = 0;
        // curl_easy_perform also succeeds on an HTTP error reply, so the status is checked
        // separately.
        const bool ok = curl_easy_perform(curl) == CURLE_OK
            && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
        if (!VUKBenchmarkCheck(state, ok, "the upload envelope was not accepted"))
            break;
    }
    // The handle refers to this list without copying it, so it is freed only after the last post;
    // a failed iteration leaves the loop and comes here too.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // Counts the batch file's bytes, not the envelope's, to match the rate of BM_SubmitSet.
    state.SetBytesProcessed(state.iterations() * submitContents().size());
}
BENCHMARK(BM_CurlPostOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return VUKRunServiceBenchmarks(argc, argv, "image-set-bench", g_service);
}
