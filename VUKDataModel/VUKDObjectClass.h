#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>

class VUKDDataObject;

// A record class known by name: what a table's "objectClass" names. Made by
// VUKDObjectClassRegistry when a record class registers itself.
class VUKDObjectClass {
public:
    // Makes an instance with `storageSize` bytes of room for its column
    // values (see VUKDDataObject::make).
    using Factory = std::function<std::shared_ptr<VUKDDataObject>(std::size_t storageSize)>;

    VUKDObjectClass(QString name, Factory factory);

    const QString &name() const { return m_name; }
    // A new, empty instance of the class.
    std::shared_ptr<VUKDDataObject> makeObject(std::size_t storageSize) const { return m_factory(storageSize); }

private:
    QString m_name;
    Factory m_factory;
};
