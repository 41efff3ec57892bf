/*
 * Passes prepared saves through the one slot m_next to a worker thread: add() fills it when the
 * committer is idle, and run() empties it, commits with m_mutex released and books the outcome in
 * m_committed or m_failure. m_mutex guards these fields and both flags. Callers and worker share
 * the condition variable m_changed, so a change goes out with notify_all() and a woken waiter
 * tests its own condition again.
 */
#include "VUKSaveCommitter.h"

#include <new>
#include <system_error>
#include <utility>

VUKSaveCommitter::~VUKSaveCommitter()
{
    wait();
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void VUKSaveCommitter::add(std::unique_ptr<VUKSafeSave::Pending> save)
{
    if (!save)
        return;
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread(&VUKSaveCommitter::run, this);
        } catch (const std::system_error &) {
            // No thread to be had: the save is committed here and now.
            VUKError error;
            const bool committed = save->commit(&error);
            const std::lock_guard lock(m_mutex);
            m_committed += committed ? 1 : 0;
            if (!committed && !m_failure)
                m_failure = error;
            return;
        }
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return isIdle(); });
    m_next = std::move(save);
    m_changed.notify_all();
}

int VUKSaveCommitter::wait(VUKError *failure)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return isIdle(); });
    VUKSetError(failure, std::exchange(m_failure, VUKError()));
    return std::exchange(m_committed, 0);
}

VUKError VUKSaveCommitter::failure()
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

void VUKSaveCommitter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_next; });
        // m_next decides here, not m_stopping, so a save still in the slot is committed before the
        // thread ends.
        if (!m_next)
            return; // stopping, and nothing is left
        std::unique_ptr<VUKSafeSave::Pending> save = std::move(m_next);
        // Set under the same lock that empties the slot, so isIdle() stays false until the save
        // has ended.
        m_committing = true;
        lock.unlock();
        bool committed = false;
        VUKError error;
        try {
            committed = save->commit(&error);
        } catch (const std::bad_alloc &) {
            // Not committed: the temporary file goes with the save.
        }
        // Done before m_committing is cleared, so whoever wait() releases finds this save's claims
        // given up.
        save.reset(); // the file is no longer being saved
        lock.lock();
        m_committing = false;
        if (committed)
            ++m_committed;
        else if (!m_failure)
            m_failure = error;
        m_changed.notify_all();
    }
}
