#pragma once

#include <QString>
#include <QVariant>

// An object shown by an outline list: it answers the value shown in a column
// of a given identifier, and the value a sort descriptor compares.
class VUKOutlineRepresentedObject {
public:
    virtual ~VUKOutlineRepresentedObject() = default;
    // An invalid value for a key the object does not know.
    virtual QVariant valueForKey(const QString &key) const = 0;
};
