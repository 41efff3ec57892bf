#pragma once

#include <QString>

#include <memory>
#include <mutex>

// A process-wide lock on one file path, held for the object's life: threads
// that lock the same path (spelled the same way) take turns; other paths go
// on. For files that several threads read, change and write back, or that
// they make and remove under one fixed name.
class VUKPathLock {
public:
    explicit VUKPathLock(const QString &path);

    VUKPathLock(const VUKPathLock &) = delete;
    VUKPathLock &operator=(const VUKPathLock &) = delete;

private:
    std::shared_ptr<std::mutex> m_mutex;
    std::unique_lock<std::mutex> m_lock;
};
