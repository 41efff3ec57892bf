#pragma once

#include "VUKSoapHttpHeader.h"
#include "VUKSoapHttpResponse.h"
#include "VUKSoapTransportOperations.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A transport table for tests: it records every request the engine hands it
// and answers with a scripted reply. One instance is active at a time.
class VUKSoapFakeTransport {
public:
    struct Request {
        std::string url;
        std::int64_t timeoutMilliseconds = 0;
        std::string method;
        std::vector<VUKSoapHttpHeader> headers;
        std::string body;
        std::thread::id thread;

        const std::string *header(const std::string &name) const { return VUKSoapHttpHeader::find(headers, name); }
    };

    struct Reply {
        bool sendSucceeds = true;
        // A response head the transport saw (recorded even when the exchange fails).
        std::optional<int> headStatus;
        // When false, receiveHeader answers -1 with error 75, as for a head without body.
        bool deliversResponse = true;
        VUKSoapHttpResponse response;

        static Reply soap(int status, std::string body);
        static Reply headWithoutBody(int status);
        static Reply sendFailure();
    };

    VUKSoapFakeTransport();
    ~VUKSoapFakeTransport();
    VUKSoapFakeTransport(const VUKSoapFakeTransport &) = delete;
    VUKSoapFakeTransport &operator=(const VUKSoapFakeTransport &) = delete;

    static const VUKSoapTransportOperations operations;

    void setReply(Reply reply);
    std::vector<Request> requests() const;

private:
    static int send(VUKSoapHttpClient &client, VUKSoapEnvironment &env, const VUKSoapHttpRequest &request,
        const char *sslPassphrase);
    static int receiveHeader(VUKSoapHttpClient &client, VUKSoapEnvironment &env);

    mutable std::mutex m_mutex;
    Reply m_reply;
    std::vector<Request> m_requests;
};
