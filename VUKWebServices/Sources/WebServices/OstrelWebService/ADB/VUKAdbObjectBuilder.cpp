/*
 * Creates an object and fills it field by field, with a null m_object as the one sign of failure.
 * Each setter goes through apply to the matching VUKAdbFieldAccess function, and release ends the
 * sequence.
 */
#include "VUKAdbObjectBuilder.h"

#include "VUKAdbFieldAccess.h"
#include "VUKAdbLifecycle.h"
#include "VUKAdbObject.h"

VUKAdbObjectBuilder::VUKAdbObjectBuilder(const VUKAdbCall &call, const VUKAdbTypeDescriptor &type)
    : m_call(call), m_object(VUKAdbLifecycle::create(call, type))
{
}

VUKAdbObjectBuilder::~VUKAdbObjectBuilder() = default;

template<class Setter> void VUKAdbObjectBuilder::apply(Setter setter)
{
    // Once the object is gone, later setters are not called and take nothing over. If the second
    // of three fails, the first value is freed with the object and the third is never touched.
    if (m_object && setter(m_object.get()) != VUKSoapStatus::Success)
        m_object.reset();
}

void VUKAdbObjectBuilder::setInteger(std::size_t field, std::int64_t value)
{
    apply([&](VUKAdbObject *object) { return VUKAdbFieldAccess::setInteger(m_call, object, field, value); });
}

void VUKAdbObjectBuilder::setReal(std::size_t field, double value)
{
    apply([&](VUKAdbObject *object) { return VUKAdbFieldAccess::setReal(m_call, object, field, value); });
}

void VUKAdbObjectBuilder::setText(std::size_t field, const char *text)
{
    apply([&](VUKAdbObject *object) { return VUKAdbFieldAccess::setText(m_call, object, field, text); });
}

void VUKAdbObjectBuilder::setDateTime(std::size_t field, VUKSoapDateTime *value)
{
    apply([&](VUKAdbObject *object) { return VUKAdbFieldAccess::setDateTime(m_call, object, field, value); });
}

void VUKAdbObjectBuilder::setBase64Binary(std::size_t field, VUKSoapBase64Binary *value)
{
    apply([&](VUKAdbObject *object) { return VUKAdbFieldAccess::setBase64Binary(m_call, object, field, value); });
}

void VUKAdbObjectBuilder::setObject(std::size_t field, VUKAdbObject *value)
{
    apply([&](VUKAdbObject *object) { return VUKAdbFieldAccess::setObject(m_call, object, field, value); });
}

void VUKAdbObjectBuilder::setList(std::size_t field, VUKAdbArrayList *list)
{
    apply([&](VUKAdbObject *object) { return VUKAdbFieldAccess::setList(m_call, object, field, list); });
}

VUKAdbObject *VUKAdbObjectBuilder::release()
{
    // Gives up ownership, so the destructor frees nothing afterwards; an object that is never
    // released is freed with the builder. A second call gives null.
    return m_object.release();
}
