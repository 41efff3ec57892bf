#pragma once

#include <string_view>

struct VUKAdbTypeDescriptor;

// What a field holds: a schema value, or an object of a message type of its
// own (an enumeration, the guid type, a record or an array).
enum class VUKAdbValueKind { Long, Int, Short, Double, Boolean, String, DateTime, Base64Binary, Object };

// Required fields must be set to be written and present to be read; optional
// ones are left out when unset and stay unset when absent; a nillable field
// is written as an explicit nil when unset and stays unset when it is read
// without text.
enum class VUKAdbOccurrence { Required, Optional, Nillable };

// One field of a message type, in wire order. The name is the element's
// local name in the holding type's namespace (for an array, the item
// element; for an enumeration or the guid type, the type's own name).
struct VUKAdbFieldDescriptor {
    std::string_view name;
    VUKAdbValueKind kind = VUKAdbValueKind::String;
    VUKAdbOccurrence occurrence = VUKAdbOccurrence::Optional;
    const VUKAdbTypeDescriptor *type = nullptr; // the value's type, for Object fields
};
