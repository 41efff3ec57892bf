#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapNumberText.h"

#include <cstddef>
#include <cstdint>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    env->clearError();
    const std::string_view reply(reinterpret_cast<const char *>(data), size);
    const auto envelope = VUKSoapEnvelope::parse(reply, *env);
    if (!envelope)
        return 0;
    if (const auto fault = envelope->fault()) {
        fault->code();
        fault->reasonText();
        fault->toXml();
    }
    if (const VUKSoapElement *content = envelope->bodyFirstElement())
        readValues(*content);
    // What the engine accepted, it must be able to write out readably again.
    if (!VUKSoapEnvelope::parse(envelope->toString(), *env))
        __builtin_trap();
    return 0;
}
