/*
 * Fills a VUKAdbObject from an XML tree, guided by the object's type descriptor instead of code
 * for each message type. deserialize sets up one reader per call; read chooses the simple, array
 * or record path, and readFields sends each matched child to the reader for its field's kind.
 * Nested objects and array items go back through read, so the descent is recursive. A false result
 * travels outwards, and the enclosing fields and arrays add their own log lines, so the innermost
 * cause is logged first. Fields stored before a failure are not rolled back by the reader.
 */
#include "VUKAdbReader.h"

#include "VUKAdbArrayList.h"
#include "VUKAdbFieldAccess.h"
#include "VUKAdbLogText.h"
#include "VUKAdbObject.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"
#include "VUKSoapNamespaces.h"
#include "VUKSoapNumberText.h"
#include "VUKSoapText.h"

#include <memory>

namespace {

// Text before the message, such as the line break of an indented document, is passed over by
// moving on to the next sibling element.
const VUKSoapElement *firstElementFrom(const VUKSoapNode *node)
{
    if (!node)
        return nullptr;
    return node->isElement() ? node->asElement() : node->nextSiblingElement();
}

// The nil attribute of an element: xsi:nil when there is one, else any
// attribute named nil.
const std::string *nilAttribute(const VUKSoapElement &element)
{
    if (const std::string *value = element.attribute(VUKSoapNamespaces::kXmlSchemaInstance, "nil"))
        return value;
    for (const VUKSoapAttribute &attribute : element.attributes()) {
        if (attribute.name.localName() == "nil")
            return &attribute.value;
    }
    return nullptr;
}

bool readsAsTrue(std::string_view text)
{
    return VUKSoapNumberText::parseBoolean(text) || text == "1";
}

} // namespace

VUKSoapStatus VUKAdbReader::deserialize(
    const VUKAdbCall &call, VUKAdbObject *object, VUKSoapNode **node, bool letMissingFieldsPass)
{
    return call.run(object, VUKSoapStatus::Failure, [&] {
        VUKAdbReader reader(call);
        // The node pointer is only read and not moved on, so the caller's position is the same
        // afterwards. A null pointer counts as no node.
        const bool read = reader.read(*object, node ? *node : nullptr, letMissingFieldsPass);
        return read ? VUKSoapStatus::Success : VUKSoapStatus::Failure;
    });
}

bool VUKAdbReader::read(VUKAdbObject &object, const VUKSoapNode *node, bool letMissingFieldsPass)
{
    const VUKAdbTypeDescriptor &type = object.type();
    // Simple types branch off before the element search because readSimple takes the node exactly
    // as given and does not look at its siblings.
    if (type.isSimple())
        return readSimple(object, node);
    // A request without parameters reads nothing, whatever it is given.
    if (type.isEmptyElement())
        return true;
    const VUKSoapElement *element = firstElementFrom(node);
    if (!element) {
        m_call.logError(VUKAdbLogText::noElement(type.name));
        return false;
    }
    // Only the Element kind checks its own name here. A nested record or array sits in an element
    // named after the field or item, and readFields or readItems has already matched that name.
    if (type.kind == VUKAdbTypeKind::Element && !element->matches(type.namespaceUri, type.localName)) {
        const VUKSoapQName expected(std::string(type.namespaceUri), std::string(type.localName));
        m_call.logError(VUKAdbLogText::unexpectedElement(type.name, expected.toString(), element->name().toString()));
        return false;
    }
    if (type.kind == VUKAdbTypeKind::Array)
        return readItems(object, *element);
    return readFields(object, *element, letMissingFieldsPass);
}

// Walks fields and children side by side. With fields A (optional), B and C and the children B, C,
// field A does not match and the cursor stays on B; B matches and moves it to C. With the children
// C, B, field B finds C under the cursor: the read fails if B is required, otherwise B stays
// unset, C is read and the late B is ignored.
bool VUKAdbReader::readFields(VUKAdbObject &object, const VUKSoapElement &element, bool letMissingFieldsPass)
{
    const VUKAdbTypeDescriptor &type = object.type();
    const VUKSoapElement *cursor = element.firstChildElement();
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        const VUKAdbFieldDescriptor &field = type.field(i);
        if (cursor && cursor->matches(type.namespaceUri, field.name)) {
            if (!readField(object, i, *cursor))
                return false;
            // The cursor moves only on a match, so an absent field does not use up the element
            // that belongs to a later one.
            cursor = cursor->nextSiblingElement();
        } else if (field.occurrence == VUKAdbOccurrence::Required && !letMissingFieldsPass) {
            m_call.logError(VUKAdbLogText::missing(field.name));
            return false;
        }
    }
    return true;
}

bool VUKAdbReader::readField(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element)
{
    switch (object.field(index).kind) {
    case VUKAdbValueKind::Long:
    case VUKAdbValueKind::Int:
    case VUKAdbValueKind::Short:
    case VUKAdbValueKind::Double:
    case VUKAdbValueKind::Boolean: return readNumber(object, index, element);
    case VUKAdbValueKind::String: return readText(object, index, element);
    case VUKAdbValueKind::DateTime: return readDateTime(object, index, element);
    case VUKAdbValueKind::Base64Binary: return readBase64Binary(object, index, element);
    case VUKAdbValueKind::Object: return readObject(object, index, element);
    }
    return false;
}

bool VUKAdbReader::readNumber(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element)
{
    // An element that is present but has no text fails the read, even when its field is optional.
    if (!element.hasText())
        return failWithoutText(object, index);
    // The view may point into m_scratch, so it must be used up before the next text call that
    // writes there.
    const std::string_view text = element.text(m_scratch);
    VUKAdbValue &value = object.value(index);
    switch (object.field(index).kind) {
    case VUKAdbValueKind::Long: value.setInteger(VUKSoapNumberText::parseInteger64(text, 10)); break;
    case VUKAdbValueKind::Int: value.setInteger(VUKSoapNumberText::parseInteger32(text)); break;
    // A short keeps the low 16 bits of the number, as the service's other
    // clients read it.
    case VUKAdbValueKind::Short:
        // The cast wraps instead of clamping: 70000 is stored as 4464 and 40000 as -25536.
        value.setInteger(static_cast<std::int16_t>(VUKSoapNumberText::parseInteger32(text)));
        break;
    case VUKAdbValueKind::Double: value.setReal(VUKSoapNumberText::parseDouble(text)); break;
    // Only Boolean gets here, since readField sends no other kind than the five numeric ones. A
    // text that is neither "true" nor "1", such as "yes", is stored as 0 without an error.
    default: value.setInteger(readsAsTrue(text) ? 1 : 0); break;
    }
    return true;
}

// An element without text is not a missing field: it passes the empty text to storeText, unless
// its nil attribute is exactly "1", which fails the read.
bool VUKAdbReader::readText(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element)
{
    std::string_view text;
    if (element.hasText()) {
        text = element.text(m_scratch);
    } else {
        const std::string *nil = nilAttribute(element);
        if (nil && *nil == "1")
            return failWithoutText(object, index);
    }
    if (VUKAdbFieldAccess::storeText(m_call, object, index, text))
        return true;
    m_call.logError(VUKAdbLogText::cannotSet(object.field(index).name));
    return false;
}

bool VUKAdbReader::readDateTime(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element)
{
    const VUKAdbFieldDescriptor &field = object.field(index);
    if (!element.hasText()) {
        // An empty element leaves a nillable date unset and succeeds, whether or not it bears a
        // nil attribute. With any other occurrence it is an error.
        if (field.occurrence == VUKAdbOccurrence::Nillable)
            return true;
        return failWithoutText(object, index);
    }
    const std::optional<VUKSoapDateTime> parsed = VUKSoapDateTime::parse(element.text(m_scratch));
    if (!parsed) {
        // Two entries are logged, first that the value could not be built and then that the field
        // could not be set. The field itself is left untouched.
        m_call.logError(VUKAdbLogText::cannotBuild(field.name));
        m_call.logError(VUKAdbLogText::cannotSet(field.name));
        return false;
    }
    object.value(index).setDateTime(std::make_unique<VUKSoapDateTime>(*parsed));
    return true;
}

bool VUKAdbReader::readBase64Binary(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element)
{
    const VUKAdbFieldDescriptor &field = object.field(index);
    if (!element.hasText())
        return failWithoutText(object, index);
    std::optional<VUKSoapBase64Binary> decoded = VUKSoapBase64Binary::fromEncoded(element.text(m_scratch));
    if (!decoded) {
        m_call.logError(VUKAdbLogText::cannotBuild(field.name));
        m_call.logError(VUKAdbLogText::cannotSet(field.name));
        return false;
    }
    object.value(index).setBase64Binary(std::make_unique<VUKSoapBase64Binary>(std::move(*decoded)));
    return true;
}

bool VUKAdbReader::readObject(VUKAdbObject &object, std::size_t index, const VUKSoapElement &element)
{
    const VUKAdbFieldDescriptor &field = object.field(index);
    // The nested object is built aside and moved into the field only once it has been read
    // completely, so a failure leaves no half-read record there.
    auto nested = std::make_unique<VUKAdbObject>(*field.type);
    // Passing false makes the caller's leniency hold for the outermost fields only; a nested
    // record must bring all its required fields.
    if (!read(*nested, &element, false)) {
        m_call.logError(VUKAdbLogText::nestedFailed(field.name));
        m_call.logError(VUKAdbLogText::cannotSet(field.name));
        return false;
    }
    object.value(index).setObject(std::move(nested));
    return true;
}

bool VUKAdbReader::readItems(VUKAdbObject &array, const VUKSoapElement &element)
{
    const VUKAdbTypeDescriptor &type = array.type();
    // An array type describes its item in field 0 and keeps the whole list in value 0.
    const VUKAdbFieldDescriptor &item = type.field(0);
    auto list = std::make_unique<VUKAdbArrayList>();
    for (const VUKSoapElement *child = element.firstChildElement(); child; child = child->nextSiblingElement()) {
        // The first child with another name ends the list. Of the children item, item, other,
        // item, only the first two are read.
        if (!child->matches(type.namespaceUri, item.name))
            break;
        if (item.kind == VUKAdbValueKind::String) {
            // A text item without text is left out, not stored as an empty one, so later items
            // move up: "a", empty, "b" gives a list of two.
            if (child->hasText())
                list->appendText(std::string(child->text(m_scratch)));
            continue;
        }
        auto record = std::make_unique<VUKAdbObject>(*item.type);
        // One unreadable record fails the whole array. The list is still local at this point, so
        // the records read so far go with it and the array's value is not changed.
        if (!read(*record, child, false)) {
            m_call.logError(VUKAdbLogText::cannotBuild(item.name));
            m_call.logError(VUKAdbLogText::cannotSet(item.name));
            return false;
        }
        list->appendObject(std::move(record));
    }
    // No item leaves the array unset, without a list.
    if (list->size() > 0)
        array.value(0).setList(std::move(list), true);
    return true;
}

bool VUKAdbReader::readSimple(VUKAdbObject &object, const VUKSoapNode *node)
{
    // Fails without a log entry of its own; a field holding the object still logs the failure in
    // readObject.
    if (!node || !node->isElement())
        return false;
    const VUKSoapElement &element = *node->asElement();
    const std::string *nil = nilAttribute(element);
    if (nil && VUKSoapNumberText::parseBoolean(*nil)) {
        m_call.logError(VUKAdbLogText::nullValue(object.type().name));
        return false;
    }
    // The first child's text, when the first child is text; a child element
    // in its place reads as the empty text. The text is kept whatever it is.
    const VUKSoapNode *first = element.firstChild();
    // Unlike the field readers, this looks at one text node only: content of "ab", a child element
    // and "cd" reads as "ab".
    const std::string_view text = first && first->isText() ? first->asText()->content() : std::string_view();
    VUKAdbFieldAccess::storeText(m_call, object, 0, text);
    return true;
}

bool VUKAdbReader::failWithoutText(const VUKAdbObject &object, std::size_t index)
{
    m_call.logError(VUKAdbLogText::nullValue(object.field(index).name));
    m_call.logError(VUKAdbLogText::cannotSet(object.field(index).name));
    return false;
}
