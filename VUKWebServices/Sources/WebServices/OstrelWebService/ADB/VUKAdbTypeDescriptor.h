#pragma once

#include "VUKAdbFieldDescriptor.h"

#include <cstddef>
#include <span>
#include <string_view>

// The kinds of message type. An element type without fields is the empty
// element of a request that takes no parameters.
enum class VUKAdbTypeKind { Element, Record, Array, Enumeration, Simple };

// Everything the message rule needs to make, write and read one type. The
// generated code holds one constant descriptor per type; nothing else about a
// type is written by hand.
struct VUKAdbTypeDescriptor {
    std::string_view name; // the schema name, as the log texts show it ("GetBatch")
    VUKAdbTypeKind kind = VUKAdbTypeKind::Record;
    std::string_view namespaceUri; // of the element and of every field or item element
    std::string_view localName; // the element's name (element types) or the type's own name (simple types)
    // Fields in wire order; an array has one, its item; an enumeration or the
    // guid type one, its value text.
    std::span<const VUKAdbFieldDescriptor> fields;
    std::span<const std::string_view> enumerationTexts; // in number order

    const VUKAdbFieldDescriptor &field(std::size_t index) const { return fields[index]; }
    bool isEmptyElement() const { return kind == VUKAdbTypeKind::Element && fields.empty(); }
    bool isSimple() const { return kind == VUKAdbTypeKind::Enumeration || kind == VUKAdbTypeKind::Simple; }
};
