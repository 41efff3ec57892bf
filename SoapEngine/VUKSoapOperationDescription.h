#pragma once

#include "VUKSoapMessageDescription.h"
#include "VUKSoapQName.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An operation of a service description: its qualified name, its message
// exchange pattern and its messages by label. It describes; it does not
// change what goes on the wire.
class VUKSoapOperationDescription {
public:
    explicit VUKSoapOperationDescription(VUKSoapQName name) : m_name(std::move(name)) { }

    const VUKSoapQName &name() const { return m_name; }

    const std::string &messageExchangePattern() const { return m_pattern; }
    void setMessageExchangePattern(std::string pattern) { m_pattern = std::move(pattern); }

    // Files `message` under `label`, replacing a message filed there before.
    void addMessage(std::string label, std::shared_ptr<VUKSoapMessageDescription> message);
    std::shared_ptr<VUKSoapMessageDescription> message(std::string_view label) const;
    std::size_t messageCount() const { return m_messages.size(); }

private:
    VUKSoapQName m_name;
    std::string m_pattern;
    std::vector<std::pair<std::string, std::shared_ptr<VUKSoapMessageDescription>>> m_messages;
};
