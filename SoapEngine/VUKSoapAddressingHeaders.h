#pragma once

#include <memory>
#include <vector>

class VUKSoapElement;
class VUKSoapEnvironment;
class VUKSoapOptions;

// The WS-Addressing (2004/08) header blocks of a request, in this order:
// wsa:To (the endpoint), wsa:Action (the addressing action, else the SOAP
// action), wsa:ReplyTo (the options' reply-to, else the anonymous address)
// and a fresh wsa:MessageID.
namespace VUKSoapAddressingHeaders {

std::vector<std::unique_ptr<VUKSoapElement>> build(const VUKSoapOptions &options, VUKSoapEnvironment &env);

} // namespace VUKSoapAddressingHeaders
