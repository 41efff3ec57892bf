/*
 * Runs request and reply exchanges with one service, on the caller's thread or on a thread per
 * exchange. Both paths check their arguments, take a snapshot with currentSettings(), let
 * VUKSoapRequestBuilder make the request and hand it to VUKSoapHttpSender. The blocking path
 * stores the envelope and status in the client; the non-blocking one gives its result to the
 * callback and leaves those members alone. Threads are tracked in m_pending under m_pendingMutex;
 * the other members have no lock, so calls that change them must not overlap with others.
 */
#include "VUKSoapServiceClient.h"

#include "VUKSoapCallback.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapHttpSender.h"
#include "VUKSoapRequestBuilder.h"

#include <system_error>

namespace {

// What a non-blocking exchange carries to its thread.
struct NonBlockingExchange {
    VUKSoapOutgoingRequest request;
    std::unique_ptr<VUKSoapEnvironment> env;
    std::unique_ptr<VUKSoapCallback> callback;

    void run()
    {
        // An exception that left a thread's function would end the process through std::terminate,
        // so it stops here. When one handler throws, the other is not called after it.
        try {
            VUKSoapExchangeResult result = VUKSoapHttpSender::exchange(request, *env);
            if (result.completed)
                callback->complete(*env, std::move(result.envelope));
            else
                callback->fail(*env, env->errorNumber());
        } catch (...) {
            // A handler's exception has nowhere to go on this thread.
            env->log().error("A non-blocking exchange ended with an exception");
        }
    }
};

} // namespace

VUKSoapServiceClient::VUKSoapServiceClient(std::optional<VUKSoapEndpointReference> endpoint)
    : m_options(std::make_unique<VUKSoapOptions>())
{
    m_options->setTo(std::move(endpoint));
}

VUKSoapServiceClient::~VUKSoapServiceClient()
{
    // Destroying a std::thread that is still joinable terminates the process, so the list is
    // emptied before the members go.
    waitForPendingExchanges();
}

void VUKSoapServiceClient::setConfigurationParameter(std::string_view name, VUKSoapProperty value)
{
    m_parameters.insert_or_assign(std::string(name), std::move(value));
}

const VUKSoapProperty *VUKSoapServiceClient::configurationParameter(std::string_view name) const
{
    // The answer points into the map: setting the same name again overwrites the value behind it,
    // while other insertions leave it in place.
    const auto found = m_parameters.find(name);
    return found == m_parameters.end() ? nullptr : &found->second;
}

bool VUKSoapServiceClient::engageModule(std::string_view name, VUKSoapEnvironment &env)
{
    if (name != kAddressingModule && name != kSecurityModule) {
        env.fail(VUKSoapErrorCode::UnknownModule);
        env.log().error("No engine module is called " + std::string(name));
        return false;
    }
    m_modules.emplace(name);
    return true;
}

bool VUKSoapServiceClient::isModuleEngaged(std::string_view name) const
{
    return m_modules.find(name) != m_modules.end();
}

// Copies the options, so m_options must not be null; both exchange paths test it before calling.
VUKSoapCallSettings VUKSoapServiceClient::currentSettings() const
{
    VUKSoapCallSettings settings;
    settings.options = *m_options;
    settings.policy = m_policy;
    if (const VUKSoapProperty *context = configurationParameter(kSecurityContextParameter)) {
        // A parameter that holds text instead of security settings is ignored, and the security
        // context stays empty.
        if (const auto *configuration = std::get_if<VUKSoapSecurityConfiguration>(context))
            settings.securityContext = *configuration;
    }
    settings.addressingEngaged = isModuleEngaged(kAddressingModule);
    settings.securityEngaged = isModuleEngaged(kSecurityModule);
    return settings;
}

VUKSoapElement *VUKSoapServiceClient::sendReceive(
    VUKSoapEnvironment &env, const VUKSoapQName *operation, std::unique_ptr<VUKSoapNode> payload)
{
    try {
        return exchange(env, operation, std::move(payload));
    } catch (const std::bad_alloc &) {
        m_lastResponse.reset();
        env.fail(VUKSoapErrorCode::NoMemory);
        return nullptr;
    }
}

VUKSoapElement *VUKSoapServiceClient::exchange(
    VUKSoapEnvironment &env, const VUKSoapQName *operation, std::unique_ptr<VUKSoapNode> payload)
{
    // Results of the previous call go first, so that a refused request cannot show an old reply or
    // status. This also destroys the element that call returned.
    m_lastResponse.reset();
    m_httpStatusCode = 0;
    env.clearError();
    if (!payload || !m_options) {
        env.fail(VUKSoapErrorCode::InvalidNullParameter);
        env.log().error(payload ? "The service client has no options; nothing is sent"
                                : "The request has no payload; nothing is sent");
        return nullptr;
    }
    if (operation && !m_service.operation(*operation)) {
        env.fail(VUKSoapErrorCode::UnknownOperation);
        env.log().error("The service has no operation " + operation->toString());
        return nullptr;
    }
    std::optional<VUKSoapOutgoingRequest> request
        = VUKSoapRequestBuilder::build(currentSettings(), std::move(payload), env);
    if (!request)
        return nullptr;
    VUKSoapExchangeResult result = VUKSoapHttpSender::exchange(*request, env);
    m_httpStatusCode = result.httpStatus;
    // Stored before the checks below, so a fault's envelope stays readable although the answer is
    // null.
    m_lastResponse = std::move(result.envelope);
    if (!m_lastResponse)
        return nullptr;
    if (m_lastResponse->fault()) {
        env.fail(VUKSoapErrorCode::SoapFault);
        env.log().error("The service answered with a SOAP fault");
        return nullptr;
    }
    VUKSoapElement *content = m_lastResponse->bodyFirstElement();
    if (!content) {
        env.fail(VUKSoapErrorCode::ReplyBodyEmpty);
        env.log().error("The SOAP reply's body is empty");
    }
    return content;
}

void VUKSoapServiceClient::sendReceiveNonBlocking(
    VUKSoapEnvironment &env, std::unique_ptr<VUKSoapNode> payload, std::unique_ptr<VUKSoapCallback> callback)
{
    try {
        startExchange(env, std::move(payload), std::move(callback));
    } catch (const std::bad_alloc &) {
        env.fail(VUKSoapErrorCode::NoMemory);
    }
}

void VUKSoapServiceClient::startExchange(
    VUKSoapEnvironment &env, std::unique_ptr<VUKSoapNode> payload, std::unique_ptr<VUKSoapCallback> callback)
{
    env.clearError();
    if (!payload || !callback || !m_options) {
        env.fail(VUKSoapErrorCode::InvalidNullParameter);
        env.log().error("A non-blocking request needs a payload, a callback and options; nothing is sent");
        return;
    }
    // The caller may go on using env while the thread runs, so the exchange gets an environment of
    // its own.
    std::unique_ptr<VUKSoapEnvironment> threadEnv = env.createThreadEnvironment();
    if (!threadEnv) {
        env.fail(VUKSoapErrorCode::NoMemory);
        return;
    }
    std::optional<VUKSoapOutgoingRequest> request
        = VUKSoapRequestBuilder::build(currentSettings(), std::move(payload), env);
    if (!request) {
        callback->fail(env, env.errorNumber());
        return;
    }

    reapFinishedExchanges();
    // Shared with the thread, so that the callback is still reachable below when no thread starts.
    auto exchange = std::make_shared<NonBlockingExchange>(
        NonBlockingExchange{std::move(*request), std::move(threadEnv), std::move(callback)});
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        std::lock_guard lock(m_pendingMutex);
        m_pending.reserve(m_pending.size() + 1); // no allocation once the thread runs
        // The thread captures no pointer to the client, so an exchange can still finish after its
        // handler destroyed the client. The flag is set last, once run() has returned.
        std::thread thread([exchange, finished] {
            exchange->run();
            finished->store(true);
        });
        m_pending.push_back({std::move(thread), finished});
    } catch (const std::exception &) {
        // The lock is already released here, so the handler may call the client again. As run()
        // never started, this is the callback's only handler call.
        env.fail(VUKSoapErrorCode::TransportFailed);
        env.log().error("No thread could be started for a non-blocking request");
        exchange->callback->fail(env, env.errorNumber());
    }
}

void VUKSoapServiceClient::reapFinishedExchanges()
{
    std::lock_guard lock(m_pendingMutex);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // The flag is set only after run() returns, so a handler that starts another exchange does
        // not join its own thread here.
        if (it->finished->load()) {
            it->thread.join();
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

void VUKSoapServiceClient::waitForPendingExchanges()
{
    std::vector<PendingExchange> pending;
    {
        // The list is taken over under the lock but joined without it, because a handler may need
        // the mutex before its thread can end.
        std::lock_guard lock(m_pendingMutex);
        pending.swap(m_pending);
    }
    for (PendingExchange &exchange : pending) {
        // A handler that releases the client runs on the exchange's own
        // thread, which cannot wait for itself: it owns all it still uses and
        // ends on its own.
        if (exchange.thread.get_id() == std::this_thread::get_id())
            exchange.thread.detach();
        else
            exchange.thread.join();
    }
}
