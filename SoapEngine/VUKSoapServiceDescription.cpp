/*
 * Keeps a service's operations in a list that is searched from the front and starts with the
 * anonymous out-in operation.
 */
#include "VUKSoapServiceDescription.h"

VUKSoapServiceDescription::VUKSoapServiceDescription()
{
    auto anonymous
        = std::make_unique<VUKSoapOperationDescription>(VUKSoapQName({}, std::string(kAnonymousOutInOperation)));
    anonymous->setMessageExchangePattern(std::string(kOutInPattern));
    for (const std::string_view label : {kOutMessage, kInMessage, kOutFaultMessage, kInFaultMessage})
        anonymous->addMessage(std::string(label), std::make_shared<VUKSoapMessageDescription>(std::string(label)));
    m_operations.push_back(std::move(anonymous));
}

// A replacement takes its predecessor's place in the list and destroys it, so pointers to the old
// operation dangle. The argument must not be null, as its name is read for the comparison.
VUKSoapOperationDescription *VUKSoapServiceDescription::addOperation(
    std::unique_ptr<VUKSoapOperationDescription> operation)
{
    for (auto &existing : m_operations) {
        if (existing->name() == operation->name()) {
            existing = std::move(operation);
            return existing.get();
        }
    }
    m_operations.push_back(std::move(operation));
    return m_operations.back().get();
}

VUKSoapOperationDescription *VUKSoapServiceDescription::operation(const VUKSoapQName &name) const
{
    for (const auto &operation : m_operations) {
        if (operation->name() == name)
            return operation.get();
    }
    return nullptr;
}

// Operations can share a local name under different namespaces; the one nearest the front of the
// list is found.
VUKSoapOperationDescription *VUKSoapServiceDescription::operationWithName(std::string_view localName) const
{
    for (const auto &operation : m_operations) {
        if (operation->name().localName() == localName)
            return operation.get();
    }
    return nullptr;
}
