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

#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <algorithm>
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

// Runs one measured operation and keeps the largest peak seen.
template<class Operation> void measure(benchmark::State &state, Operation operation)
{
    const std::string &reply = largeReply();
    std::size_t worstPeak = 0;
    for (auto _ : state) {
        const std::size_t before = VUKCountingAllocator::current();
        VUKCountingAllocator::resetPeak();
        benchmark::DoNotOptimize(operation(reply));
        worstPeak = std::max(worstPeak, VUKCountingAllocator::peak() - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
    state.counters["peak_x_reply"] = static_cast<double>(reply.size() + worstPeak) / static_cast<double>(reply.size());
}

void BM_ParseLargeReply(benchmark::State &state)
{
    const auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    measure(state, [&env](const std::string &reply) {
        const auto envelope = VUKSoapEnvelope::parse(reply, *env);
        const VUKSoapElement *result = envelope->bodyFirstElement()->firstChildElement();
        std::string scratch;
        std::string plain;
        if (!VUKSoapBase64Binary::decode(result->text(scratch), plain))
            std::abort();
        return plain.size();
    });
}
BENCHMARK(BM_ParseLargeReply)->Unit(benchmark::kMillisecond);

void BM_Libxml2ParseAndDecode(benchmark::State &state)
{
    measure(state, [](const std::string &reply) {
        xmlDocPtr document = xmlReadMemory(
            reply.data(), static_cast<int>(reply.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
        const xmlNode *body = xmlFirstElementChild(xmlDocGetRootElement(document));
        const xmlNode *result = xmlFirstElementChild(xmlFirstElementChild(const_cast<xmlNode *>(body)));
        const auto *text = reinterpret_cast<const unsigned char *>(result->children->content);
        const int length = static_cast<int>(std::char_traits<char>::length(reinterpret_cast<const char *>(text)));
        std::string plain(static_cast<std::size_t>(length) / 4 * 3, '\0');
        const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(plain.data()), text, length);
        xmlFreeDoc(document);
        if (decoded < 0)
            std::abort();
        return plain.size();
    });
}
BENCHMARK(BM_Libxml2ParseAndDecode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return VUKRunBenchmarks(argc, argv);
}
