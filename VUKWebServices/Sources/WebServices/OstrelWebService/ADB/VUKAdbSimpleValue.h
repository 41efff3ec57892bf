#pragma once

#include "VUKAdbCall.h"

class VUKAdbObject;

// The functions that only simple types have (enumerations and the guid type,
// whose one value is a text): the enumeration numbers and the string forms.
class VUKAdbSimpleValue {
public:
    // get_{T}_enum: the position of the value among the enumeration's texts,
    // compared exactly; -1 when it is not among them, unset, or the object
    // is null.
    static int enumerationNumber(const VUKAdbCall &call, VUKAdbObject *value);
    // set_{T}_enum: the old value goes first; a number of the list stores
    // its text, any other leaves the value unset and fails.
    static VUKSoapStatus setEnumerationNumber(const VUKAdbCall &call, VUKAdbObject *value, int number);
    // deserialize_from_string: sets the text; succeeds for any object.
    static VUKSoapStatus fromString(const VUKAdbCall &call, VUKAdbObject *value, const char *text);
    // serialize_to_string: a copy of the text that the caller releases with
    // std::free; null when unset.
    static char *toString(const VUKAdbCall &call, VUKAdbObject *value);
};
