#pragma once

#include "VUKSoapCancelFlag.h"
#include "VUKSoapEndpointReference.h"
#include "VUKSoapProperty.h"
#include "VUKSoapVersion.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The options of a service client: where and how its requests go. A plain
// value: a non-blocking send copies it when it starts.
class VUKSoapOptions {
public:
    // Names of the properties the engine reads.
    static constexpr std::string_view kAddressingVersionProperty = "WSAddressingVersion";
    static constexpr std::string_view kSecurityClientConfigurationProperty = "RampartClientConfiguration";
    static constexpr std::string_view kServerCertificateProperty = "SERVER_CERT";

    static constexpr std::int64_t kDefaultTimeoutMilliseconds = 60'000;

    // The endpoint requests are sent to (the wsa:To address).
    const std::optional<VUKSoapEndpointReference> &to() const { return m_to; }
    void setTo(std::optional<VUKSoapEndpointReference> to) { m_to = std::move(to); }

    // The SOAP action: the "action" parameter of the SOAP 1.2 media type, or
    // the SOAPAction header of SOAP 1.1.
    const std::optional<std::string> &soapAction() const { return m_soapAction; }
    void setSoapAction(std::optional<std::string> action) { m_soapAction = std::move(action); }

    // The WS-Addressing action (wsa:Action); when unset the SOAP action is
    // sent there.
    const std::optional<std::string> &action() const { return m_action; }
    void setAction(std::optional<std::string> action) { m_action = std::move(action); }

    VUKSoapVersion soapVersion() const { return m_soapVersion; }
    void setSoapVersion(VUKSoapVersion version) { m_soapVersion = version; }

    // The wsa:ReplyTo endpoint; anonymous when unset.
    const std::optional<VUKSoapEndpointReference> &replyTo() const { return m_replyTo; }
    void setReplyTo(std::optional<VUKSoapEndpointReference> replyTo) { m_replyTo = std::move(replyTo); }

    // How long the transport may wait for the peer, in milliseconds.
    std::int64_t timeoutMilliseconds() const { return m_timeoutMilliseconds; }
    void setTimeoutMilliseconds(std::int64_t milliseconds) { m_timeoutMilliseconds = milliseconds; }

    // The flag that ends the client's exchanges early once raised; none
    // unless set.
    const VUKSoapCancelFlag &cancelFlag() const { return m_cancelFlag; }
    void setCancelFlag(VUKSoapCancelFlag flag) { m_cancelFlag = std::move(flag); }

    // Whether the request only asks (sent twice, it changes nothing on the
    // service), so that a transport may send it again when the connection
    // it went on dies before the reply. Not unless set: a request the
    // service may act on (a reservation, an upload) is never sent twice.
    bool isIdempotent() const { return m_idempotent; }
    void setIdempotent(bool idempotent) { m_idempotent = idempotent; }

    // Named properties; setting one replaces an earlier value of that name.
    void setProperty(std::string_view name, VUKSoapProperty value);
    const VUKSoapProperty *property(std::string_view name) const;
    void removeProperty(std::string_view name);

private:
    std::optional<VUKSoapEndpointReference> m_to;
    std::optional<std::string> m_soapAction;
    std::optional<std::string> m_action;
    VUKSoapVersion m_soapVersion = VUKSoapVersion::Soap12;
    std::optional<VUKSoapEndpointReference> m_replyTo;
    std::int64_t m_timeoutMilliseconds = kDefaultTimeoutMilliseconds;
    VUKSoapCancelFlag m_cancelFlag;
    bool m_idempotent = false;
    std::map<std::string, VUKSoapProperty, std::less<>> m_properties;
};
