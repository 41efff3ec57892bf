#pragma once

#include "VUKSoapCallSettings.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapOptions.h"
#include "VUKSoapPolicy.h"
#include "VUKSoapProperty.h"
#include "VUKSoapServiceDescription.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class VUKSoapCallback;
class VUKSoapElement;
class VUKSoapEnvironment;
class VUKSoapNode;
class VUKSoapQName;

// Sends requests to one service and reads its replies. It holds the options
// (endpoint, actions, SOAP version, reply-to, timeout, properties), the
// service's description, the policy and configuration parameters, and the
// modules engaged on it: "addressing" writes the WS-Addressing headers,
// "rampart" the WS-Security header the policy asks for.
//
// One blocking exchange at a time: the options may change between calls.
// Non-blocking exchanges copy everything they need when they start; the
// client waits for those still running when it is destroyed (a handler may
// destroy it too: its own exchange then ends without being waited for). The
// environment passed to a call must outlive it.
class VUKSoapServiceClient {
public:
    static constexpr std::string_view kAddressingModule = "addressing";
    static constexpr std::string_view kSecurityModule = "rampart";
    // The configuration parameter holding the security context (a
    // VUKSoapSecurityConfiguration: user, password, clock skew).
    static constexpr std::string_view kSecurityContextParameter = "RampartConfiguration";

    explicit VUKSoapServiceClient(std::optional<VUKSoapEndpointReference> endpoint = std::nullopt);
    ~VUKSoapServiceClient();
    VUKSoapServiceClient(const VUKSoapServiceClient &) = delete;
    VUKSoapServiceClient &operator=(const VUKSoapServiceClient &) = delete;

    // The options; null only after `setOptions(nullptr)`.
    VUKSoapOptions *options() const { return m_options.get(); }
    void setOptions(std::unique_ptr<VUKSoapOptions> options) { m_options = std::move(options); }

    VUKSoapServiceDescription &service() { return m_service; }
    const VUKSoapServiceDescription &service() const { return m_service; }

    // The policy that the security module follows; none: no security header.
    const std::optional<VUKSoapPolicy> &policy() const { return m_policy; }
    void setPolicy(std::optional<VUKSoapPolicy> policy) { m_policy = std::move(policy); }

    void setConfigurationParameter(std::string_view name, VUKSoapProperty value);
    const VUKSoapProperty *configurationParameter(std::string_view name) const;

    // Engages "addressing" or "rampart"; another name fails with
    // UnknownModule.
    bool engageModule(std::string_view name, VUKSoapEnvironment &env);
    bool isModuleEngaged(std::string_view name) const;

    // Sends `payload` as the body of a request and waits for the reply.
    // `operation` (null: the anonymous out-in operation) must be one of the
    // service's. Answers the first element of the reply's body, which lives
    // in `lastResponseEnvelope()` until the next call; null for no payload
    // (nothing is sent), a failed exchange, a reply that is not an envelope,
    // a fault (SoapFault), an empty body (ReplyBodyEmpty) or a 202 without a
    // body (no error).
    VUKSoapElement *sendReceive(
        VUKSoapEnvironment &env, const VUKSoapQName *operation, std::unique_ptr<VUKSoapNode> payload);
    // The envelope of the last reply, kept when it held a fault; null when
    // the last call got none.
    VUKSoapEnvelope *lastResponseEnvelope() const { return m_lastResponse.get(); }
    // The HTTP status of the last call's response head; 0 when none arrived.
    int httpStatusCode() const { return m_httpStatusCode; }

    // Builds the request now and carries it on a thread of its own; the
    // callback then gets exactly one of its handlers called there. A request
    // that cannot be built calls the error handler before this returns.
    // Without payload or callback nothing starts and no handler is called.
    void sendReceiveNonBlocking(
        VUKSoapEnvironment &env, std::unique_ptr<VUKSoapNode> payload, std::unique_ptr<VUKSoapCallback> callback);
    // Blocks until every non-blocking exchange has ended.
    void waitForPendingExchanges();

private:
    struct PendingExchange {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    VUKSoapCallSettings currentSettings() const;
    VUKSoapElement *exchange(
        VUKSoapEnvironment &env, const VUKSoapQName *operation, std::unique_ptr<VUKSoapNode> payload);
    void startExchange(
        VUKSoapEnvironment &env, std::unique_ptr<VUKSoapNode> payload, std::unique_ptr<VUKSoapCallback> callback);
    void reapFinishedExchanges();

    std::unique_ptr<VUKSoapOptions> m_options;
    VUKSoapServiceDescription m_service;
    std::optional<VUKSoapPolicy> m_policy;
    std::map<std::string, VUKSoapProperty, std::less<>> m_parameters;
    std::set<std::string, std::less<>> m_modules;
    std::unique_ptr<VUKSoapEnvelope> m_lastResponse;
    int m_httpStatusCode = 0;

    std::mutex m_pendingMutex;
    std::vector<PendingExchange> m_pending;
};
