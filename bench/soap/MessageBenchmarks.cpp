// The message layer: a list of 10,000 batch records written and read by the
// message rule (the client reads such lists; libxml2 parsing the same reply
// into its own tree is the yardstick), and a 20 MB batch file written into an
// upload request, against base64-encoding the same bytes with OpenSSL alone.
// Counter peak_x_payload: the peak heap held during one operation, the file's
// own bytes included, divided by the file's size. What an operation made is
// freed outside the timing.
#include "OstrelWebServiceMessageTypes.h"
#include "VUKBenchmarkCheck.h"
#include "VUKCountingAllocator.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapByteChunks.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapXmlWriter.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace {

constexpr int kRecordCount = 10'000;
constexpr std::size_t kUploadSize = 20 * 1024 * 1024;

adb_CancelBatchRecord_t *cancelledBatch(VUKSoapEnvironment *env, int number)
{
    adb_KeyerType_t *keyer = adb_KeyerType_create(env);
    adb_KeyerType_set_KeyerType_enum(keyer, env, number % 3);
    const std::string name = "Batch " + std::to_string(number);
    return adb_CancelBatchRecord_create_with_values(env, 1'000'000 + number, name.c_str(), "P-1234",
        "Parish registers & censuses", keyer, number % 4, "No time to finish", "en", number % 100 + 0.5, 3);
}

adb_GetCancelledBatchesResponse_t *cancelledBatches(VUKSoapEnvironment *env)
{
    adb_ArrayOfCancelBatchRecord_t *list = adb_ArrayOfCancelBatchRecord_create(env);
    for (int i = 0; i < kRecordCount; ++i)
        adb_ArrayOfCancelBatchRecord_add_CancelBatchRecord(list, env, cancelledBatch(env, i));
    return adb_GetCancelledBatchesResponse_create_with_values(env, list, 0);
}

VUKSoapNode *serialize(adb_GetCancelledBatchesResponse_t *response, VUKSoapEnvironment *env)
{
    return adb_GetCancelledBatchesResponse_serialize(response, env, nullptr, nullptr, true, nullptr, nullptr);
}

// The reply carrying the list, as the service would send it.
const std::string &cancelledBatchesReply()
{
    static const std::string reply = [] {
        const auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
        adb_GetCancelledBatchesResponse_t *response = cancelledBatches(env.get());
        const std::unique_ptr<VUKSoapNode> message(serialize(response, env.get()));
        adb_GetCancelledBatchesResponse_free(response, env.get());
        return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
            + VUKSoapXmlWriter::toString(*message) + "</soap:Body></soap:Envelope>";
    }();
    return reply;
}

void BM_SerializeBatchRecords(benchmark::State &state)
{
    const auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    adb_GetCancelledBatchesResponse_t *response = cancelledBatches(env.get());
    for (auto _ : state) {
        std::unique_ptr<VUKSoapNode> message(serialize(response, env.get()));
        if (!VUKBenchmarkCheck(state, message != nullptr, "the list was not written"))
            break;
        benchmark::DoNotOptimize(message.get());
        state.PauseTiming();
        message.reset();
        state.ResumeTiming();
    }
    adb_GetCancelledBatchesResponse_free(response, env.get());
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}
BENCHMARK(BM_SerializeBatchRecords)->Unit(benchmark::kMillisecond);

void BM_DeserializeBatchRecords(benchmark::State &state)
{
    const auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    const auto envelope = VUKSoapEnvelope::parse(cancelledBatchesReply(), *env);
    VUKBenchmarkCheck(state, envelope && envelope->bodyFirstElement(), "the reply was not parsed");
    for (auto _ : state) {
        VUKSoapNode *node = envelope->bodyFirstElement();
        adb_GetCancelledBatchesResponse_t *response = adb_GetCancelledBatchesResponse_create(env.get());
        const bool read = adb_GetCancelledBatchesResponse_deserialize(response, env.get(), &node, nullptr, false)
                == VUKSoapStatus::Success
            && adb_ArrayOfCancelBatchRecord_sizeof_CancelBatchRecord(
                   adb_GetCancelledBatchesResponse_get_GetCancelledBatchesResult(response, env.get()), env.get())
                == kRecordCount;
        state.PauseTiming();
        adb_GetCancelledBatchesResponse_free(response, env.get());
        if (!VUKBenchmarkCheck(state, read, "the list was not read whole"))
            break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}
BENCHMARK(BM_DeserializeBatchRecords)->Unit(benchmark::kMillisecond);

void BM_Libxml2ParseBatchRecords(benchmark::State &state)
{
    const std::string &reply = cancelledBatchesReply();
    for (auto _ : state) {
        xmlDocPtr document = xmlReadMemory(
            reply.data(), static_cast<int>(reply.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
        if (!VUKBenchmarkCheck(state, document != nullptr, "libxml2 could not parse the reply"))
            break;
        state.PauseTiming();
        xmlFreeDoc(document);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}
BENCHMARK(BM_Libxml2ParseBatchRecords)->Unit(benchmark::kMillisecond);

const std::string &batchFile()
{
    static const std::string bytes = [] {
        std::mt19937 random(7);
        std::string plain(kUploadSize, '\0');
        for (char &byte : plain)
            byte = static_cast<char>(random());
        return plain;
    }();
    return bytes;
}

// What an upload operation wrote: the size of its text, and what holds it.
struct Written {
    std::shared_ptr<void> held;
    std::size_t size = 0;
};

// Times `operation` on a fresh copy of the batch file each round (the copy
// is made outside the timing, as the file is read before the upload), checks
// that it wrote at least the file's base64 text, frees what it made outside
// the timing, and keeps the largest heap peak seen.
template<class Operation> void measureUpload(benchmark::State &state, Operation operation)
{
    std::size_t worstPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string bytes = batchFile();
        const std::size_t before = VUKCountingAllocator::current() - bytes.capacity();
        VUKCountingAllocator::resetPeak();
        state.ResumeTiming();
        Written written = operation(std::move(bytes));
        state.PauseTiming();
        worstPeak = std::max(worstPeak, VUKCountingAllocator::peak() - before);
        const bool complete = written.size >= VUKSoapBase64Binary::encodedLength(kUploadSize);
        written = {};
        if (!VUKBenchmarkCheck(state, complete, "the upload's text is incomplete"))
            break;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kUploadSize));
    state.counters["peak_x_payload"] = static_cast<double>(worstPeak) / static_cast<double>(kUploadSize);
}

void BM_SerializeUpload(benchmark::State &state)
{
    const auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    // The request, its message tree and its text, freed together.
    struct Upload {
        VUKSoapEnvironment *env;
        adb_UploadBatchData_t *request;
        std::unique_ptr<VUKSoapNode> message;
        VUKSoapByteChunks text;
        ~Upload()
        {
            message.reset();
            adb_UploadBatchData_free(request, env);
        }
    };
    measureUpload(state, [&env](std::string bytes) {
        auto data = std::make_unique<VUKSoapBase64Binary>(VUKSoapBase64Binary::fromPlain(std::move(bytes)));
        auto upload = std::make_shared<Upload>();
        upload->env = env.get();
        upload->request = adb_UploadBatchData_create_with_values(env.get(), 4711, data.release());
        upload->message.reset(
            adb_UploadBatchData_serialize(upload->request, env.get(), nullptr, nullptr, true, nullptr, nullptr));
        if (!upload->message)
            return Written{};
        // The request text as the transport streams it: the encoded file is
        // referenced, not copied.
        VUKSoapXmlWriter::write(*upload->message, upload->text);
        const std::size_t size = upload->text.size();
        return Written{std::move(upload), size};
    });
}
BENCHMARK(BM_SerializeUpload)->Unit(benchmark::kMillisecond);

void BM_Base64EncodeOnly(benchmark::State &state)
{
    // The file and its encoded text, freed together (as the upload's request holds both).
    measureUpload(state, [](std::string bytes) {
        const std::size_t encodedLength = VUKSoapBase64Binary::encodedLength(bytes.size());
        auto made = std::make_shared<std::pair<std::string, std::string>>(
            std::move(bytes), std::string(encodedLength + 1, '\0'));
        const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(made->second.data()),
            reinterpret_cast<const unsigned char *>(made->first.data()), static_cast<int>(made->first.size()));
        return Written{std::move(made), static_cast<std::size_t>(std::max(length, 0))};
    });
}
BENCHMARK(BM_Base64EncodeOnly)->Unit(benchmark::kMillisecond);

} // namespace
