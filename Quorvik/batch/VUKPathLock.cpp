#include "VUKPathLock.h"

#include <QHash>

#include <iterator>

namespace {

// One mutex per path for the whole process, alive while someone holds it;
// the table forgets paths nobody uses.
std::shared_ptr<std::mutex> mutexForPath(const QString &path)
{
    static std::mutex tableMutex;
    static QHash<QString, std::weak_ptr<std::mutex>> table;

    const std::lock_guard<std::mutex> guard(tableMutex);
    if (auto existing = table.value(path).lock())
        return existing;
    for (auto it = table.begin(); it != table.end();)
        it = it->expired() ? table.erase(it) : std::next(it);
    auto created = std::make_shared<std::mutex>();
    table.insert(path, created);
    return created;
}

} // namespace

VUKPathLock::VUKPathLock(const QString &path) : m_mutex(mutexForPath(path)), m_lock(*m_mutex)
{
}
