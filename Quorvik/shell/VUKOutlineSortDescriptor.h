#pragma once

#include <QString>

class VUKOutlineRepresentedObject;

// Orders represented objects by their values for one key, ascending or
// descending. Texts compare by their characters, numbers by value; a missing
// object or value comes first.
class VUKOutlineSortDescriptor {
public:
    VUKOutlineSortDescriptor(QString key, bool ascending);

    QString key() const { return m_key; }
    bool ascending() const { return m_ascending; }

    // Negative when `first` comes first, 0 when they are equal.
    int compareObject(const VUKOutlineRepresentedObject *first, const VUKOutlineRepresentedObject *second) const;

    bool operator==(const VUKOutlineSortDescriptor &other) const = default;

private:
    QString m_key;
    bool m_ascending;
};
