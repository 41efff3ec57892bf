/*
 * Keeps a field's content in a variant and its presence in a separate flag, so the two can differ:
 * getters look only at the content and answer it even while the flag is down. The setters replace
 * the content, which destroys what was owned before, and then set the flag. The take methods share
 * one template that moves the pointer out and then resets the field, so ownership leaves and the
 * flag falls together.
 */
#include "VUKAdbValue.h"

#include "VUKAdbArrayList.h"
#include "VUKAdbObject.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"

namespace {

// Null in two cases: the variant holds another kind, or it holds this kind with a null pointer.
// The field keeps ownership of what the pointer refers to.
template<class Pointer> auto heldPointer(const auto &content) -> typename Pointer::pointer
{
    const Pointer *held = std::get_if<Pointer>(&content);
    return held ? held->get() : nullptr;
}

} // namespace

VUKAdbValue::VUKAdbValue() = default;
// Defined here because destroying the unique_ptr members needs the complete types, which the
// header only declares.
VUKAdbValue::~VUKAdbValue() = default;
VUKAdbValue::VUKAdbValue(VUKAdbValue &&) noexcept = default;
VUKAdbValue &VUKAdbValue::operator=(VUKAdbValue &&) noexcept = default;

std::int64_t VUKAdbValue::integer() const
{
    const std::int64_t *held = std::get_if<std::int64_t>(&m_content);
    return held ? *held : 0;
}

double VUKAdbValue::real() const
{
    const double *held = std::get_if<double>(&m_content);
    return held ? *held : 0.0;
}

const std::string *VUKAdbValue::text() const
{
    return heldPointer<std::unique_ptr<std::string>>(m_content);
}

VUKSoapDateTime *VUKAdbValue::dateTime() const
{
    return heldPointer<std::unique_ptr<VUKSoapDateTime>>(m_content);
}

VUKSoapBase64Binary *VUKAdbValue::base64Binary() const
{
    return heldPointer<std::unique_ptr<VUKSoapBase64Binary>>(m_content);
}

VUKAdbObject *VUKAdbValue::object() const
{
    return heldPointer<std::unique_ptr<VUKAdbObject>>(m_content);
}

VUKAdbArrayList *VUKAdbValue::list() const
{
    return heldPointer<std::unique_ptr<VUKAdbArrayList>>(m_content);
}

void VUKAdbValue::setInteger(std::int64_t value)
{
    m_content = value;
    m_set = true;
}

void VUKAdbValue::setReal(double value)
{
    m_content = value;
    m_set = true;
}

void VUKAdbValue::setText(std::unique_ptr<std::string> text)
{
    m_content = std::move(text);
    m_set = true;
}

void VUKAdbValue::setDateTime(std::unique_ptr<VUKSoapDateTime> dateTime)
{
    m_content = std::move(dateTime);
    m_set = true;
}

void VUKAdbValue::setBase64Binary(std::unique_ptr<VUKSoapBase64Binary> value)
{
    m_content = std::move(value);
    m_set = true;
}

void VUKAdbValue::setObject(std::unique_ptr<VUKAdbObject> object)
{
    m_content = std::move(object);
    m_set = true;
}

void VUKAdbValue::setList(std::unique_ptr<VUKAdbArrayList> list, bool set)
{
    m_content = std::move(list);
    m_set = set;
}

void VUKAdbValue::reset()
{
    // After setInteger(5), reset() leaves integer() at 5 with isSet() false. Other content is
    // destroyed by the change to monostate.
    if (!std::holds_alternative<std::int64_t>(m_content) && !std::holds_alternative<double>(m_content))
        m_content = std::monostate();
    m_set = false;
}

template<class Pointer> Pointer VUKAdbValue::take()
{
    Pointer taken;
    if (Pointer *held = std::get_if<Pointer>(&m_content))
        taken = std::move(*held);
    // Must follow the move, since it destroys whatever the variant still owns. If the field held
    // another owned kind, that is released here and the caller gets null.
    reset();
    return taken;
}

std::unique_ptr<std::string> VUKAdbValue::takeText()
{
    return take<std::unique_ptr<std::string>>();
}

std::unique_ptr<VUKSoapDateTime> VUKAdbValue::takeDateTime()
{
    return take<std::unique_ptr<VUKSoapDateTime>>();
}

std::unique_ptr<VUKSoapBase64Binary> VUKAdbValue::takeBase64Binary()
{
    return take<std::unique_ptr<VUKSoapBase64Binary>>();
}

std::unique_ptr<VUKAdbObject> VUKAdbValue::takeObject()
{
    return take<std::unique_ptr<VUKAdbObject>>();
}

std::unique_ptr<VUKAdbArrayList> VUKAdbValue::takeList()
{
    return take<std::unique_ptr<VUKAdbArrayList>>();
}
