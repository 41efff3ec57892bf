// The reply path of a download: a reply carrying 13 MB of base64 text is
// read into an envelope and its result decoded, against bare libxml2 (parse
// into its own tree) plus OpenSSL's base64 decode of the same bytes.
// Counters: peak_x_reply is the peak heap held during one operation,
// the reply's own bytes included, divided by the reply's size.
#include "VUKCountingAllocator.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapEnvironment.h"

#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr std::size_t kBase64Length = 13 * 1024 * 1024;

const std::string &largeReply()
{
    static const std::string reply = [] {
        std::mt19937 random(42);
        std::string plain(kBase64Length / 4 * 3, '\0');
        for (char &byte : plain)
            byte = static_cast<char>(random());
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
               "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
               "<DownloadDataFileResponse xmlns=\"http://localhost/OstrelWebService\"><DownloadDataFileResult>"
            + VUKSoapBase64Binary::fromPlain(plain).encoded()
            + "</DownloadDataFileResult><errCode>0</errCode></DownloadDataFileResponse></soap:Body></soap:Envelope>";
    }();
    return reply;
}

constexpr std::size_t kPlainLength = kBase64Length / 4 * 3;

// What one read of the reply made: the decoded result and whatever holds the
// parsed reply. It is freed outside the timing: the cases time reading and
// decoding, not giving the memory back.
struct Decoded {
    std::shared_ptr<void> parsed;
    std::string plain;
};

// Times one operation per iteration, checks that it decoded the whole
// result, and keeps the largest heap peak seen.
template<class Operation> void measure(benchmark::State &state, Operation operation)
{
    const std::string &reply = largeReply();
    std::size_t worstPeak = 0;
    for (auto _ : state) {
        const std::size_t before = VUKCountingAllocator::current();
        VUKCountingAllocator::resetPeak();
        std::optional<Decoded> decoded = operation(reply);
        worstPeak = std::max(worstPeak, VUKCountingAllocator::peak() - before);
        if (!VUKBenchmarkCheck(
                state, decoded && decoded->plain.size() == kPlainLength, "the reply's result was not decoded"))
            break;
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
    state.counters["peak_x_reply"] = static_cast<double>(reply.size() + worstPeak) / static_cast<double>(reply.size());
}

void BM_ParseLargeReply(benchmark::State &state)
{
    const auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    measure(state, [&env](const std::string &reply) -> std::optional<Decoded> {
        std::shared_ptr<VUKSoapEnvelope> envelope = VUKSoapEnvelope::parse(reply, *env);
        const VUKSoapElement *body = envelope ? envelope->bodyFirstElement() : nullptr;
        const VUKSoapElement *result = body ? body->firstChildElement() : nullptr;
        if (!result)
            return std::nullopt;
        Decoded decoded{envelope, {}};
        std::string scratch;
        if (!VUKSoapBase64Binary::decode(result->text(scratch), decoded.plain))
            return std::nullopt;
        return decoded;
    });
}
BENCHMARK(BM_ParseLargeReply)->Unit(benchmark::kMillisecond);

void BM_Libxml2ParseAndDecode(benchmark::State &state)
{
    measure(state, [](const std::string &reply) -> std::optional<Decoded> {
        const std::shared_ptr<xmlDoc> document(xmlReadMemory(reply.data(), static_cast<int>(reply.size()), nullptr,
                                                   nullptr, XML_PARSE_NONET | XML_PARSE_HUGE),
            xmlFreeDoc);
        const xmlNode *body = document ? xmlFirstElementChild(xmlDocGetRootElement(document.get())) : nullptr;
        const xmlNode *response = body ? xmlFirstElementChild(const_cast<xmlNode *>(body)) : nullptr;
        const xmlNode *result = response ? xmlFirstElementChild(const_cast<xmlNode *>(response)) : nullptr;
        if (!result || !result->children || !result->children->content)
            return std::nullopt;
        const auto *text = reinterpret_cast<const unsigned char *>(result->children->content);
        const int length = static_cast<int>(std::char_traits<char>::length(reinterpret_cast<const char *>(text)));
        Decoded decoded{document, std::string(static_cast<std::size_t>(length) / 4 * 3, '\0')};
        const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(decoded.plain.data()), text, length);
        if (written < 0)
            return std::nullopt;
        // The decoder counts the padding's bytes too.
        const std::size_t padding = length >= 2 ? (text[length - 1] == '=') + (text[length - 2] == '=') : 0;
        decoded.plain.resize(static_cast<std::size_t>(written) - padding);
        return decoded;
    });
}
BENCHMARK(BM_Libxml2ParseAndDecode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return VUKRunBenchmarks(argc, argv);
}
