/*
 * Keeps registrations in one vector and delivers each post to those whose name and sender match. A
 * post copies the shared pointers under the mutex and calls back after releasing it, so a
 * registration can leave the vector while a post still walks its copy; the removed flag tells that
 * post to skip it. A token owns one registration, keyed by the address of a heap byte, and must
 * not outlive its center.
 */
#include "VUKNotificationCenter.h"

#include <algorithm>

VUKNotificationCenter &VUKNotificationCenter::defaultCenter()
{
    static VUKNotificationCenter center;
    return center;
}

void VUKNotificationCenter::addObserver(
    const void *observer, const QString &name, const void *object, Callback callback)
{
    if (!callback)
        return;
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    registration->name = name;
    registration->object = object;
    registration->callback = std::move(callback);
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(std::move(registration));
}

void VUKNotificationCenter::removeMatching(const std::function<bool(const Registration &)> &match)
{
    std::lock_guard lock(m_mutex);
    // The stable form keeps the remaining observers in delivery order. Partitioning also leaves
    // the matched pointers whole at the end, where remove_if could leave moved-from ones that
    // cannot be flagged.
    auto keep = std::stable_partition(m_registrations.begin(), m_registrations.end(),
        [&](const auto &registration) { return !match(*registration); });
    for (auto it = keep; it != m_registrations.end(); ++it)
        (*it)->removed = true;
    m_registrations.erase(keep, m_registrations.end());
}

void VUKNotificationCenter::removeObserver(const void *observer)
{
    removeMatching([observer](const Registration &r) { return r.observer == observer; });
}

void VUKNotificationCenter::removeObserver(const void *observer, const QString &name, const void *object)
{
    removeMatching([&](const Registration &r) {
        return r.observer == observer && (name.isNull() || r.name == name) && (!object || r.object == object);
    });
}

void VUKNotificationCenter::postNotification(const VUKNotification &notification)
{
    std::vector<std::shared_ptr<Registration>> snapshot;
    {
        // A snapshot, so callbacks may add or remove registrations while we walk.
        std::lock_guard lock(m_mutex);
        snapshot = m_registrations;
    }
    for (const auto &registration : snapshot) {
        // Read just before each call, so a callback that removes a later observer keeps it from
        // being called in this same post.
        if (registration->removed)
            continue;
        if (!registration->name.isNull() && registration->name != notification.name)
            continue;
        // A registration without a sender takes posts from any object, but one with a sender does
        // not get a post whose object is null.
        if (registration->object && registration->object != notification.object)
            continue;
        registration->callback(notification);
    }
}

void VUKNotificationCenter::postNotificationName(const QString &name, const void *object, const QVariantMap &userInfo)
{
    postNotification(VUKNotification{name, object, userInfo});
}

VUKObserverToken::VUKObserverToken(
    const QString &name, const void *object, VUKNotificationCenter::Callback callback, VUKNotificationCenter &center)
    : m_center(&center), m_key(std::make_unique<char>())
{
    // The key lives on the heap, so its address survives a move of the token and the registration
    // stays valid.
    center.addObserver(m_key.get(), name, object, std::move(callback));
}

VUKObserverToken::~VUKObserverToken()
{
    reset();
}

VUKObserverToken::VUKObserverToken(VUKObserverToken &&other) noexcept
    : m_center(std::exchange(other.m_center, nullptr)), m_key(std::move(other.m_key))
{
}

VUKObserverToken &VUKObserverToken::operator=(VUKObserverToken &&other) noexcept
{
    if (this != &other) {
        // Ends this token's own registration first; once its key was replaced, nothing could
        // remove it. The self-check above keeps a self-assignment from dropping the registration.
        reset();
        m_center = std::exchange(other.m_center, nullptr);
        m_key = std::move(other.m_key);
    }
    return *this;
}

void VUKObserverToken::reset()
{
    // The registration goes before the key is freed, since a later allocation could get the same
    // address.
    if (m_center && m_key)
        m_center->removeObserver(m_key.get());
    m_center = nullptr;
    m_key.reset();
}
