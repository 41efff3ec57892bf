/*
 * Turns a message object into XML text by walking the descriptor of its type. serializeMessage
 * makes a new element with a data source, while serializeNested joins a data source the caller
 * already has; both then run a private writer over the object. The write methods call each other
 * down through nested objects, append to one stream and pass false up at the first part that
 * fails. The namespace map and the prefix index are shared by the whole walk.
 */
#include "VUKAdbWriter.h"

#include "VUKAdbArrayList.h"
#include "VUKAdbLogText.h"
#include "VUKAdbNamespaceMap.h"
#include "VUKAdbObject.h"
#include "VUKAdbText.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapBase64Encoder.h"
#include "VUKSoapDataSource.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"
#include "VUKSoapNumberText.h"

#include <memory>

namespace {

// Begins with a space and closes the element itself, so it fits only after openStartTag, and no
// end tag may follow it.
constexpr std::string_view kNilDeclaration = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"1\"/>";
constexpr std::string_view kMessagePrefix = "n";

// Room for the message text, so that a large base64 value is written into
// the stream without it growing (and being copied) again afterwards.
std::size_t expectedLength(const VUKAdbObject &message)
{
    // Only an estimate: the contents of nested objects and lists are not counted, and the stream
    // grows if the text turns out longer.
    std::size_t length = 256;
    for (std::size_t i = 0; i < message.type().fields.size(); ++i) {
        const VUKAdbValue &value = message.value(i);
        // The name counts twice, for the start and the end tag. The 16 covers the prefix and
        // punctuation, which take 9 characters with the prefix "n".
        length += 2 * message.field(i).name.size() + 16;
        // A value with a source counts 0 because its text never enters this stream. Plain text
        // gets an eighth more as room for entities, so 80 bytes reserve 90.
        if (const VUKSoapBase64Binary *binary = value.base64Binary())
            length += binary->source() ? 0 : VUKSoapBase64Binary::encodedLength(binary->size());
        else if (const std::string *text = value.text())
            length += text->size() + text->size() / 8;
    }
    return length;
}

} // namespace

VUKAdbWriter::VUKAdbWriter(const VUKAdbCall &call, VUKSoapDataSource &content, VUKAdbNamespaceMap &namespaces,
    int &nextNamespaceIndex, VUKSoapElement *messageElement)
    : m_call(call),
      m_content(content),
      m_out(content.stream()),
      m_namespaces(namespaces),
      m_nextNamespaceIndex(nextNamespaceIndex),
      m_messageElement(messageElement)
{
}

VUKSoapNode *VUKAdbWriter::serializeMessage(const VUKAdbCall &call, VUKAdbObject *object)
{
    return call.run(object, static_cast<VUKSoapNode *>(nullptr), [&]() -> VUKSoapNode * {
        const VUKAdbTypeDescriptor &type = object->type();
        const std::string uri(type.namespaceUri);
        auto message = std::make_unique<VUKSoapElement>(
            VUKSoapQName(uri, std::string(type.localName), std::string(kMessagePrefix)));
        message->declareNamespace(std::string(kMessagePrefix), uri);
        // A type without fields gets no data source, so its element stays empty.
        if (type.fields.empty())
            return message.release();
        VUKSoapDataSource *content = message->appendChild(std::make_unique<VUKSoapDataSource>());
        content->stream().reserve(expectedLength(*object));
        // The map starts out with the message's namespace under the same prefix that was declared
        // on the element above.
        VUKAdbNamespaceMap namespaces(uri, std::string(kMessagePrefix));
        int nextNamespaceIndex = 0;
        VUKAdbWriter writer(call, *content, namespaces, nextNamespaceIndex, message.get());
        // On failure the unique_ptr still owns the element and frees it together with the partly
        // written text.
        if (!writer.writeFields(*object))
            return nullptr;
        return message.release();
    });
}

VUKSoapNode *VUKAdbWriter::serializeNested(const VUKAdbCall &call, VUKAdbObject *object, VUKSoapNode *parent,
    VUKSoapElement *parentElement, bool parentTagClosed, VUKAdbNamespaceMap *namespaces, int *nextNamespaceIndex)
{
    return call.run(object, static_cast<VUKSoapNode *>(nullptr), [&]() -> VUKSoapNode * {
        if (!parent || !parent->isDataSource())
            return nullptr;
        // A caller without a map of its own writes as if it began a message.
        VUKAdbNamespaceMap ownNamespaces;
        // The map and the index are replaced independently: a caller may pass one and leave the
        // other null. These locals end with the call, so a later call without them starts again
        // from 0.
        int ownNextIndex = 0;
        VUKAdbWriter writer(call, *parent->asDataSource(), namespaces ? *namespaces : ownNamespaces,
            nextNamespaceIndex ? *nextNamespaceIndex : ownNextIndex, parentElement);
        // Text appended before a failure is not taken back, so after a null answer the parent's
        // stream may end in the middle of an element.
        return writer.writeNested(*object, parentTagClosed) ? parent : nullptr;
    });
}

const std::string *VUKAdbWriter::prefixFor(const VUKAdbObject &object)
{
    return m_namespaces.prefixDeclaringIfNeeded(object.type().namespaceUri, m_nextNamespaceIndex, m_messageElement);
}

bool VUKAdbWriter::writeFields(const VUKAdbObject &object)
{
    // One lookup serves all fields, since a type has a single namespace for its field elements.
    // Without a prefix nothing is written and the message fails.
    const std::string *prefix = prefixFor(object);
    if (!prefix)
        return false;
    for (std::size_t i = 0; i < object.type().fields.size(); ++i) {
        if (!writeField(object.field(i), object.value(i), *prefix))
            return false;
    }
    return true;
}

bool VUKAdbWriter::writeField(const VUKAdbFieldDescriptor &field, const VUKAdbValue &value, std::string_view prefix)
{
    // The flag decides, not the content: a number that was reset is still held but counts as
    // absent here.
    if (!value.isSet()) {
        switch (field.occurrence) {
        case VUKAdbOccurrence::Optional: return true;
        case VUKAdbOccurrence::Nillable:
            openStartTag(prefix, field.name);
            m_out.append(kNilDeclaration);
            return true;
        // Leaves the switch to reach the error below; the other two cases have already returned.
        case VUKAdbOccurrence::Required: break;
        }
        m_call.logError(VUKAdbLogText::unsetRequired(field.name));
        return false;
    }
    if (field.kind == VUKAdbValueKind::Object) {
        const VUKAdbObject *nested = value.object();
        // The start tag stays open because writeNested, told so by false, writes the closing
        // bracket itself. Using startTag here would write that bracket twice.
        openStartTag(prefix, field.name);
        // A field whose flag is up but that holds no object fails the message, as does any failure
        // deeper down.
        if (!nested || !writeNested(*nested, false))
            return false;
        endTag(prefix, field.name);
        return true;
    }
    startTag(prefix, field.name);
    switch (field.kind) {
    case VUKAdbValueKind::Long:
    case VUKAdbValueKind::Int:
    case VUKAdbValueKind::Short: m_out.append(VUKSoapNumberText::formatInteger(value.integer())); break;
    case VUKAdbValueKind::Double: m_out.append(VUKSoapNumberText::formatDouble(value.real())); break;
    // Booleans are held as integers, and any value other than 0 counts as true.
    case VUKAdbValueKind::Boolean: m_out.append(VUKSoapNumberText::formatBoolean(value.integer() != 0)); break;
    case VUKAdbValueKind::String:
        // A field that is set but holds no text still gets both tags, giving an empty element
        // rather than a missing one. Date-times and base64 values below behave alike.
        if (const std::string *text = value.text())
            VUKAdbText::appendEscaped(m_out, *text);
        break;
    case VUKAdbValueKind::DateTime:
        if (const VUKSoapDateTime *dateTime = value.dateTime())
            m_out.append(dateTime->toString());
        break;
    case VUKAdbValueKind::Base64Binary:
        if (const VUKSoapBase64Binary *binary = value.base64Binary()) {
            // Bytes that come from a source are encoded only while the
            // request is sent: their text is spliced in here, never held.
            if (binary->source())
                m_content.appendSource(std::make_shared<VUKSoapBase64Encoder>(binary->source()));
            else
                binary->appendEncoded(m_out);
        }
        break;
    // Handled before this switch, as objects need their start tag left open; the case only
    // completes the list of kinds.
    case VUKAdbValueKind::Object: break;
    }
    endTag(prefix, field.name);
    return true;
}

bool VUKAdbWriter::writeNested(const VUKAdbObject &object, bool tagClosed)
{
    if (!tagClosed)
        m_out.push_back('>');
    switch (object.type().kind) {
    case VUKAdbTypeKind::Array: return writeItems(object);
    case VUKAdbTypeKind::Enumeration:
    case VUKAdbTypeKind::Simple:
        // The value text inside the holder's element; escaped like any text,
        // which leaves every valid enumeration text and guid unchanged.
        if (const std::string *text = object.value(0).text())
            VUKAdbText::appendEscaped(m_out, *text);
        return true;
    case VUKAdbTypeKind::Record:
    case VUKAdbTypeKind::Element: return writeFields(object);
    }
    // Reached only if the kind is none of the enumeration's values, as every case above returns.
    return false;
}

bool VUKAdbWriter::writeItems(const VUKAdbObject &array)
{
    // Asked for before the list is looked at, so a missing prefix fails even an array without
    // items.
    const std::string *prefix = prefixFor(array);
    if (!prefix)
        return false;
    const VUKAdbValue &items = array.value(0);
    const VUKAdbArrayList *list = items.list();
    // An unset or missing list is a success with no items: the holder's start tag is already
    // closed, and its end tag follows.
    if (!items.isSet() || !list)
        return true;
    const VUKAdbFieldDescriptor &item = array.field(0);
    // Empty positions are skipped without a trace: a list of "a", null and "b" writes two
    // elements, so the reader cannot tell that there was a gap. Items that are not strings are
    // taken as objects.
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (item.kind == VUKAdbValueKind::String) {
            if (const std::string *text = list->textAt(i)) {
                startTag(*prefix, item.name);
                VUKAdbText::appendEscaped(m_out, *text);
                endTag(*prefix, item.name);
            }
        } else if (const VUKAdbObject *record = list->objectAt(i)) {
            openStartTag(*prefix, item.name);
            // The item's start tag is still open here, just as for a nested field, and writeNested
            // closes it before the content.
            if (!writeNested(*record, false))
                return false;
            endTag(*prefix, item.name);
        }
    }
    return true;
}

void VUKAdbWriter::openStartTag(std::string_view prefix, std::string_view name)
{
    m_out.push_back('<');
    m_out.append(prefix);
    m_out.push_back(':');
    m_out.append(name);
}

void VUKAdbWriter::startTag(std::string_view prefix, std::string_view name)
{
    openStartTag(prefix, name);
    m_out.push_back('>');
}

void VUKAdbWriter::endTag(std::string_view prefix, std::string_view name)
{
    m_out.append("</");
    m_out.append(prefix);
    m_out.push_back(':');
    m_out.append(name);
    m_out.push_back('>');
}
