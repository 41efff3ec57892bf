/*
 * Turns the engine's client and request into the checked values a transfer is set up from: URL,
 * host, method, header lines, chunked flag and idle timeout. make runs the steps in turn and stops
 * at the first refusal, which leaves its error in the environment and yields no request. Header
 * fields are checked, stripped of those that frame the message, and merged by name before they
 * become lines.
 */
#include "VUKWAXIS2HTTPRequest.h"

#include "VUKSoapEnvironment.h"
#include "VUKSoapHttpClient.h"
#include "VUKSoapHttpHeader.h"
#include "VUKSoapHttpRequest.h"
#include "VUKWTransportAddress.h"
#include "VUKWURLError.h"

#include <algorithm>
#include <string_view>

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return VUKSoapHttpHeader::namesEqual(a, b);
}

bool isTokenCharacter(char c)
{
    // The marks a token may hold besides ASCII letters and digits; a space or a colon makes the
    // text no token.
    static constexpr std::string_view kSeparators = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || kSeparators.find(c) != std::string_view::npos;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenCharacter);
}

// A field value may not end the line early: no CR, LF or NUL.
bool isFieldValue(std::string_view text)
{
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool isFramingField(std::string_view name)
{
    // Fields the engine may not set itself: a second, differing copy could contradict how the body
    // is really sent.
    for (const std::string_view framing : {"Content-Length", "Transfer-Encoding", "Host", "Expect", "Connection"}) {
        if (equalsIgnoringCase(name, framing))
            return true;
    }
    return false;
}

void refuse(VUKSoapEnvironment &env, VUKWURLError::Code code, const std::string &reason)
{
    env.fail(code, VUKWURLError(code).description());
    env.log().error(reason);
}

} // namespace

std::optional<VUKWAXIS2HTTPRequest> VUKWAXIS2HTTPRequest::make(
    const VUKSoapHttpClient &client, const VUKSoapHttpRequest &request, VUKSoapEnvironment &env)
{
    VUKWAXIS2HTTPRequest made;
    // The URL must come first, since the later steps name m_host in their refusals.
    if (!made.takeUrl(client.url(), env) || !made.takeMethod(request.method(), env) || !made.takeHeaders(request, env))
        return std::nullopt;
    made.m_idleTimeoutSeconds = idleTimeoutSeconds(client.timeoutMilliseconds());
    return made;
}

int VUKWAXIS2HTTPRequest::idleTimeoutSeconds(std::int64_t clientTimeoutMilliseconds)
{
    // Anything under a second, zero and negative values included, takes the default. Otherwise the
    // rest is cut off, so 2500 gives 2, and the cap is one day, 86400 seconds.
    if (clientTimeoutMilliseconds < 1000)
        return kDefaultIdleTimeoutSeconds;
    const std::int64_t seconds = clientTimeoutMilliseconds / 1000;
    return static_cast<int>(std::min<std::int64_t>(seconds, 24 * 60 * 60));
}

bool VUKWAXIS2HTTPRequest::takeUrl(const std::string &text, VUKSoapEnvironment &env)
{
    auto address = VUKWTransportAddress::make(text);
    if (const auto *refused = std::get_if<VUKWTransportAddress::Refusal>(&address)) {
        // A refusal without a code is reported as lack of memory and logs no reason here.
        if (!refused->code)
            env.fail(VUKSoapErrorCode::NoMemory);
        else
            refuse(env, *refused->code, refused->reason);
        return false;
    }
    const auto &accepted = std::get<VUKWTransportAddress>(address);
    m_url = accepted.url();
    m_host = accepted.host();
    return true;
}

bool VUKWAXIS2HTTPRequest::takeMethod(const std::string &method, VUKSoapEnvironment &env)
{
    if (!isToken(method)) {
        refuse(env, VUKWURLError::BadURL, "The request's method cannot be sent to " + m_host + ".");
        return false;
    }
    m_method = method;
    return true;
}

bool VUKWAXIS2HTTPRequest::takeHeaders(const VUKSoapHttpRequest &request, VUKSoapEnvironment &env)
{
    std::vector<std::pair<std::string, std::string>> fields;
    bool transferEncodingSeen = false;
    for (const VUKSoapHttpHeader &header : request.headers()) {
        // A field with an empty name or value is left out without failing the request.
        if (header.name.empty() || header.value.empty())
            continue;
        if (!isToken(header.name) || !isFieldValue(header.value)) {
            refuse(env, VUKWURLError::BadURL, "A header field of the request to " + m_host + " cannot be sent.");
            return false;
        }
        // Must run before the framing fields are skipped, or the flag would never be set. The
        // first such field decides, and its value is compared exactly.
        if (equalsIgnoringCase(header.name, "Transfer-Encoding") && !transferEncodingSeen) {
            transferEncodingSeen = true;
            m_chunked = header.value == "chunked";
        }
        if (isFramingField(header.name))
            continue;
        // Repeated names are joined under the first spelling: "Accept: a" and "accept: b" become
        // "Accept: a, b".
        const auto same = std::find_if(fields.begin(), fields.end(),
            [&](const auto &field) { return equalsIgnoringCase(field.first, header.name); });
        if (same != fields.end())
            same->second += ", " + header.value;
        else
            fields.emplace_back(header.name, header.value);
    }
    m_headerLines.clear();
    for (const auto &[name, value] : fields)
        m_headerLines.push_back(name + ": " + value);
    return true;
}
