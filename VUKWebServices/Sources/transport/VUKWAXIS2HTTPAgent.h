#pragma once

#include "VUKWAXIS2HTTPResponseReader.h"
#include "VUKWTransferIdleTimeout.h"
#include "VUKWURLError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class VUKSoapByteChunks;
class VUKSoapEnvironment;
class VUKSoapHttpClient;
class VUKSoapHttpRequest;
class VUKWAXIS2HTTPRequest;
class VUKWCurlConnectionPool;

// Carries one exchange of one engine HTTP client: it sends the engine's
// request with libcurl on the calling thread, streaming the body straight
// from the engine's message, keeps the response head and buffers the body
// (up to the engine's reply cap), and later hands the response to the engine.
// A client the caller has cancelled sends nothing; a transfer under way when
// the caller cancels ends within about a second, as Cancelled. Only a request
// the client calls idempotent reuses a connection left open and may go out
// twice; any other goes on a new connection and is sent once.
//
// States: created; completed (the transfer ended, with or without a URL
// error); received (the response handed over, or the failure reported).
class VUKWAXIS2HTTPAgent {
public:
    // Transport settings shared by every exchange.
    struct Settings {
        const VUKWCurlConnectionPool *pool = nullptr;
        // The only certificate authority trusted in place of the system's
        // store; set by tests alone.
        std::optional<std::string> certificateAuthorityFile;
    };

    // Null when the client has no URL: error 87 is set and logged.
    static std::unique_ptr<VUKWAXIS2HTTPAgent> create(VUKSoapHttpClient &client, VUKSoapEnvironment &env);

    VUKWAXIS2HTTPAgent(VUKSoapHttpClient &client, VUKSoapEnvironment &env) : m_client(client), m_env(env) { }
    VUKWAXIS2HTTPAgent(const VUKWAXIS2HTTPAgent &) = delete;
    VUKWAXIS2HTTPAgent &operator=(const VUKWAXIS2HTTPAgent &) = delete;

    // Sends the request and waits for the whole response: 1 when the
    // transfer ended without error, else 0 (a URL error's code then is the
    // environment's error number). The client is marked as sent once the
    // transfer ran, and learns the status of the response head as soon as it
    // arrives.
    int sendRequest(const VUKSoapHttpRequest &request, const Settings &settings);
    // Hands the response to the client and answers its status code, or -1
    // with error 75 (no response or no body) or 91 (a body without
    // Content-Type) set and logged.
    int receiveResponse();

    bool completed() const { return m_completed; }
    const std::optional<VUKWURLError> &completionError() const { return m_completionError; }

    // What libcurl calls back with during the transfer.
    void receiveHeaderLine(std::string_view line);
    bool receiveBodyBytes(std::string_view bytes);
    std::size_t readRequestBody(char *buffer, std::size_t capacity);
    bool rewindRequestBody(std::int64_t offset);
    // The bytes moved so far; false once none moved for the idle timeout,
    // or once the caller cancelled.
    bool keepGoing(std::int64_t received, std::int64_t sent);

private:
    int transfer(const VUKWAXIS2HTTPRequest &request, const VUKSoapByteChunks &body, const Settings &settings);
    void failWith(VUKWURLError error, const std::string &host);
    void dropResponse();
    int failToReceive(int errorNumber, std::string_view reason);

    VUKSoapHttpClient &m_client;
    VUKSoapEnvironment &m_env;
    const VUKSoapByteChunks *m_requestBody = nullptr;
    std::size_t m_requestBodyOffset = 0;
    std::string m_requestBodyFailure; // why the body could not be read whole
    std::optional<VUKWAXIS2HTTPResponseReader> m_response;
    VUKWTransferIdleTimeout m_idleTimeout;
    bool m_cancelled = false;
    bool m_completed = false;
    std::optional<VUKWURLError> m_completionError;
};
