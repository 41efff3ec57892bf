#pragma once

#include "VUKAdbCall.h"

class VUKAdbObject;

// The positional functions of an array type over its item list: get_{I}_at,
// set_{I}_at, add_{I}, sizeof_{I}, set_{I}_nil_at, remove_{I}_at and
// is_{I}_nil_at. Items are texts (an array of strings, which copies them) or
// record objects (taken over). Positions run from 0 to the number of
// positions less one; an operation on any other position changes nothing and
// fails.
class VUKAdbArrayAccess {
public:
    // The item at the position, lent; null for an empty position, a position
    // outside the list, or no list.
    static const char *textAt(const VUKAdbCall &call, VUKAdbObject *array, int index);
    static VUKAdbObject *objectAt(const VUKAdbCall &call, VUKAdbObject *array, int index);

    // Replace the item at the position (null empties it); the array is then
    // set exactly when some position holds an item. The item given stays the
    // caller's when this fails.
    static VUKSoapStatus setTextAt(const VUKAdbCall &call, VUKAdbObject *array, int index, const char *text);
    static VUKSoapStatus setObjectAt(const VUKAdbCall &call, VUKAdbObject *array, int index, VUKAdbObject *item);

    // Append an item (null: nothing changes), creating the list when there is
    // none, and set the array.
    static VUKSoapStatus addText(const VUKAdbCall &call, VUKAdbObject *array, const char *text);
    static VUKSoapStatus addObject(const VUKAdbCall &call, VUKAdbObject *array, VUKAdbObject *item);

    // The number of positions, empty ones included; 0 without a list, -1 for
    // a null array.
    static int size(const VUKAdbCall &call, VUKAdbObject *array);
    // Releases the item at the position and leaves the position empty.
    static VUKSoapStatus setEmptyAt(const VUKAdbCall &call, VUKAdbObject *array, int index);
    // True unless the array is set and the position holds an item.
    static bool isEmptyAt(const VUKAdbCall &call, VUKAdbObject *array, int index);
};
