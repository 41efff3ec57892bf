#include "OstrelStatsWebServiceOperations.h"
#include "OstrelWebServiceOperations.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapBase64Decoder.h"
#include "VUKSoapBase64Encoder.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapNumberText.h"
#include "VUKSoapXmlReader.h"
#include "VUKSoapXmlWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Reads every element's text the ways the message layer does.
void readValues(const VUKSoapElement &root)
{
    std::string scratch;
    for (const VUKSoapElement *element = root.firstChildElement(); element; element = element->nextSiblingElement()) {
        const std::string_view text = element->text(scratch);
        VUKSoapBase64Binary::fromEncoded(text);
        VUKSoapDateTime::parse(text);
        VUKSoapNumberText::parseInteger64(text, 0);
        VUKSoapNumberText::parseDouble(text);
        element->attribute("http://www.w3.org/2001/XMLSchema-instance", "nil");
        readValues(*element);
    }
}

// Reads `node` into a new T (required fields demanded, as the operations
// read), and the text written from what was read must read back and write
// again unchanged: nothing is read that cannot be written, and writing loses
// nothing a second reading would see differently.
template<class T> struct ResponseFunctions {
    T *(*create)(VUKSoapEnvironment *);
    VUKSoapStatus (*deserialize)(T *, VUKSoapEnvironment *, VUKSoapNode **, bool *, bool);
    VUKSoapNode *(*serialize)(
        T *, VUKSoapEnvironment *, VUKSoapNode *, VUKSoapElement *, bool, VUKAdbNamespaceMap *, int *);
    VUKSoapStatus (*free)(T *, VUKSoapEnvironment *);

    // The text written from what `node` reads as; empty when it does not read.
    std::string readAndWrite(VUKSoapEnvironment &env, VUKSoapNode *node) const
    {
        T *response = create(&env);
        std::string written;
        if (deserialize(response, &env, &node, nullptr, false) == VUKSoapStatus::Success) {
            const std::unique_ptr<VUKSoapNode> element(
                serialize(response, &env, nullptr, nullptr, true, nullptr, nullptr));
            if (!element)
                __builtin_trap();
            written = VUKSoapXmlWriter::toString(*element);
        }
        free(response, &env);
        return written;
    }

    void check(VUKSoapEnvironment &env, VUKSoapNode *node) const
    {
        const std::string written = readAndWrite(env, node);
        if (written.empty())
            return;
        VUKSoapXmlReader reader;
        const std::unique_ptr<VUKSoapElement> again = reader.read(written);
        if (!again || readAndWrite(env, again.get()) != written)
            __builtin_trap();
    }
};

#define VUK_RESPONSE_TYPE(Operation, Request, T)                                                                       \
    {#T, [](VUKSoapEnvironment &env, VUKSoapNode *node) {                                                              \
         ResponseFunctions<adb_##T##_t>{adb_##T##_create, adb_##T##_deserialize, adb_##T##_serialize, adb_##T##_free}  \
             .check(env, node);                                                                                        \
     }},

// The response types of every operation of both services, by their
// element's name (the few the two services share come twice).
struct ResponseType {
    std::string_view element;
    void (*check)(VUKSoapEnvironment &env, VUKSoapNode *node);
};

const ResponseType kResponseTypes[] = {
    VUK_ADB_OPERATIONS_OstrelWebService(VUK_RESPONSE_TYPE) VUK_ADB_OPERATIONS_OstrelStatsWebService(VUK_RESPONSE_TYPE)};

// The body's element is read as the response its name says; any other
// element as the response the input's first byte picks, which then refuses
// it, or reads anything (an empty response).
void readAsResponse(VUKSoapEnvironment &env, VUKSoapElement &content, std::uint8_t pick)
{
    for (const ResponseType &type : kResponseTypes) {
        if (type.element == content.name().localName()) {
            type.check(env, &content);
            return;
        }
    }
    kResponseTypes[pick % std::size(kResponseTypes)].check(env, &content);
}

// The reply read piece by piece (pieces of a size the input picks) with the
// data file's text diverted into a base64 decoder: it is accepted exactly
// when the whole reading accepts it and the decoder takes the text, and
// the decoder agrees with the whole-text decoding.
void readInPieces(std::string_view reply, bool acceptedWhole)
{
    std::string plain;
    VUKSoapBase64Decoder decoder([&plain](std::string_view bytes) {
        plain.append(bytes);
        return true;
    });
    std::string text;
    VUKSoapTextDiversion diversion{
        {"Envelope", "Body", "DownloadDataFileResponse", "DownloadDataFileResult"}, [&](std::string_view piece) {
            text.append(piece);
            return decoder.append(piece);
        }};
    VUKSoapXmlReader reader;
    reader.divertText(&diversion);
    const std::size_t piece = reply.empty() ? 1 : 1 + std::uint8_t(reply.back()) % 64;
    for (std::size_t at = 0; at < reply.size(); at += piece)
        reader.feed(reply.substr(at, piece));
    const bool acceptedInPieces = reader.finish() != nullptr;
    if (reader.failure() == VUKSoapXmlReader::Failure::TextRefused) {
        if (VUKSoapBase64Binary::fromEncoded(text))
            __builtin_trap(); // the decoder refused what decodes whole
        return;
    }
    if (acceptedInPieces && !acceptedWhole)
        __builtin_trap();
    if (!acceptedInPieces)
        return;
    const bool decoded = decoder.finish();
    const auto whole = VUKSoapBase64Binary::fromEncoded(text);
    if (decoded != whole.has_value() || (whole && whole->plain() != plain))
        __builtin_trap();
}

// The input's bytes given a few at a time.
class Dribble : public VUKSoapByteSource {
public:
    Dribble(std::string_view bytes, std::size_t give) : m_bytes(bytes), m_give(give) { }
    std::size_t size() const override { return m_bytes.size(); }
    std::size_t read(std::size_t offset, char *destination, std::size_t capacity) override
    {
        return m_bytes.substr(offset).copy(destination, std::min(capacity, m_give));
    }
    std::string failure() const override { return {}; }

private:
    std::string_view m_bytes;
    std::size_t m_give;
};

// The input encoded a block at a time (block, read and dribble sizes the
// input picks) is the whole-value text of the input.
void encodeInPieces(std::string_view bytes)
{
    const std::uint8_t pick = bytes.empty() ? 0 : std::uint8_t(bytes.front());
    VUKSoapBase64Encoder encoder(std::make_shared<Dribble>(bytes, 1 + pick % 7), 3 + pick % 40);
    const std::string expected = VUKSoapBase64Binary::fromPlain(std::string(bytes)).encoded();
    if (encoder.size() != expected.size())
        __builtin_trap();
    std::string text(expected.size(), '\0');
    const std::size_t capacity = 1 + pick % 13;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t count = encoder.read(at, text.data() + at, std::min(capacity, text.size() - at));
        if (count == 0)
            __builtin_trap();
        at += count;
    }
    if (text != expected)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    env->clearError();
    const std::string_view reply(reinterpret_cast<const char *>(data), size);
    const auto envelope = VUKSoapEnvelope::parse(reply, *env);
    readInPieces(reply, VUKSoapXmlReader().read(reply) != nullptr);
    encodeInPieces(reply);
    if (!envelope)
        return 0;
    if (const auto fault = envelope->fault()) {
        fault->code();
        fault->reasonText();
        fault->toXml();
    }
    if (VUKSoapElement *content = envelope->bodyFirstElement()) {
        readValues(*content);
        readAsResponse(*env, *content, size > 0 ? data[0] : 0);
    }
    // What the engine accepted, it must be able to write out readably again.
    if (!VUKSoapEnvelope::parse(envelope->toString(), *env))
        __builtin_trap();
    return 0;
}
