// The keying facade's round trips to the local test service against libcurl
// alone sending the very requests the facade sent (captured by the service),
// on one reused connection each:
//   BM_SequentialCalls / BM_CurlOnly: 1,000 small calls (GetCountryCode);
//     the facade's cost per call (fresh environment, policy read, stub,
//     envelope, reply parsing) is the difference divided by 1,000.
//   BM_UploadBatch / BM_CurlPostOnly: one 10 MB batch file uploaded.
// Every case checks every answer and stops with an error otherwise.
#include "VUKBenchmarkMain.h"
#include "VUKTestService.h"
#include "VUKWOstrelWebServiceImpl.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr int kCalls = 1000;
constexpr qsizetype kBatchFileSize = 10 * 1024 * 1024;

VUKTestService *g_service = nullptr;

std::unique_ptr<VUKWOstrelWebServiceImpl> signedInFacade()
{
    auto facade = std::make_unique<VUKWOstrelWebServiceImpl>(QUrl(g_service->keyingServiceUrl()));
    facade->setUserName("tester", "test-token");
    return facade;
}

// A batch file of plausible XML, the same bytes every time.
const QByteArray &batchFile()
{
    static const QByteArray file = [] {
        std::mt19937 random(7);
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Batch>";
        while (text.size() < kBatchFileSize - 16) {
            text += "<Field id=\"" + QByteArray::number(static_cast<int>(random() % 4096)) + "\">"
                + QByteArray::number(static_cast<qulonglong>(random())) + "</Field>";
        }
        return text + "</Batch>";
    }();
    return file;
}

// The last request the service received: its body and content type.
struct CapturedRequest {
    std::string body;
    std::string contentType;
};

CapturedRequest lastRequest()
{
    const QJsonArray requests = g_service->requests();
    if (requests.isEmpty())
        return {};
    const QJsonObject request = requests.last().toObject();
    QString contentType;
    for (const QJsonValue &header : request.value("headers").toArray()) {
        const QJsonArray nameAndValue = header.toArray();
        if (nameAndValue.at(0).toString().compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = nameAndValue.at(1).toString();
    }
    return {request.value("body").toString().toStdString(), contentType.toStdString()};
}

std::size_t collect(char *data, std::size_t size, std::size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

// Posts `request` again and again on one easy handle (one connection).
class CurlPoster {
public:
    explicit CurlPoster(CapturedRequest request) : m_request(std::move(request)), m_curl(curl_easy_init())
    {
        m_headers = curl_slist_append(m_headers, ("Content-Type: " + m_request.contentType).c_str());
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_curl, CURLOPT_URL, g_service->keyingServiceUrl().toStdString().c_str());
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, m_request.body.data());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_reply);
    }
    ~CurlPoster()
    {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_curl);
    }
    CurlPoster(const CurlPoster &) = delete;
    CurlPoster &operator=(const CurlPoster &) = delete;

    // True when the service answered 200 with a body holding `expected`.
    bool post(const char *expected)
    {
        m_reply.clear();
        long status = 0;
        return curl_easy_perform(m_curl) == CURLE_OK
            && curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200
            && m_reply.find(expected) != std::string::npos;
    }

private:
    const CapturedRequest m_request; // the body stays where libcurl reads it
    CURL *m_curl;
    curl_slist *m_headers = nullptr;
    std::string m_reply;
};

// Times `calls` calls of `call` per iteration; the service forgets its
// requests between iterations (untimed). Stops at the first call that fails.
template<class Call> void timeCalls(benchmark::State &state, int calls, const char *failure, Call call)
{
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i) {
            if (!call()) {
                state.SkipWithError(failure);
                return;
            }
        }
        state.PauseTiming();
        g_service->reset();
        state.ResumeTiming();
    }
}

// The request the facade sends for `call`, captured just before it is posted
// again, so that its timestamp is fresh for the service's check.
template<class Call> std::optional<CapturedRequest> captured(Call call)
{
    if (!call())
        return std::nullopt;
    CapturedRequest request = lastRequest();
    g_service->reset();
    return request;
}

bool countryCodeCall(VUKWOstrelWebService &facade)
{
    VUKError error;
    return facade.countryCodeWithError(&error) == "US" && error.isNull();
}

void BM_SequentialCalls(benchmark::State &state)
{
    const auto facade = signedInFacade();
    timeCalls(state, kCalls, "a GetCountryCode call failed", [&] { return countryCodeCall(*facade); });
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SequentialCalls)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CurlOnly(benchmark::State &state)
{
    std::optional<CapturedRequest> request = captured([] { return countryCodeCall(*signedInFacade()); });
    if (!request) {
        state.SkipWithError("the facade's request could not be captured");
        return;
    }
    CurlPoster poster(std::move(*request));
    timeCalls(state, kCalls, "a posted GetCountryCode request failed",
        [&] { return poster.post("<GetCountryCodeResult>US</GetCountryCodeResult>"); });
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_CurlOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UploadBatch(benchmark::State &state)
{
    const auto facade = signedInFacade();
    timeCalls(state, 1, "the upload failed", [&] { return facade->uploadBatchData(batchFile(), 4711); });
    state.SetBytesProcessed(state.iterations() * batchFile().size());
}
BENCHMARK(BM_UploadBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CurlPostOnly(benchmark::State &state)
{
    std::optional<CapturedRequest> request
        = captured([] { return signedInFacade()->uploadBatchData(batchFile(), 4711); });
    if (!request) {
        state.SkipWithError("the facade's upload could not be captured");
        return;
    }
    CurlPoster poster(std::move(*request));
    timeCalls(state, 1, "the posted upload failed",
        [&] { return poster.post("<UploadBatchDataResult>true</UploadBatchDataResult>"); });
    state.SetBytesProcessed(state.iterations() * batchFile().size());
}
BENCHMARK(BM_CurlPostOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The service (Python) keeps the memory of one large request for the
    // next instead of giving it back and faulting it in again, so that its
    // share of every upload is the same whichever client sent it.
    qputenv("MALLOC_MMAP_THRESHOLD_", "1073741824");
    qputenv("MALLOC_TRIM_THRESHOLD_", "4294967296");
    QString error;
    const std::unique_ptr<VUKTestService> service = VUKTestService::start(&error);
    if (!service) {
        fprintf(stderr, "The test service did not start: %s\n", qPrintable(error));
        return 1;
    }
    g_service = service.get();
    const int result = VUKRunBenchmarks(argc, argv);
    g_service = nullptr;
    return result;
}
