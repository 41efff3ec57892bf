#pragma once

#include <QThreadPool>

#include <memory>
#include <mutex>
#include <vector>

class VUKWServiceOperation;

// The private queue on which the keying facade runs its JSON operations:
// each added operation starts on a thread of the queue's own pool (as many
// at once as the machine has cores), and the queue keeps it until it is
// finished. Starting is short (no network: the operation's task carries the
// request), so the threads are never held long.
class VUKWServiceOperationQueue {
public:
    VUKWServiceOperationQueue();
    // Waits for the operations being started, after cancelling the rest.
    ~VUKWServiceOperationQueue();
    VUKWServiceOperationQueue(const VUKWServiceOperationQueue &) = delete;
    VUKWServiceOperationQueue &operator=(const VUKWServiceOperationQueue &) = delete;

    // Runs `operation`; on an invalidated queue it is cancelled at once, on
    // the calling thread.
    void addOperation(std::shared_ptr<VUKWServiceOperation> operation);
    // Cancels every operation of the queue that has not finished, on the
    // calling thread (those without a task complete here).
    void cancelAllOperations();
    // Cancels every operation, and every one added later.
    void invalidate();
    // The operations that have not finished, in the order they were added.
    std::vector<std::shared_ptr<VUKWServiceOperation>> operations() const;
    // No operation left unfinished and no thread of the queue at work.
    bool isIdle() const;

private:
    void forgetFinishedOperations();

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<VUKWServiceOperation>> m_operations;
    bool m_invalidated = false;
    QThreadPool m_pool;
};
