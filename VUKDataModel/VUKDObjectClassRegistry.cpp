/*
 * Keeps one process-wide map from names to record classes, with its mutex held during each lookup
 * and insertion.
 */
#include "VUKDObjectClassRegistry.h"

#include <QHash>

#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<const VUKDObjectClass>> classes;
};

Registry &registry()
{
    // Made on first use, so static initialisers in other source files can register classes
    // whatever order they run in.
    static Registry instance;
    return instance;
}

} // namespace

bool VUKDObjectClassRegistry::registerClass(const QString &name, VUKDObjectClass::Factory factory)
{
    if (name.isEmpty() || !factory)
        return false;
    Registry &shared = registry();
    const std::lock_guard lock(shared.mutex);
    if (shared.classes.contains(name))
        return false;
    shared.classes.insert(name, std::make_shared<const VUKDObjectClass>(name, std::move(factory)));
    return true;
}

std::shared_ptr<const VUKDObjectClass> VUKDObjectClassRegistry::classNamed(const QString &name)
{
    Registry &shared = registry();
    const std::lock_guard lock(shared.mutex);
    // An unknown name gives a null pointer.
    return shared.classes.value(name);
}
