/*
 * Starts operations on a thread pool and keeps a list of them so that they can be cancelled
 * together. One mutex guards the list and the invalidated flag. The operations' start and cancel
 * are called outside it, because a completion may run inside them and call back into the queue.
 */
#include "VUKWServiceOperationQueue.h"

#include "VUKWServiceOperation.h"

#include <algorithm>

VUKWServiceOperationQueue::VUKWServiceOperationQueue() = default;

VUKWServiceOperationQueue::~VUKWServiceOperationQueue()
{
    // Cancelling first keeps the wait short: an operation still waiting for a thread then does
    // nothing when started.
    cancelAllOperations();
    m_pool.waitForDone();
}

void VUKWServiceOperationQueue::addOperation(std::shared_ptr<VUKWServiceOperation> operation)
{
    bool invalidated = false;
    {
        std::lock_guard lock(m_mutex);
        forgetFinishedOperations();
        invalidated = m_invalidated;
        if (!invalidated)
            m_operations.push_back(operation);
    }
    // One that comes as the queue is invalidated is cancelled as it would
    // have been a moment earlier.
    if (invalidated)
        operation->cancel();
    else
        m_pool.start([operation = std::move(operation)] { operation->start(); });
}

void VUKWServiceOperationQueue::cancelAllOperations()
{
    // The loop walks a copy, so the lock is already released when completions run.
    for (const std::shared_ptr<VUKWServiceOperation> &operation : operations())
        operation->cancel();
}

void VUKWServiceOperationQueue::invalidate()
{
    {
        std::lock_guard lock(m_mutex);
        // Set before cancelling, so a concurrent add is either already listed and cancelled below,
        // or sees the flag.
        m_invalidated = true;
    }
    cancelAllOperations();
}

std::vector<std::shared_ptr<VUKWServiceOperation>> VUKWServiceOperationQueue::operations() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<VUKWServiceOperation>> unfinished;
    std::copy_if(m_operations.begin(), m_operations.end(), std::back_inserter(unfinished),
        [](const std::shared_ptr<VUKWServiceOperation> &operation) { return !operation->isFinished(); });
    return unfinished;
}

bool VUKWServiceOperationQueue::isIdle() const
{
    return operations().empty() && m_pool.activeThreadCount() == 0;
}

void VUKWServiceOperationQueue::forgetFinishedOperations()
{
    std::erase_if(
        m_operations, [](const std::shared_ptr<VUKWServiceOperation> &operation) { return operation->isFinished(); });
}
