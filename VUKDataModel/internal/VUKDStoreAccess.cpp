#include "VUKDStoreAccess.h"

#include "VUKDDataManager.h"
#include "VUKDDataObject.h"

const QVariant &VUKDStoreAccess::value(const VUKDDataObject &object, const VUKDColumn &column)
{
    return object.valueForColumn(column);
}

void VUKDStoreAccess::setValue(VUKDDataObject &object, const VUKDColumn &column, QVariant value)
{
    object.setValueForColumn(column, std::move(value));
}

std::vector<qint64> VUKDStoreAccess::counters(const VUKDDataManager &manager)
{
    return manager.m_counters;
}

void VUKDStoreAccess::restoreCounters(VUKDDataManager &manager, const std::vector<qint64> &counters)
{
    manager.m_counters = counters;
}

void VUKDStoreAccess::raiseCounters(VUKDDataManager &manager, const VUKDDataObject &object)
{
    manager.raiseCounters(object);
}
