/*
 * Builds the log lines that carry a type or field name, by setting the name between fixed pieces
 * of text. Each call returns a new string, so it can throw bad_alloc; inside VUKAdbCall::run that
 * becomes error 1.
 */
#include "VUKAdbLogText.h"

namespace {

std::string join(std::string_view before, std::string_view name, std::string_view after = {})
{
    // Reserving the summed length first lets the three appends work with a single allocation.
    std::string text;
    text.reserve(before.size() + name.size() + after.size());
    text.append(before).append(name).append(after);
    return text;
}

} // namespace

namespace VUKAdbLogText {

std::string cannotCopy(std::string_view field)
{
    return join("Error allocating memeory for ", field);
}

std::string setToNull(std::string_view field)
{
    // The name comes first in this line, hence the empty leading piece.
    return join("", field, " is being set to NULL, but it is not a nullable element");
}

std::string undefinedEnumValue(std::string_view type)
{
    return join("Error setting ", type, ": undefined enum value");
}

std::string cannotCopyEnumText(std::string_view type)
{
    // Spelled differently from cannotCopy, so the two lines cannot share one text.
    return join("Error allocating memory for ", type);
}

std::string cannotCreateList(std::string_view item)
{
    return join("Failed in allocatting memory for ", item);
}

std::string noElement(std::string_view type)
{
    return join("Failed in building adb object for ", type, " : NULL elemenet can not be passed to deserialize");
}

std::string unexpectedElement(std::string_view type, std::string_view expected, std::string_view found)
{
    // The views are turned into strings because operator+ does not join a string with a
    // string_view. With T, a and b this gives "Failed in building adb object for T : Expected a
    // but returned b".
    return join("Failed in building adb object for ", type, " : Expected ") + std::string(expected) + " but returned "
        + std::string(found);
}

std::string nullValue(std::string_view field)
{
    return join("NULL value is set to a non nillable element ", field);
}

std::string cannotSet(std::string_view field)
{
    // The single blank is part of the line and must stay.
    return join("failed in setting the value for ", field, " ");
}

std::string missing(std::string_view field)
{
    return join("non nillable or minOuccrs != 0 element ", field, " missing");
}

std::string nestedFailed(std::string_view field)
{
    return join("failed in building adb object for element ", field);
}

std::string cannotBuild(std::string_view field)
{
    return join("failed in building element ", field, " ");
}

std::string unsetRequired(std::string_view field)
{
    return join("Nil value found in non-nillable property ", field);
}

std::string unreadableResponse(std::string_view responseType)
{
    // For adb_GetBatchResponse the line names adb_GetBatchResponse_deserialize.
    return join("NULL returnted from the ", responseType, "_deserialize: This should be due to an invalid XML");
}

} // namespace VUKAdbLogText
