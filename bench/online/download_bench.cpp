// The download of one image set of 50 pages of 2 MB each from the local test
// service's download road, against libcurl alone posting the very requests
// that download sent (captured by the service) back to back, each to its
// service, on one reused connection:
//   BM_DownloadSet: reservation, configuration, review answers, 50 images,
//     catalogue rows, dictionaries; reports the heap the run needed above
//     what the program held before it, in MB and in largest images.
//   BM_CurlFetchSameReplies: the same replies fetched, nothing decoded or
//     written, through a receive buffer of the size the program gives libcurl.
// The application folder is a temporary one; every iteration starts from a
// computer without the set (untimed clean-up) and a fresh road.
#include "VUKBenchmarkCheck.h"
#include "VUKCountingAllocator.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetDownload.h"
#include "VUKServiceBenchmarkMain.h"
#include "VUKTestService.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 50;
constexpr int kPageBytes = 2 * 1024 * 1024;
constexpr std::int64_t kBatchId = 5001;
const QString kUser = QStringLiteral("tester");
const QString kProject = QStringLiteral("P100");

VUKTestService *g_service = nullptr;

bool serveRoad()
{
    QJsonArray pages;
    for (int i = 1; i <= kPages; ++i)
        pages.append(QStringLiteral("%1.png").arg(i, 4, 10, QLatin1Char('0')));
    const QJsonObject set{
        {"batchID", qint64(kBatchId)}, {"batchName", "Benchmark set"}, {"pages", pages}, {"pageBytes", kPageBytes}};
    const QJsonObject road{{"batches", QJsonArray{set}},
        {"configFiles",
            QJsonArray{QJsonObject{{"name", kProject + "_config.xml"},
                {"text",
                    "<Config><ConfigInfo Version=\"3\"/><Value name=\"dictionary\" value=\"Surnames\"/></Config>"}}}},
        {"dictionaries", QJsonObject{{"Surnames", QJsonObject{{"version", "1"}, {"text", "<Dictionary/>"}}}}}};
    g_service->reset();
    return g_service->command(QJsonObject{{"command", "road"}, {"road", road}}).value("ok").toBool();
}

// Removes what a run left: the set, the project's files and the dictionaries.
void cleanComputer()
{
    VUKExternalBatchUtils::cleanExternalBatchForUser(kUser, kProject, kBatchId);
    QDir(VUKFPathProvider::projectPathWithUserName(kUser, kProject)).removeRecursively();
    QDir(VUKFPathProvider::userDictionaryPath()).removeRecursively();
}

using Facades = VUKServiceBenchmarkFacades;

Facades facades()
{
    return VUKServiceBenchmarkFacades::signedIn(*g_service, kUser);
}

bool downloadOnce(Facades &made)
{
    VUKImageSetDownload download(VUKImageSetDownload::Services{made.server.get(), made.stats.get(), kUser, {}});
    const VUKWProjectRecord project(kProject, "Parish registers", "", "EN", 1, 0, 0, 0.0, 1, "");
    const auto result = download.buildLocalBatch(project, 1, 0, nullptr);
    return result.records.size() == 1 && !result.error
        && QDir(VUKFPathProvider::imagePathWithUserName(kUser, kProject) + "/" + QString::number(kBatchId))
               .entryList(QDir::Files)
               .size()
        == kPages;
}

void BM_DownloadSet(benchmark::State &state)
{
    Facades made = facades();
    double peakOverBaseline = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cleanComputer();
        const bool served = serveRoad();
        const std::size_t baseline = VUKCountingAllocator::current();
        VUKCountingAllocator::resetPeak();
        state.ResumeTiming();
        if (!VUKBenchmarkCheck(state, served && downloadOnce(made), "the download did not bring the whole set"))
            break;
        peakOverBaseline = std::max(peakOverBaseline, double(VUKCountingAllocator::peak() - baseline));
    }
    state.counters["peak_over_baseline_MB"] = peakOverBaseline / (1024.0 * 1024.0);
    state.counters["peak_in_largest_images"] = peakOverBaseline / kPageBytes;
    state.SetBytesProcessed(state.iterations() * std::int64_t(kPages) * kPageBytes);
}
BENCHMARK(BM_DownloadSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

struct Captured {
    std::string path;
    std::string body;
    std::string contentType;
};

std::size_t collect(char *data, std::size_t size, std::size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

// The requests of one download, in the order they were sent.
std::vector<Captured> capturedDownload()
{
    cleanComputer();
    Facades made = facades();
    if (!serveRoad() || !downloadOnce(made))
        return {};
    std::vector<Captured> requests;
    for (const QJsonValue &value : g_service->requests()) {
        const QJsonObject request = value.toObject();
        Captured captured{
            request.value("path").toString().toStdString(), request.value("body").toString().toStdString(), {}};
        for (const QJsonValue &header : request.value("headers").toArray()) {
            const QJsonArray nameAndValue = header.toArray();
            if (nameAndValue.at(0).toString().compare("Content-Type", Qt::CaseInsensitive) == 0)
                captured.contentType = nameAndValue.at(1).toString().toStdString();
        }
        requests.push_back(std::move(captured));
    }
    return requests;
}

void BM_CurlFetchSameReplies(benchmark::State &state)
{
    const std::vector<Captured> requests = capturedDownload();
    if (requests.empty()) {
        state.SkipWithError("the download's requests could not be captured");
        return;
    }
    CURL *curl = curl_easy_init();
    std::string reply;
    std::int64_t replyBytes = 0;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        const bool served = serveRoad();
        state.ResumeTiming();
        bool ok = served;
        for (const Captured &request : requests) {
            if (!ok)
                break;
            curl_slist *headers = curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
            headers = curl_slist_append(headers, "Expect:");
            const std::string url = g_service->baseUrl().toStdString() + request.path;
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            reply.clear();
            long status = 0;
            ok = curl_easy_perform(curl) == CURLE_OK
                && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
            replyBytes += std::int64_t(reply.size());
            curl_slist_free_all(headers);
        }
        if (!VUKBenchmarkCheck(state, ok, "a posted request of the download failed"))
            break;
    }
    curl_easy_cleanup(curl);
    state.counters["requests"] = double(requests.size());
    state.SetBytesProcessed(state.iterations() * std::int64_t(kPages) * kPageBytes);
    benchmark::DoNotOptimize(replyBytes);
}
BENCHMARK(BM_CurlFetchSameReplies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return VUKRunServiceBenchmarks(argc, argv, "download-bench", g_service);
}
