#pragma once

#include <QString>

#include <functional>
#include <memory>

class VUKDDataObject;

// A record class known by name: what a table's "objectClass" names. Made by
// VUKDObjectClassRegistry when a record class registers itself.
class VUKDObjectClass {
public:
    using Factory = std::function<std::shared_ptr<VUKDDataObject>()>;

    VUKDObjectClass(QString name, Factory factory);

    const QString &name() const { return m_name; }
    // A new, empty instance of the class.
    std::shared_ptr<VUKDDataObject> makeObject() const { return m_factory(); }

private:
    QString m_name;
    Factory m_factory;
};
