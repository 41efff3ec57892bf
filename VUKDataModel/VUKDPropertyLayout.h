#pragma once

#include "internal/VUKDStringHash.h"

#include <QString>
#include <QStringList>

#include <unordered_map>

// The record properties that a table's columns map onto, each given a fixed
// slot, so that a record keeps its column values in an array instead of a
// dictionary of its own. Built once per table while the schema loads and then
// never changed; shared by the table and its records, which may outlive the
// schema.
class VUKDPropertyLayout {
public:
    // The slot of `key`, added when new; -1 for an empty key.
    int addKey(const QString &key);

    int slotOf(const QString &key) const
    {
        const auto found = m_slots.find(key);
        return found == m_slots.end() ? -1 : found->second;
    }
    qsizetype size() const { return m_keys.size(); }
    const QString &keyAt(int slot) const { return m_keys.at(slot); }

private:
    std::unordered_map<QString, int, VUKDStringHash> m_slots;
    QStringList m_keys;
};
