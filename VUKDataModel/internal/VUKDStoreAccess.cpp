/*
 * Each function forwards to one member of the record or manager it is given and keeps no state, so
 * whatever that member requires of its arguments is required here too. Plain values go through
 * setTypedValueForColumn with the kind fixed at compile time; QVariants and none take the general
 * setter.
 */
#include "VUKDStoreAccess.h"

#include "VUKDDataManager.h"
#include "VUKDDataObject.h"

#include <utility>

using Kind = VUKDPropertyLayout::Kind;

QVariant VUKDStoreAccess::value(const VUKDDataObject &object, const VUKDColumn &column)
{
    return object.valueForColumn(column);
}

void VUKDStoreAccess::setValue(VUKDDataObject &object, const VUKDColumn &column, QVariant value)
{
    object.setValueForColumn(column, std::move(value));
}

void VUKDStoreAccess::setBoolean(VUKDDataObject &object, const VUKDColumn &column, bool value)
{
    object.setTypedValueForColumn<Kind::Boolean>(column, bool(value));
}

void VUKDStoreAccess::setText(VUKDDataObject &object, const VUKDColumn &column, QString value)
{
    object.setTypedValueForColumn<Kind::Text>(column, std::move(value));
}

void VUKDStoreAccess::setDate(VUKDDataObject &object, const VUKDColumn &column, QDateTime value)
{
    object.setTypedValueForColumn<Kind::Date>(column, std::move(value));
}

void VUKDStoreAccess::setNone(VUKDDataObject &object, const VUKDColumn &column)
{
    // None has no typed form here: it is an invalid QVariant.
    object.setValueForColumn(column, QVariant());
}

const QString *VUKDStoreAccess::heldText(const VUKDDataObject &object, const VUKDColumn &column)
{
    return object.heldText(column);
}

bool VUKDStoreAccess::holdsNone(const VUKDDataObject &object, const VUKDColumn &column)
{
    return object.holdsNone(column);
}

std::vector<qint64> VUKDStoreAccess::counters(const VUKDDataManager &manager)
{
    // Returned as a copy, so numbering that goes on afterwards does not alter what restoreCounters
    // later puts back.
    return manager.m_counters;
}

void VUKDStoreAccess::restoreCounters(VUKDDataManager &manager, const std::vector<qint64> &counters)
{
    // Replaces the whole vector, dropping every change made to the counters since the copy was
    // taken.
    manager.m_counters = counters;
}

std::size_t VUKDStoreAccess::prepareToAdd(VUKDDataManager &manager, VUKDDataObject &object, qsizetype position)
{
    return manager.prepareToAdd(object, position);
}

void VUKDStoreAccess::addPrepared(VUKDDataManager &manager, std::deque<Prepared> &prepared)
{
    manager.addPrepared(prepared);
}
