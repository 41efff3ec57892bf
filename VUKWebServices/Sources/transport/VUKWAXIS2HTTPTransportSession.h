#pragma once

#include "VUKWAXIS2HTTPAgent.h"
#include "VUKWCurlConnectionPool.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class VUKSoapEnvironment;
class VUKSoapHttpClient;
class VUKSoapHttpRequest;

// The one HTTP transport of the process behind the engine's client
// operations: one connection pool for every call of every thread, and the
// agent of each engine HTTP client between the send of its request and the
// receipt of its response head.
//
// Certificates and host names are always verified, against the system's
// certificate store; plain http goes to loopback addresses only.
class VUKWAXIS2HTTPTransportSession {
public:
    static VUKWAXIS2HTTPTransportSession &sharedSession();

    VUKWAXIS2HTTPTransportSession(const VUKWAXIS2HTTPTransportSession &) = delete;
    VUKWAXIS2HTTPTransportSession &operator=(const VUKWAXIS2HTTPTransportSession &) = delete;

    // The engine's send operation: 1 when the exchange ended without a
    // transport error, else 0. A client's new send replaces its agent.
    int sendRequest(const VUKSoapHttpRequest &request, const char *sslPassphrase, VUKSoapHttpClient &client,
        VUKSoapEnvironment &env);
    // The engine's receive-header operation: the client's response status,
    // or -1. The client's agent is forgotten whatever the outcome.
    int receiveResponse(VUKSoapHttpClient &client, VUKSoapEnvironment &env);

    // For tests only: trust the certificate authority in this PEM file
    // instead of the system's store (nullopt: the system's store again).
    // Verification itself is never turned off.
    void setTestCertificateAuthorityFile(std::optional<std::string> path);
    // The authority set for tests, if any; the JSON calls' sessions trust the
    // same.
    std::optional<std::string> testCertificateAuthorityFile() const;

private:
    VUKWAXIS2HTTPTransportSession() = default;

    VUKWAXIS2HTTPAgent::Settings settings() const;
    void setAgent(const VUKSoapHttpClient &client, std::unique_ptr<VUKWAXIS2HTTPAgent> agent);
    std::unique_ptr<VUKWAXIS2HTTPAgent> takeAgent(const VUKSoapHttpClient &client);

    VUKWCurlConnectionPool m_pool;
    mutable std::mutex m_mutex;
    std::unordered_map<const VUKSoapHttpClient *, std::unique_ptr<VUKWAXIS2HTTPAgent>> m_clientAgents;
    std::optional<std::string> m_testCertificateAuthorityFile;
};
