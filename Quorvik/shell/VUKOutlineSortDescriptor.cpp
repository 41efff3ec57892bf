/*
 * Compares two represented objects by asking each for its value under one key and ranking the two
 * answers as missing, text or other values.
 */
#include "VUKOutlineSortDescriptor.h"

#include "VUKOutlineRepresentedObject.h"

#include <QVariant>

#include <utility>

VUKOutlineSortDescriptor::VUKOutlineSortDescriptor(QString key, bool ascending)
    : m_key(std::move(key)), m_ascending(ascending)
{
}

int VUKOutlineSortDescriptor::compareObject(
    const VUKOutlineRepresentedObject *first, const VUKOutlineRepresentedObject *second) const
{
    const QVariant a = first ? first->valueForKey(m_key) : QVariant();
    const QVariant b = second ? second->valueForKey(m_key) : QVariant();
    int order = 0;
    // An invalid value ranks below a valid one: with only `a` valid, 1 - 0 gives 1, so `first`
    // goes later when ascending.
    if (!a.isValid() || !b.isValid()) {
        order = int(a.isValid()) - int(b.isValid());
    } else if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        order = a.toString().compare(b.toString());
    } else {
        const QPartialOrdering compared = QVariant::compare(a, b);
        order = compared == QPartialOrdering::Less ? -1 : compared == QPartialOrdering::Greater ? 1 : 0;
    }
    return m_ascending ? order : -order;
}
