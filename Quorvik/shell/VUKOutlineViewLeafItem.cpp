/*
 * Keeps one shared represented object and answers each value lookup from it, with an invalid
 * QVariant while there is no object.
 */
#include "VUKOutlineViewLeafItem.h"

#include <utility>

VUKOutlineViewLeafItem::VUKOutlineViewLeafItem(std::shared_ptr<VUKOutlineRepresentedObject> object)
    : m_object(std::move(object))
{
}

void VUKOutlineViewLeafItem::setRepresentedObject(std::shared_ptr<VUKOutlineRepresentedObject> object)
{
    m_object = std::move(object);
}

QVariant VUKOutlineViewLeafItem::valueByIdentifier(const QString &identifier) const
{
    return m_object ? m_object->valueForKey(identifier) : QVariant();
}
