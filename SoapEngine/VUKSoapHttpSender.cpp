#include "VUKSoapHttpSender.h"

#include "VUKSoapElement.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapHttpClient.h"
#include "VUKSoapOutgoingRequest.h"
#include "VUKSoapTransportOperations.h"
#include "VUKSoapUrl.h"
#include "VUKSoapXmlReader.h"

namespace {

constexpr int kAccepted = 202;

std::string hostOf(const std::string &endpoint)
{
    const std::optional<VUKSoapUrl> url = VUKSoapUrl::parse(endpoint);
    return url ? url->host() : std::string("an unknown host");
}

void failUnlessSet(VUKSoapEnvironment &env, VUKSoapErrorCode code)
{
    if (env.errorNumber() == 0)
        env.setErrorNumber(code);
    env.setStatus(VUKSoapStatus::Failure);
}

} // namespace

namespace VUKSoapHttpSender {

VUKSoapExchangeResult exchange(const VUKSoapOutgoingRequest &request, VUKSoapEnvironment &env)
{
    VUKSoapExchangeResult result;
    const VUKSoapTransportOperations *transport = env.transportOperations();
    if (!transport || !transport->send || !transport->receiveHeader) {
        env.fail(VUKSoapErrorCode::NoTransport);
        env.log().error("No HTTP transport is installed in the engine environment");
        return result;
    }

    VUKSoapHttpClient client(request.endpoint, request.timeoutMilliseconds);
    client.setCancelFlag(request.cancelFlag);
    client.setIdempotent(request.idempotent);
    // The reply is read while it arrives when the transport can hand its
    // bytes on, so that it is never held whole; a reader that has refused it
    // lets the rest pass unread.
    VUKSoapXmlReader reader;
    reader.divertText(env.replyTextDiversion());
    client.setBodyConsumer([&reader](std::string_view bytes) {
        reader.feed(bytes);
        return true;
    });
    env.clearError();
    if (transport->send(client, env, request.http, nullptr) != 1) {
        result.httpStatus = client.recordedResponseStatus().value_or(0);
        failUnlessSet(env, VUKSoapErrorCode::TransportFailed);
        env.log().error("The HTTP exchange with " + hostOf(request.endpoint) + " failed");
        return result;
    }
    const int status = transport->receiveHeader(client, env);
    result.httpStatus = status >= 0 ? status : client.recordedResponseStatus().value_or(0);
    std::optional<VUKSoapHttpResponse> response = client.takeResponse();
    const bool streamed = client.consumedBodySize() > 0;
    const bool noBody = !streamed && (!response || !response->body || response->body->empty());
    if (result.httpStatus == kAccepted && noBody) {
        // Accepted without a reply: the exchange is complete, there is just
        // no envelope.
        env.clearError();
        result.completed = true;
        return result;
    }
    if (status < 0 || noBody) {
        failUnlessSet(env, VUKSoapErrorCode::ResponseMissing);
        env.log().error("No reply came from " + hostOf(request.endpoint));
        return result;
    }
    // A transport that kept the body whole hands it over in the response.
    if (!streamed)
        reader.feed(*response->body);
    result.envelope = VUKSoapEnvelope::fromReading(reader.finish(), reader, env);
    result.completed = result.envelope != nullptr;
    return result;
}

} // namespace VUKSoapHttpSender
