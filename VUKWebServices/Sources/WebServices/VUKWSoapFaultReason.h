#pragma once

#include <QString>

#include <optional>

class VUKSoapEnvelope;

// What a failed SOAP call's last reply says about the failure: the text of
// the fault's first Reason, or, when that has no text, the whole fault
// element as XML. None when there was no reply envelope or it held no fault.
// Both facades read faults this way; the keying facade hands the text on as
// the failure reason of its Unknown error.
namespace VUKWSoapFaultReason {

std::optional<QString> failureReason(const VUKSoapEnvelope *envelope);

} // namespace VUKWSoapFaultReason
