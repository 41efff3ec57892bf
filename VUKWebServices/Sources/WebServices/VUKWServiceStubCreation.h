#pragma once

#include "VUKSoapCancelFlag.h"
#include "VUKSoapPolicy.h"
#include "VUKSoapSecurityConfiguration.h"
#include "VUKWStub.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

class VUKSoapEnvironment;
class VUKSoapOptions;
class VUKSoapServiceClient;
class VUKWServiceContext;
class VUKWServiceStubCreationDataProvider;

// The WS-Addressing versions a stub can be set up for. The engine speaks the
// 2004/08 member submission only, which both services expect.
enum class VUKWAddressingVersion { MemberSubmission2004 };

// Makes, for one SOAP call, a stub ready to carry one operation. In order:
// the data provider (the facade) makes the stub for its service; a call that
// requires secure transport refuses an endpoint that is neither https nor a
// loopback address; the options get the WS-Addressing version, the anonymous
// reply-to, the operation's addressing and SOAP actions from the provider,
// SOAP 1.1 (each operation's wrapper sends 1.2), the call's timeout, its
// cancel flag and whether the provider calls the operation idempotent (only
// then may the transport send its request twice); the service client gets the service's WS-Policy, the security
// context (clock skew 86400 s) and the "addressing" module.
//
// This class serves the statistics service, whose calls carry no user;
// VUKWOstrelWebServiceStubCreation adds the keying service's credentials.
// A stub creation lives for one call and borrows the call's context.
class VUKWServiceStubCreation {
public:
    static constexpr std::int64_t kSecurityClockSkewSeconds = 86400;

    VUKWServiceStubCreation(
        const VUKWServiceContext &serviceContext, const VUKWServiceStubCreationDataProvider &dataProvider);
    virtual ~VUKWServiceStubCreation();
    VUKWServiceStubCreation(const VUKWServiceStubCreation &) = delete;
    VUKWServiceStubCreation &operator=(const VUKWServiceStubCreation &) = delete;

    const VUKWServiceStubCreationDataProvider &dataProvider() const { return m_dataProvider; }
    const VUKWServiceContext &serviceContext() const { return m_serviceContext; }
    const QString &axisHomePath() const;

    // A stub set up for `operation`, owned by the caller; null when the
    // provider made none, the endpoint is refused, or a step that must
    // succeed failed (the reason is in the environment's log).
    VUKWStub createStub(VUKSoapEnvironment &env, std::string_view operation) const;

    VUKWAddressingVersion addressing() const { return m_addressing; }
    void setAddressing(VUKWAddressingVersion addressing) { m_addressing = addressing; }
    // Whether the endpoint must be https (plain http to loopback addresses
    // being the one exception, for the local service). Off until set; both
    // facades set it.
    bool requiresSecureTransport() const { return m_requiresSecureTransport; }
    void setRequiresSecureTransport(bool secure) { m_requiresSecureTransport = secure; }
    // How long the transport may wait without a byte moving (the engine's
    // default: 60 s).
    std::int64_t timeoutMilliseconds() const { return m_timeoutMilliseconds; }
    void setTimeoutMilliseconds(std::int64_t milliseconds) { m_timeoutMilliseconds = milliseconds; }
    // The flag that, once raised, ends the call early (none unless set).
    const VUKSoapCancelFlag &cancelFlag() const { return m_cancelFlag; }
    void setCancelFlag(VUKSoapCancelFlag flag) { m_cancelFlag = std::move(flag); }

protected:
    // The steps of `createStub` that the keying service's stub creation
    // changes: options carrying the call's credentials (none here), the
    // security context stored on the service client (no user here) and the
    // modules engaged ("addressing" here).
    virtual bool addSecurityPropertiesForOptions(VUKSoapOptions &options, VUKSoapEnvironment &env) const;
    virtual VUKSoapSecurityConfiguration createRampartContext(VUKSoapEnvironment &env) const;
    virtual bool engageModulesForClient(VUKSoapServiceClient &client, VUKSoapEnvironment &env) const;
    // A hook for SOAP headers of the facade's own; adds nothing. A stub whose
    // headers cannot be set is not handed out.
    virtual bool setHeadersForClient(VUKSoapServiceClient &client, VUKSoapEnvironment &env) const;

private:
    bool acceptsEndpoint(const VUKSoapStub &stub, VUKSoapEnvironment &env) const;
    void addPropertiesForOptions(VUKSoapOptions &options, std::string_view operation, VUKSoapEnvironment &env) const;
    void addSSLPropertiesForOptions(VUKSoapOptions &options, VUKSoapEnvironment &env) const;
    std::optional<VUKSoapPolicy> createPolicy(VUKSoapEnvironment &env) const;
    void setPolicyForClient(VUKSoapServiceClient &client, VUKSoapEnvironment &env) const;

    const VUKWServiceContext &m_serviceContext;
    const VUKWServiceStubCreationDataProvider &m_dataProvider;
    VUKWAddressingVersion m_addressing = VUKWAddressingVersion::MemberSubmission2004;
    bool m_requiresSecureTransport = false;
    std::int64_t m_timeoutMilliseconds;
    VUKSoapCancelFlag m_cancelFlag;
};
