#pragma once

#include "VUKAdbCall.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class VUKAdbArrayList;
class VUKAdbObject;
class VUKSoapBase64Binary;
class VUKSoapDateTime;

// The per-field functions of every message type: get_{f} (lends, whatever
// the set flag says), set_{f}, reset_{f} and set_{f}_nil, is_{f}_nil. Fields
// are named by their position in wire order. Numbers of every width are held
// as 64-bit integers, booleans as 0 or 1.
class VUKAdbFieldAccess {
public:
    static std::int64_t integer(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);
    static double real(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);
    static const char *text(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);
    static VUKSoapDateTime *dateTime(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);
    static VUKSoapBase64Binary *base64Binary(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);
    static VUKAdbObject *object(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);
    static VUKAdbArrayList *list(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);

    // The same number while set changes nothing.
    static VUKSoapStatus setInteger(
        const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, std::int64_t value);
    static VUKSoapStatus setReal(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, double value);
    // Copies the text; null leaves an optional field unset and is refused
    // for a required one (an enumeration's or guid's own value).
    static VUKSoapStatus setText(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, const char *text);
    // Take the value over. Null leaves an optional or nillable field unset
    // and is refused for a required one, which keeps what it held; the
    // pointer already held changes nothing.
    static VUKSoapStatus setDateTime(
        const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, VUKSoapDateTime *value);
    static VUKSoapStatus setBase64Binary(
        const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, VUKSoapBase64Binary *value);
    static VUKSoapStatus setObject(
        const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, VUKAdbObject *value);
    // An array's whole item list; the array is set when the list holds an
    // item. The list already held is kept as it is.
    static VUKSoapStatus setList(
        const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, VUKAdbArrayList *list);

    static VUKSoapStatus reset(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);
    static bool isNil(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field);

    // For the reader: stores a copy of `text` in a checked object, logging a
    // copy that cannot be made. False on failure, with the field unset.
    static bool storeText(const VUKAdbCall &call, VUKAdbObject &object, std::size_t field, std::string_view text);
};
