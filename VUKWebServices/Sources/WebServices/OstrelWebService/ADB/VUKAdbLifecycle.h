#pragma once

#include "VUKAdbCall.h"

#include <cstdint>

class VUKAdbArrayList;
class VUKAdbObject;
class VUKSoapBase64Binary;
class VUKSoapDateTime;
struct VUKAdbTypeDescriptor;

// create, free and free_popping_value of every message type. Objects handed
// out are owned by the caller, who frees them with the type's free.
class VUKAdbLifecycle {
public:
    // A new object with every field unset; null with error 1 (no memory) when
    // it cannot be made.
    static VUKAdbObject *create(const VUKAdbCall &call, const VUKAdbTypeDescriptor &type);
    // Releases the object and everything its fields hold.
    static VUKSoapStatus free(const VUKAdbCall &call, VUKAdbObject *object);

    // free_popping_value: the first field's value is handed to the caller
    // (a number whether set or not; a text as a copy the caller releases with
    // std::free; an object, date-time, base64 value or item list as it is),
    // then the object is freed.
    static std::int64_t popInteger(const VUKAdbCall &call, VUKAdbObject *object);
    static double popReal(const VUKAdbCall &call, VUKAdbObject *object);
    static char *popText(const VUKAdbCall &call, VUKAdbObject *object);
    static VUKSoapDateTime *popDateTime(const VUKAdbCall &call, VUKAdbObject *object);
    static VUKSoapBase64Binary *popBase64Binary(const VUKAdbCall &call, VUKAdbObject *object);
    static VUKAdbObject *popObject(const VUKAdbCall &call, VUKAdbObject *object);
    static VUKAdbArrayList *popList(const VUKAdbCall &call, VUKAdbObject *object);
    // An empty element type has no value: the object is freed, null given.
    static void *popNothing(const VUKAdbCall &call, VUKAdbObject *object);
};
