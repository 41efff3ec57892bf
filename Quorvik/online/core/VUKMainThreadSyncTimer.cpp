#include "VUKMainThreadSyncTimer.h"

VUKMainThreadSyncTimer::VUKMainThreadSyncTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The shot may start the timer again: take it out first.
        std::function<void()> shot = std::exchange(m_shot, nullptr);
        if (shot)
            shot();
    });
}

void VUKMainThreadSyncTimer::start(int seconds, std::function<void()> shot)
{
    m_shot = std::move(shot);
    m_timer.start(std::chrono::seconds(seconds));
}

void VUKMainThreadSyncTimer::cancel()
{
    m_timer.stop();
    m_shot = nullptr;
}
