#pragma once

#include "VUKSoapNamespaces.h"

#include <string_view>

// The SOAP version of a message, numbered as the options carry it.
enum class VUKSoapVersion : int { Soap11 = 1, Soap12 = 2 };

inline std::string_view VUKSoapEnvelopeNamespace(VUKSoapVersion version)
{
    return version == VUKSoapVersion::Soap11 ? VUKSoapNamespaces::kSoap11Envelope : VUKSoapNamespaces::kSoap12Envelope;
}
