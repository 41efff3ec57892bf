#pragma once

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// One posted notification: a name, the object that posted it (compared by
// address only) and a dictionary of details.
struct VUKNotification {
    QString name;
    const void *object = nullptr;
    QVariantMap userInfo;
};

// The process-wide notification center. Observers register for a name (a null
// name means every name) and optionally a sender; a post delivers to every
// matching observer synchronously on the posting thread, in registration order.
// Registration and removal are safe from any thread and from inside a callback;
// once a removal has returned, no post that starts later calls the observer, and
// a post already under way skips it unless it was already calling it on another
// thread. No lock is held while an observer runs, so an observer may post or
// wait for another thread that posts.
class VUKNotificationCenter {
public:
    using Callback = std::function<void(const VUKNotification &)>;

    static VUKNotificationCenter &defaultCenter();

    VUKNotificationCenter() = default;
    VUKNotificationCenter(const VUKNotificationCenter &) = delete;
    VUKNotificationCenter &operator=(const VUKNotificationCenter &) = delete;

    // `observer` identifies the registration for removal; it is never called.
    void addObserver(const void *observer, const QString &name, const void *object, Callback callback);

    // Removes every registration of `observer`.
    void removeObserver(const void *observer);
    // Removes the registrations of `observer` for `name` (null: any) and `object` (null: any).
    void removeObserver(const void *observer, const QString &name, const void *object);

    void postNotification(const VUKNotification &notification);
    void postNotificationName(const QString &name, const void *object, const QVariantMap &userInfo = {});

private:
    struct Registration {
        const void *observer = nullptr;
        QString name;
        const void *object = nullptr;
        Callback callback;
        std::atomic<bool> removed{false};
    };

    void removeMatching(const std::function<bool(const Registration &)> &match);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Registration>> m_registrations;
};

// Removes an observer's registrations when it goes out of scope: a member of the
// observing object keeps a late post from reaching a destroyed object.
class VUKObserverToken {
public:
    VUKObserverToken() = default;
    VUKObserverToken(const QString &name, const void *object, VUKNotificationCenter::Callback callback,
        VUKNotificationCenter &center = VUKNotificationCenter::defaultCenter());
    ~VUKObserverToken();
    VUKObserverToken(const VUKObserverToken &) = delete;
    VUKObserverToken &operator=(const VUKObserverToken &) = delete;
    VUKObserverToken(VUKObserverToken &&other) noexcept;
    VUKObserverToken &operator=(VUKObserverToken &&other) noexcept;

    void reset();

private:
    VUKNotificationCenter *m_center = nullptr;
    std::unique_ptr<char> m_key; // a unique address naming the registration
};
