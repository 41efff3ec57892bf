#pragma once

#include "VUKSoapEnvironment.h"
#include "VUKSoapLogEntry.h"
#include "VUKTestService.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class VUKSoapStub;

// A test of the keying service's stub and the HTTP transport: an engine
// environment with the library's transport installed and its log captured,
// and, on demand, the local test service. Unless a test says it expects
// them, the service's checks must find nothing wrong in our requests.
class VUKWServiceTest : public testing::Test {
public:
    static constexpr const char *kUser = "tester";
    static constexpr const char *kToken = "test-token";
    static constexpr const char *kKeyingNamespace = "http://localhost/OstrelWebService";

    struct StubDeleter {
        void operator()(VUKSoapStub *stub) const;
    };
    using Stub = std::unique_ptr<VUKSoapStub, StubDeleter>;

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the test service; trusts its certificate authority when it
    // speaks HTTPS and `trusted` is true.
    void startService(VUKTestService::Options options = {}, bool trusted = true);
    // A keying stub set up the way the client sets one up for `operation`
    // (addressing, the keying policy, the test account's credentials, the
    // operation's SOAP action unless `operation` is null).
    Stub keyingStub(const std::string &endpoint, const char *operation);
    Stub keyingStub(const char *operation) { return keyingStub(service->keyingServiceUrl().toStdString(), operation); }

    // The log entries written so far.
    std::vector<VUKSoapLogEntry> logged() const;
    bool loggedMessage(const std::string &message) const;
    void clearLog();
    // For tests that make the service find faults on purpose.
    void expectViolations() { m_violationsExpected = true; }

    std::unique_ptr<VUKSoapEnvironment> env;
    std::unique_ptr<VUKTestService> service;

private:
    mutable std::mutex m_logMutex;
    std::vector<VUKSoapLogEntry> m_logged;
    bool m_violationsExpected = false;
};

// A port on 127.0.0.1 on which nothing listens.
int VUKWClosedLoopbackPort();
