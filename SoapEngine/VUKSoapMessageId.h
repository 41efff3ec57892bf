#pragma once

#include <string>

// Message identifiers for wsa:MessageID: "urn:uuid:" and a random (version 4)
// UUID in lower case.
namespace VUKSoapMessageId {

std::string generate();

} // namespace VUKSoapMessageId
