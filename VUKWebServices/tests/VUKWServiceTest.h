#pragma once

#include "VUKSoapEnvironment.h"
#include "VUKSoapLogEntry.h"
#include "VUKTestService.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class VUKSoapStub;

// A test of the services' stubs and the HTTP transport: an engine
// environment with the library's transport installed and its log captured,
// and, on demand, the local test service. Unless a test says it expects
// them, the service's checks must find nothing wrong in our requests.
class VUKWServiceTest : public testing::Test {
public:
    static constexpr const char *kUser = "tester";
    static constexpr const char *kToken = "test-token";
    static constexpr const char *kKeyingNamespace = "http://localhost/OstrelWebService";
    static constexpr const char *kStatisticsNamespace = "http://localhost/OstrelStatsService/";

    struct StubDeleter {
        void operator()(VUKSoapStub *stub) const;
    };
    using Stub = std::unique_ptr<VUKSoapStub, StubDeleter>;
    // axis2_stub_create_<Service>
    using StubFactory = VUKSoapStub *(*)(VUKSoapEnvironment *env, const char *clientHome, const char *endpoint);

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the test service; trusts its certificate authority when it
    // speaks HTTPS and `trusted` is true.
    void startService(VUKTestService::Options options = {}, bool trusted = true);
    // A keying stub set up the way the client sets one up for `operation`
    // (addressing, the keying policy, the test account's credentials, the
    // operation's SOAP action unless `operation` is null, idempotent for the
    // operations that only ask).
    Stub keyingStub(const std::string &endpoint, const char *operation);
    Stub keyingStub(const char *operation) { return keyingStub(service->keyingServiceUrl().toStdString(), operation); }
    // A statistics stub set up the way the client sets one up (addressing,
    // the statistics policy, which asks for no security header, only the
    // addressing module engaged, the SOAP action unless `operation` is null,
    // idempotent for the operations that only ask).
    Stub statisticsStub(const std::string &endpoint, const char *operation);
    Stub statisticsStub(const char *operation)
    {
        return statisticsStub(service->statisticsServiceUrl().toStdString(), operation);
    }

    // Checks the description of the stubs `create` makes: the service
    // `name` without namespace, then the anonymous out-in operation, then
    // `operations` in order, each in `namespaceUri` with the out-in pattern
    // and the anonymous operation's four messages, shared by all of them.
    void expectDescription(StubFactory create, const std::string &name, const std::string &namespaceUri,
        std::span<const char *const> operations);
    // Checks that `create` binds its stubs to the address given, an empty one
    // included, or else to `defaultEndpoint`, and makes none without a client
    // home (error 2, nothing logged).
    void expectBinding(StubFactory create, const char *defaultEndpoint);

    // The SOAP action of the request the test service received at `index`.
    QString sentAction(int index);

    // The log entries written so far.
    std::vector<VUKSoapLogEntry> logged() const;
    bool loggedMessage(const std::string &message) const;
    // Whether `message` was logged from the source `source` (without ".cpp").
    bool loggedFrom(const std::string &message, const std::string &source) const;
    void clearLog();
    // For tests that make the service find faults on purpose.
    void expectViolations() { m_violationsExpected = true; }

    std::unique_ptr<VUKSoapEnvironment> env;
    std::unique_ptr<VUKTestService> service;

private:
    // The stub `create` makes, with the options every call of the client
    // sets (addressing, `operation`'s SOAP action under `actionNamespace`) and
    // the service's policy read from `policyFile` in the resources.
    Stub addressedStub(StubFactory create, const std::string &endpoint, const std::string &actionNamespace,
        const char *operation, const char *policyFile);

    mutable std::mutex m_logMutex;
    std::vector<VUKSoapLogEntry> m_logged;
    bool m_violationsExpected = false;
};

// A port on 127.0.0.1 on which nothing listens.
int VUKWClosedLoopbackPort();
