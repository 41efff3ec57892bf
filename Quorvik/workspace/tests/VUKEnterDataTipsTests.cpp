/*
 * Plays scripted event sequences to VUKEnterDataTips and compares the load, show and hide
 * callbacks they cause, in order. A delay fired by hand replaces real waiting, so a sequence
 * decides exactly when the pending display comes due. Each case builds its own tips and delay, so
 * no state passes from one sequence to the next.
 */
#include "VUKEnterDataTips.h"
#include "VUKManualDelay.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(EnterDataTipsTest, EventSequencesShowAndHideTheTipsAsTheModeAndItsSheetsGo)
{
    const struct {
        // Printed when the case fails, so it words the broken behaviour, not the expected one.
        const char *fault;
        QStringList events;
        QStringList calls;
    } cases[] = {
        {"the tips show before their delay", {"shown"}, {}},
        {"the tips are not loaded before they first show", {"shown", "fire"}, {"load", "show"}},
        {"the tips are loaded twice", {"shown", "fire", "shown", "fire"}, {"load", "show", "show"}},
        {"leaving the mode does not cancel the pending display", {"shown", "hidden", "fire"}, {}},
        {"a sheet does not close the tips, or its end does not bring them back", {"shown", "fire", "sheet", "sheetEnd"},
            {"load", "show", "hide", "show"}},
        {"the delayed display shows over a sheet", {"shown", "sheet", "fire"}, {"load"}},
        {"a reset does not show the tips", {"shown", "fire", "reset"}, {"load", "show", "show"}},
        {"a hidden mode shows tips on a reset", {"shown", "fire", "hidden", "reset", "sheetEnd"},
            {"load", "show", "hide"}},
    };
    for (const auto &c : cases) {
        QStringList calls;
        auto delay = std::make_unique<VUKManualDelay>();
        // Ownership of the delay moves into `tips` below, so the plain pointer is taken first; the
        // test needs it to fire the delay and to read `started`.
        VUKManualDelay *timer = delay.get();
        VUKEnterDataTips tips(
            {[&] { calls.append(QStringLiteral("load")); }, [&] { calls.append(QStringLiteral("show")); },
                [&] { calls.append(QStringLiteral("hide")); }},
            std::move(delay));
        for (const QString &event : c.events) {
            if (event == QLatin1String("shown"))
                tips.documentShown();
            else if (event == QLatin1String("fire"))
                timer->fire();
            else if (event == QLatin1String("hidden"))
                tips.modeHidden();
            else if (event == QLatin1String("sheet"))
                tips.windowWillBeginSheet();
            else if (event == QLatin1String("sheetEnd"))
                tips.windowDidEndSheet();
            else if (event == QLatin1String("reset"))
                tips.tooltipDidReset();
        }
        // Joining keeps order and repeats, so a second `load` or an extra `show` fails the case.
        EXPECT_EQ(calls.join(u' ').toStdString(), c.calls.join(u' ').toStdString()) << c.fault;
        // Checks the length of each delay started; a case that started none passes here.
        for (int ms : timer->started)
            EXPECT_EQ(ms, 1000) << c.fault;
    }
}
