#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class VUKDDataObject;

// A record class known by name: what a table's "objectClass" names. Made by
// VUKDObjectClassRegistry when a record class registers itself.
class VUKDObjectClass {
public:
    // Makes an instance with room for `valueCount` column values (see
    // VUKDDataObject::make).
    using Factory = std::function<std::shared_ptr<VUKDDataObject>(qsizetype valueCount)>;

    VUKDObjectClass(QString name, Factory factory);

    const QString &name() const { return m_name; }
    // A new, empty instance of the class.
    std::shared_ptr<VUKDDataObject> makeObject(qsizetype valueCount) const { return m_factory(valueCount); }

private:
    QString m_name;
    Factory m_factory;
};
