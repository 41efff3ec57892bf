#pragma once

#include "VUKAdbCall.h"

#include <cstddef>
#include <string>

class VUKAdbObject;
class VUKSoapElement;
class VUKSoapNode;

// deserialize of every message type. A message is read from the first
// element at or after the node given, which must bear the type's qualified
// name; a record or array from the element of the field or item holding it.
// Fields are matched in wire order with one cursor over the child elements:
// an element out of order ends the matching, a required field not present
// fails the read (unless the caller lets missing fields pass), an optional one
// stays unset, and elements after the last field are not looked at. Numbers
// are read in locale-independent decimal (long and int clamped to their
// range), booleans are "true" in any letter case or "1".
class VUKAdbReader {
public:
    static VUKSoapStatus deserialize(
        const VUKAdbCall &call, VUKAdbObject *object, VUKSoapNode **node, bool letMissingFieldsPass);

private:
    explicit VUKAdbReader(const VUKAdbCall &call) : m_call(call) { }

    bool read(VUKAdbObject &object, const VUKSoapNode *node, bool letMissingFieldsPass);
    bool readFields(VUKAdbObject &object, const VUKSoapElement &element, bool letMissingFieldsPass);
    bool readField(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element);
    bool readNumber(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element);
    bool readText(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element);
    bool readDateTime(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element);
    bool readBase64Binary(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element);
    bool readObject(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element);
    bool readItems(VUKAdbObject &array, const VUKSoapElement &element);
    bool readSimple(VUKAdbObject &object, const VUKSoapNode *node);
    // Logs the field's element as having no value and fails.
    bool failWithoutText(const VUKAdbObject &object, std::size_t index);

    const VUKAdbCall &m_call;
    std::string m_scratch; // joins a text split across several text nodes
};
