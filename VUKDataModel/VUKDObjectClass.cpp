/*
 * Stores a class name with the factory that makes its records.
 */
#include "VUKDObjectClass.h"

VUKDObjectClass::VUKDObjectClass(QString name, Factory factory) : m_name(std::move(name)), m_factory(std::move(factory))
{
}
