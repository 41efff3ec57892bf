#pragma once

#include "VUKDDataObject.h"
#include "VUKDObjectClass.h"

#include <memory>

// The record classes of the running program, by name. A schema resolves each
// table's "objectClass" here when it loads, so a record class registers itself
// before the first schema that names it is read, typically from a static
// initialiser in its own source file:
//
//     static const bool registered = VUKDObjectClassRegistry::registerClass<VUKCBatch>(QStringLiteral("VUKCBatch"));
//
// Instances are made with VUKDDataObject::make, from copies of the arguments
// given here.
//
// Thread-safe: contexts are made on worker threads too.
class VUKDObjectClassRegistry {
public:
    // Registers a class under `name`; answers false, keeping the first
    // registration, when the name is taken (a class never changes meaning).
    static bool registerClass(const QString &name, VUKDObjectClass::Factory factory);

    template<class Record, class... Arguments> static bool registerClass(const QString &name, Arguments... arguments)
    {
        return registerClass(name, [arguments...](std::size_t storageSize) -> std::shared_ptr<VUKDDataObject> {
            return VUKDDataObject::make<Record>(storageSize, arguments...);
        });
    }

    // The class registered under `name`, or null.
    static std::shared_ptr<const VUKDObjectClass> classNamed(const QString &name);
};
