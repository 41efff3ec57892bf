/*
 * Answers the engine's HTTP exchanges in memory, with no network. The engine calls two static
 * functions through the operations table; they carry no instance pointer, so they find the live
 * fake through a global that its constructor sets and its destructor clears. send records the
 * request and may report failure, and receiveHeader then delivers the scripted response. A fake
 * must therefore exist for as long as an exchange can run.
 */
#include "VUKSoapFakeTransport.h"

#include "VUKSoapEnvironment.h"
#include "VUKSoapHttpClient.h"
#include "VUKSoapHttpRequest.h"

namespace {

// Guards the pointer below. Where both mutexes are needed, this one is taken before the instance's
// own, and that order must stay the same to rule out a deadlock.
std::mutex activeMutex;
VUKSoapFakeTransport *active = nullptr;

// Reads the body the way a streaming upload does, in small odd-sized steps.
std::string readBody(const VUKSoapHttpRequest &request)
{
    std::string body;
    char buffer[7];
    std::size_t offset = 0;
    // A count of 0 marks the end; a 16-byte body arrives as 7, 7 and 2.
    while (const std::size_t count = request.body().read(offset, buffer, sizeof buffer)) {
        body.append(buffer, count);
        offset += count;
    }
    return body;
}

} // namespace

const VUKSoapTransportOperations VUKSoapFakeTransport::operations{
    &VUKSoapFakeTransport::send, &VUKSoapFakeTransport::receiveHeader};

VUKSoapFakeTransport::Reply VUKSoapFakeTransport::Reply::soap(int status, std::string body)
{
    Reply reply;
    reply.response.statusCode = status;
    reply.response.headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
    reply.response.body = std::move(body);
    return reply;
}

VUKSoapFakeTransport::Reply VUKSoapFakeTransport::Reply::headWithoutBody(int status)
{
    Reply reply;
    reply.headStatus = status;
    reply.deliversResponse = false;
    return reply;
}

VUKSoapFakeTransport::Reply VUKSoapFakeTransport::Reply::sendFailure()
{
    Reply reply;
    reply.sendSucceeds = false;
    return reply;
}

VUKSoapFakeTransport::VUKSoapFakeTransport()
{
    std::lock_guard lock(activeMutex);
    active = this;
}

VUKSoapFakeTransport::~VUKSoapFakeTransport()
{
    std::lock_guard lock(activeMutex);
    active = nullptr;
}

void VUKSoapFakeTransport::setReply(Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_reply = std::move(reply);
}

std::vector<VUKSoapFakeTransport::Request> VUKSoapFakeTransport::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int VUKSoapFakeTransport::send(
    VUKSoapHttpClient &client, VUKSoapEnvironment &env, const VUKSoapHttpRequest &request, const char *)
{
    std::lock_guard activeLock(activeMutex);
    std::lock_guard lock(active->m_mutex);
    active->m_requests.push_back({client.url(), client.timeoutMilliseconds(), request.method(), request.headers(),
        readBody(request), std::this_thread::get_id()});
    const Reply &reply = active->m_reply;
    // Comes before the failure check, so a scripted head status is recorded even when the send
    // then fails.
    if (reply.headStatus)
        client.recordResponseStatus(*reply.headStatus);
    if (!reply.sendSucceeds)
        return 0;
    client.setRequestSent(true);
    return 1;
}

int VUKSoapFakeTransport::receiveHeader(VUKSoapHttpClient &client, VUKSoapEnvironment &env)
{
    std::lock_guard activeLock(activeMutex);
    std::lock_guard lock(active->m_mutex);
    const Reply &reply = active->m_reply;
    if (!reply.deliversResponse) {
        env.fail(VUKSoapErrorCode::ResponseMissing);
        return -1;
    }
    client.setResponse(reply.response);
    return reply.response.statusCode;
}
