/*
 * Sizes the value slots from the descriptor, which must outlive the object.
 */
#include "VUKAdbObject.h"

VUKAdbObject::VUKAdbObject(const VUKAdbTypeDescriptor &type) : m_type(type), m_values(type.fields.size())
{
}

VUKAdbObject::~VUKAdbObject() = default;
