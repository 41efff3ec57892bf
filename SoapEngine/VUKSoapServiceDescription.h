#pragma once

#include "VUKSoapOperationDescription.h"
#include "VUKSoapQName.h"

#include <memory>
#include <string_view>
#include <vector>

// The description of the service a service client talks to: its name and its
// operations. A new description holds one anonymous out-in operation (used
// when a request names no operation) with the four messages "out", "in",
// "OutFaultMessage" and "InFaultMessage", which generated descriptions share.
class VUKSoapServiceDescription {
public:
    static constexpr std::string_view kAnonymousOutInOperation = "__OPERATION_OUT_IN__";
    static constexpr std::string_view kOutInPattern = "http://www.w3.org/2004/08/wsdl/out-in";
    static constexpr std::string_view kOutMessage = "out";
    static constexpr std::string_view kInMessage = "in";
    static constexpr std::string_view kOutFaultMessage = "OutFaultMessage";
    static constexpr std::string_view kInFaultMessage = "InFaultMessage";

    VUKSoapServiceDescription();

    const VUKSoapQName &name() const { return m_name; }
    void setName(VUKSoapQName name) { m_name = std::move(name); }

    // Adds an operation (replacing one of the same qualified name) and returns it.
    VUKSoapOperationDescription *addOperation(std::unique_ptr<VUKSoapOperationDescription> operation);
    VUKSoapOperationDescription *operation(const VUKSoapQName &name) const;
    // The first operation with this local name, whatever its namespace.
    VUKSoapOperationDescription *operationWithName(std::string_view localName) const;
    const std::vector<std::unique_ptr<VUKSoapOperationDescription>> &operations() const { return m_operations; }

private:
    VUKSoapQName m_name;
    std::vector<std::unique_ptr<VUKSoapOperationDescription>> m_operations;
};
