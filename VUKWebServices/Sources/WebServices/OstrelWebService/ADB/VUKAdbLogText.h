#pragma once

#include <string>
#include <string_view>

// The fixed English texts the message rule writes to the engine log, spelled
// exactly as the services' other clients and their log readers know them
// ("memeory", "elemenet", "minOuccrs" and the trailing blanks included).
namespace VUKAdbLogText {

std::string cannotCopy(std::string_view field); // "Error allocating memeory for {f}"
std::string setToNull(std::string_view field); // "{f} is being set to NULL, but it is not a nullable element"
std::string undefinedEnumValue(std::string_view type); // "Error setting {T}: undefined enum value"
std::string cannotCopyEnumText(std::string_view type); // "Error allocating memory for {T}"
std::string cannotCreateList(std::string_view item); // "Failed in allocatting memory for {I}"
std::string noElement(std::string_view type);
std::string unexpectedElement(std::string_view type, std::string_view expected, std::string_view found);
std::string nullValue(std::string_view field); // "NULL value is set to a non nillable element {f}"
std::string cannotSet(std::string_view field); // "failed in setting the value for {f} "
std::string missing(std::string_view field); // "non nillable or minOuccrs != 0 element {f} missing"
std::string nestedFailed(std::string_view field); // "failed in building adb object for element {f}"
std::string cannotBuild(std::string_view field); // "failed in building element {f} "
std::string unsetRequired(std::string_view field); // "Nil value found in non-nillable property {f}"

// The operations of a service stub.
inline constexpr std::string_view kOptionsMissing = "options is null in stub";
inline constexpr std::string_view kNoCallbackMemory = "Can not allocate memeory for the callback data structures";
inline constexpr std::string_view kCallbackFunctionMissing
    = "A non-blocking operation needs a completion and an error function; nothing is sent";
// "NULL returnted from the {response type}_deserialize: This should be due to an invalid XML"
std::string unreadableResponse(std::string_view responseType);

} // namespace VUKAdbLogText
