#pragma once

#include <QVariant>

#include <vector>

class VUKDColumn;
class VUKDDataManager;
class VUKDDataObject;

// What the document reader and writer may do with records and managers beyond
// their public interface: column values by slot, and the autoincrement
// counters a failed read restores.
class VUKDStoreAccess {
public:
    static const QVariant &value(const VUKDDataObject &object, const VUKDColumn &column);
    static void setValue(VUKDDataObject &object, const VUKDColumn &column, QVariant value);

    static std::vector<qint64> counters(const VUKDDataManager &manager);
    static void restoreCounters(VUKDDataManager &manager, const std::vector<qint64> &counters);
    // Raises the manager's counters to the record's numbers, as adding it would.
    static void raiseCounters(VUKDDataManager &manager, const VUKDDataObject &object);
};
