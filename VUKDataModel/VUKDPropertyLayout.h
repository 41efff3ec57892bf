#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The record properties that a table's columns map onto, each given a fixed
// slot, so that a record keeps its column values in an array instead of a
// dictionary of its own. Built once per table while the schema loads and then
// never changed; shared by the table and its records, which may outlive the
// schema.
class VUKDPropertyLayout {
public:
    // The slot of `key`, added when new; -1 for an empty key.
    int addKey(const QString &key);

    int slotOf(const QString &key) const { return m_slots.value(key, -1); }
    qsizetype size() const { return m_keys.size(); }
    const QString &keyAt(int slot) const { return m_keys.at(slot); }

private:
    QHash<QString, int> m_slots;
    QStringList m_keys;
};
