#include "VUKAsyncWork.h"

#include "VUKMainThread.h"

VUKAsyncWork::VUKAsyncWork() : m_shared(std::make_shared<Shared>())
{
}

VUKAsyncWork::~VUKAsyncWork()
{
    cancelFinish();
}

void VUKAsyncWork::start(Work work, Finish finish)
{
    const std::uint64_t round = ++m_shared->round;
    m_shared->pendingFinish = round;
    std::shared_ptr<Shared> shared = m_shared;
    VUKMainThread::performInBackground([shared, round, work = std::move(work), finish = std::move(finish)]() mutable {
        if (work && !work()) {
            // Paused: this round's finishing step is off (a newer round is left alone).
            std::uint64_t expected = round;
            shared->pendingFinish.compare_exchange_strong(expected, 0);
            return;
        }
        if (shared->pendingFinish != round)
            return;
        VUKMainThread::async([shared, round, finish = std::move(finish)] {
            // Exactly one finishing step gets through, and none after a cancel
            // or once a newer round has begun.
            std::uint64_t expected = round;
            if (!shared->pendingFinish.compare_exchange_strong(expected, 0))
                return;
            if (finish)
                finish();
        });
    });
}

void VUKAsyncWork::cancelFinish()
{
    m_shared->pendingFinish = 0;
}

bool VUKAsyncWork::isFinishPending() const
{
    return m_shared->pendingFinish != 0;
}

void VUKAsyncWork::detach(std::function<void()> work)
{
    VUKMainThread::performInBackground(std::move(work));
}

void VUKAsyncWork::onMainThreadAndWait(std::function<void()> step)
{
    VUKMainThread::perform(std::move(step), true);
}
