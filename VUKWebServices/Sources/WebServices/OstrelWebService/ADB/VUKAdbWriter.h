#pragma once

#include "VUKAdbCall.h"

#include <string>
#include <string_view>

class VUKAdbNamespaceMap;
class VUKAdbObject;
class VUKSoapDataSource;
class VUKSoapElement;
class VUKSoapNode;
struct VUKAdbFieldDescriptor;
class VUKAdbValue;

// serialize of every message type. A message is one element of its service's
// namespace, prefixed "n" and declaring it, whose content is written as text
// into one data source: each field in wire order as an element of its name,
// numbers and dates in locale-independent text, texts escaped, base64 values
// encoded in one write (or, for bytes that come from a source, spliced in as
// a source of their text, encoded while the request is sent). A nested record, array, enumeration or guid is
// written between its field's start tag, which its holder leaves open, and
// the end tag. A required field that is unset anywhere, however deep, fails
// the whole message.
class VUKAdbWriter {
public:
    // An element type: a new parentless element for the caller, or null
    // (a null object; an unset required field, logged).
    static VUKSoapNode *serializeMessage(const VUKAdbCall &call, VUKAdbObject *object);
    // A record, array or simple type, into `parent`'s data source: ">" first
    // when the holder's start tag is still open, then the content. Prefixes
    // of other namespaces are taken from `namespaces` and `nextNamespaceIndex`
    // and declared on `parentElement`. Answers `parent`, or null when it is no
    // data source or the content cannot be written.
    static VUKSoapNode *serializeNested(const VUKAdbCall &call, VUKAdbObject *object, VUKSoapNode *parent,
        VUKSoapElement *parentElement, bool parentTagClosed, VUKAdbNamespaceMap *namespaces, int *nextNamespaceIndex);

private:
    VUKAdbWriter(const VUKAdbCall &call, VUKSoapDataSource &content, VUKAdbNamespaceMap &namespaces,
        int &nextNamespaceIndex, VUKSoapElement *messageElement);

    bool writeFields(const VUKAdbObject &object);
    bool writeField(const VUKAdbFieldDescriptor &field, const VUKAdbValue &value, std::string_view prefix);
    bool writeNested(const VUKAdbObject &object, bool tagClosed);
    bool writeItems(const VUKAdbObject &array);
    const std::string *prefixFor(const VUKAdbObject &object);
    void openStartTag(std::string_view prefix, std::string_view name);
    void startTag(std::string_view prefix, std::string_view name);
    void endTag(std::string_view prefix, std::string_view name);

    const VUKAdbCall &m_call;
    VUKSoapDataSource &m_content;
    std::string &m_out; // m_content's stream
    VUKAdbNamespaceMap &m_namespaces;
    int &m_nextNamespaceIndex;
    VUKSoapElement *m_messageElement;
};
