// One keying operation (GetUserGuid) whose reply is the input, sent byte for
// byte by a server on 127.0.0.1 that then closes the connection: the status
// line, the headers (Content-Length, Transfer-Encoding, Content-Encoding,
// Content-Type), the body sizes and the body itself all come from the
// fuzzer. Beyond not crashing: no reply hangs the call past its timeout.
#include "OstrelWebServiceMessageTypes.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapOptions.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKWAXIS2HTTPTransportHooks.h"
#include "VUKW_axis2_stub_OstrelWebService.h"
#include "adb_guid.h"
#include "axis2_stub_OstrelWebService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Limits each wait for more request bytes, not the whole request: every piece that arrives starts
// a new wait.
constexpr int kReadTimeoutMilliseconds = 200;

// Serves the current reply to every connection, after reading the request.
class ReplyServer {
public:
    // Port 0 lets the kernel choose a free port, which getsockname reads back. The socket already
    // listens before the thread starts, so a client may connect as soon as the constructor
    // returns.
    ReplyServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        // The detached thread loops without end and uses this object, which therefore has to stay
        // where it is while the thread runs.
        std::thread([this] { serve(); }).detach();
    }

    int port() const { return m_port; }

    // Copies the bytes, so the caller's buffer need not outlive the call. A connection gets the
    // reply that is set when its request has been read.
    void setReply(std::string_view reply)
    {
        const std::lock_guard lock(m_mutex);
        m_reply.assign(reply);
    }

private:
    void serve()
    {
        for (;;) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // Closing a socket with unread input can reset the connection and lose the reply, so
            // the request is taken in first.
            readRequest(connection);
            std::string reply;
            {
                // The lock covers only the copy; a slow send below then never blocks setReply.
                const std::lock_guard lock(m_mutex);
                reply = m_reply;
            }
            for (std::size_t sent = 0; sent < reply.size();) {
                // A send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a
                // client that has hung up into an error return instead of a SIGPIPE that would end
                // the process.
                const ssize_t count = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (count <= 0)
                    break;
                sent += std::size_t(count);
            }
            ::shutdown(connection, SHUT_WR);
            ::close(connection);
        }
    }

    // The head, then as many body bytes as it announces (or until the
    // client goes quiet).
    static void readRequest(int connection)
    {
        std::string request;
        // npos means that the end of the head has not been seen yet.
        std::size_t wanted = std::string::npos;
        char buffer[4096];
        for (;;) {
            pollfd ready{connection, POLLIN, 0};
            if (::poll(&ready, 1, kReadTimeoutMilliseconds) <= 0)
                return;
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                return;
            request.append(buffer, std::size_t(count));
            // Searches everything received so far, because the blank line may be split between two
            // reads.
            const std::size_t headEnd = request.find("\r\n\r\n");
            if (headEnd == std::string::npos)
                continue;
            // Worked out once, when the head is complete: a head ending at 200 with a content
            // length of 350 gives 200 + 4 + 350 = 554 bytes in all.
            if (wanted == std::string::npos)
                wanted = headEnd + 4 + contentLength(std::string_view(request).substr(0, headEnd));
            if (request.size() >= wanted)
                return;
        }
    }

    // Without the header the length is 0, and the request ends with its head.
    static std::size_t contentLength(std::string_view head)
    {
        std::string lower(head);
        // The unsigned char parameter matters: tolower is undefined for negative values other than
        // EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::size_t at = lower.find("\r\ncontent-length:");
        // 17 is the length of the searched text, line break and colon included. strtoull skips the
        // space and stops at the first non-digit, so " 350" gives 350.
        return at == std::string::npos ? 0 : std::size_t(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
    }

    int m_listener = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::string m_reply;
};

struct Client {
    // Held by pointer, so the environment keeps its address when the Client is returned from the
    // initialiser.
    std::unique_ptr<VUKSoapEnvironment> env;
    VUKSoapStub *stub = nullptr;
};

// The port counts only on the first call; later calls return the same client whatever they pass.
Client &client(int port)
{
    static Client made = [port] {
        Client c;
        c.env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
        c.env->setTransportOperations(&kVUKWAXIS2HTTPTransportOperations);
        const std::string endpoint = "http://127.0.0.1:" + std::to_string(port) + "/OstrelWebService.asmx";
        c.stub = axis2_stub_create_OstrelWebService(c.env.get(), "/opt/quorvik/axis2", endpoint.c_str());
        if (!c.stub)
            std::abort();
        const std::string action = "http://localhost/OstrelWebService/GetUserGuid";
        c.stub->options()->setSoapAction(action);
        c.stub->options()->setAction(action);
        // Well above the server's 200 ms wait, so a request that stalls there can still be
        // answered in time.
        c.stub->options()->setTimeoutMilliseconds(5000);
        return c;
    }();
    return made;
}

ReplyServer &server()
{
    static ReplyServer running;
    return running;
}

// Whether the call answered; its GUID when it did.
bool call(std::string_view reply, std::string *guid)
{
    // Set before the operation runs, since the server thread picks the reply up during it.
    server().setReply(reply);
    Client &c = client(server().port());
    // The environment is shared by all runs, so an error from the previous reply is cleared first.
    c.env->clearError();
    adb_GetUserGuid_t *request = adb_GetUserGuid_create(c.env.get());
    adb_GetUserGuidResponse_t *response = VUKW_axis2_stub_op_OstrelWebService_GetUserGuid(c.stub, c.env.get(), request);
    const bool answered = response != nullptr;
    if (response) {
        adb_guid_t *value = adb_GetUserGuidResponse_get_GetUserGuidResult(response, c.env.get());
        const char *text = value ? adb_guid_get_guid(value, c.env.get()) : nullptr;
        // Copied before the response is freed below; an answer without a GUID gives an empty
        // string.
        if (guid)
            *guid = text ? text : "";
        adb_GetUserGuidResponse_free(response, c.env.get());
    }
    adb_GetUserGuid_free(request, c.env.get());
    return answered;
}

} // namespace

// A reply the transport must read, so that a harness that no longer reaches
// the reply's decoding is noticed at once.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                             "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><GetUserGuidResponse "
                             "xmlns=\"http://localhost/OstrelWebService\"><GetUserGuidResult>"
                             "3f2504e0-4f89-11d3-9a0c-0305e82c3301</GetUserGuidResult></GetUserGuidResponse>"
                             "</soap:Body></soap:Envelope>";
    // The length is taken from the body itself, so the two agree if the body is edited.
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::string guid;
    // This call also starts the server and creates the client, which later inputs reuse.
    if (!call(reply, &guid) || guid != "3f2504e0-4f89-11d3-9a0c-0305e82c3301")
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Both outcomes are acceptable for arbitrary bytes, so the result is ignored.
    call(std::string_view(reinterpret_cast<const char *>(data), size), nullptr);
    return 0;
}
