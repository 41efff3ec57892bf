/*
 * A delay that never runs by itself: start logs the milliseconds and keeps the call until fire
 * runs it or cancel drops it.
 */
#pragma once

#include "VUKEnterDataTips.h"

#include <QList>

#include <functional>
#include <utility>

// A delay the test fires by hand.
class VUKManualDelay : public VUKEnterDataTips::Delay {
public:
    void start(int milliseconds, std::function<void()> call) override
    {
        started.append(milliseconds);
        pending = std::move(call);
    }
    void cancel() override { pending = nullptr; }
    void fire()
    {
        // Emptied before the call runs, so a call that starts the delay again keeps its new
        // pending one.
        if (auto call = std::exchange(pending, nullptr))
            call();
    }

    QList<int> started;
    std::function<void()> pending;
};
