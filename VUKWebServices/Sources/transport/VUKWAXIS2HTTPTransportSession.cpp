/*
 * Keeps each client's exchange between the engine's two calls, in a map keyed by the client's
 * address. A send creates an agent, runs it and stores it on success; the receive takes it out
 * again, so a second receive without a new send gets -1. The mutex is held only around the map and
 * the test authority, not during an exchange, so one client's send does not block another's.
 */
#include "VUKWAXIS2HTTPTransportSession.h"

#include "VUKSoapEnvironment.h"
#include "VUKSoapHttpClient.h"

#include <utility>

VUKWAXIS2HTTPTransportSession &VUKWAXIS2HTTPTransportSession::sharedSession()
{
    static VUKWAXIS2HTTPTransportSession session;
    return session;
}

int VUKWAXIS2HTTPTransportSession::sendRequest(
    const VUKSoapHttpRequest &request, const char *, VUKSoapHttpClient &client, VUKSoapEnvironment &env)
{
    std::unique_ptr<VUKWAXIS2HTTPAgent> agent = VUKWAXIS2HTTPAgent::create(client, env);
    if (!agent) {
        env.log().error("Failed to create HTTP agent.");
        // Drops what an earlier send may have left for this client; otherwise a receive after this
        // failure would answer with the old response.
        takeAgent(client);
        return 0;
    }
    const int status = agent->sendRequest(request, settings());
    // The engine asks for the response head only after a successful send, so
    // a failed exchange is forgotten at once rather than kept under the
    // address of a client that is about to go.
    if (status == 1)
        setAgent(client, std::move(agent));
    else
        takeAgent(client);
    return status;
}

int VUKWAXIS2HTTPTransportSession::receiveResponse(VUKSoapHttpClient &client, VUKSoapEnvironment &)
{
    const std::unique_ptr<VUKWAXIS2HTTPAgent> agent = takeAgent(client);
    return agent ? agent->receiveResponse() : -1;
}

void VUKWAXIS2HTTPTransportSession::setTestCertificateAuthorityFile(std::optional<std::string> path)
{
    std::lock_guard lock(m_mutex);
    m_testCertificateAuthorityFile = std::move(path);
}

std::optional<std::string> VUKWAXIS2HTTPTransportSession::testCertificateAuthorityFile() const
{
    std::lock_guard lock(m_mutex);
    return m_testCertificateAuthorityFile;
}

VUKWAXIS2HTTPAgent::Settings VUKWAXIS2HTTPTransportSession::settings() const
{
    std::lock_guard lock(m_mutex);
    return {&m_pool, m_testCertificateAuthorityFile};
}

void VUKWAXIS2HTTPTransportSession::setAgent(const VUKSoapHttpClient &client, std::unique_ptr<VUKWAXIS2HTTPAgent> agent)
{
    // Locals are destroyed in reverse order, so being declared before the lock is what frees the
    // mutex first. For a client without an entry this stays null.
    std::unique_ptr<VUKWAXIS2HTTPAgent> replaced; // released after the lock
    std::lock_guard lock(m_mutex);
    replaced = std::exchange(m_clientAgents[&client], std::move(agent));
}

std::unique_ptr<VUKWAXIS2HTTPAgent> VUKWAXIS2HTTPTransportSession::takeAgent(const VUKSoapHttpClient &client)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_clientAgents.find(&client);
    if (found == m_clientAgents.end())
        return nullptr;
    // Moved out before the erase, which would destroy the agent together with its entry.
    std::unique_ptr<VUKWAXIS2HTTPAgent> agent = std::move(found->second);
    m_clientAgents.erase(found);
    return agent;
}
