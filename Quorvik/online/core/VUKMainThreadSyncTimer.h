#pragma once

#include "VUKSyncTimer.h"

#include <QTimer>

// VUKSyncTimer over a QTimer of the main thread (made and used there).
class VUKMainThreadSyncTimer : public VUKSyncTimer {
public:
    VUKMainThreadSyncTimer();
    void start(int seconds, std::function<void()> shot) override;
    void cancel() override;

private:
    QTimer m_timer;
    std::function<void()> m_shot;
};
