/*
 * Turns the fault of a reply envelope into readable text, preferring its reason and falling back
 * to its XML.
 */
#include "VUKWSoapFaultReason.h"

#include "VUKSoapEnvelope.h"

namespace VUKWSoapFaultReason {

std::optional<QString> failureReason(const VUKSoapEnvelope *envelope)
{
    const std::optional<VUKSoapFault> fault = envelope ? envelope->fault() : std::nullopt;
    if (!fault)
        return std::nullopt;
    // An empty reason counts as missing, so the caller never gets blank text from here.
    if (const std::optional<std::string> reason = fault->reasonText(); reason && !reason->empty())
        return QString::fromStdString(*reason);
    return QString::fromStdString(fault->toXml());
}

} // namespace VUKWSoapFaultReason
