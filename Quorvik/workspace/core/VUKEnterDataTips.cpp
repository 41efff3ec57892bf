/*
 * Turns the mode's events into calls of the load, show and hide functions it was given.
 * documentShown() lets display() act and starts the delay; the end of a sheet or a tooltip reset
 * calls display() at once, without waiting for the delay. modeHidden() bars display() again, so a
 * late event shows nothing.
 */
#include "VUKEnterDataTips.h"

#include <QTimer>

namespace {

class TimerDelay : public VUKEnterDataTips::Delay {
public:
    TimerDelay() { m_timer.setSingleShot(true); }
    void start(int milliseconds, std::function<void()> call) override
    {
        // Drops the connection of an earlier start(); otherwise one timeout would run the old
        // calls as well.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, [call = std::move(call)] { call(); });
        m_timer.start(milliseconds);
    }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<VUKEnterDataTips::Delay> VUKEnterDataTips::timerDelay()
{
    return std::make_unique<TimerDelay>();
}

VUKEnterDataTips::VUKEnterDataTips(Actions actions, std::unique_ptr<Delay> delay)
    : m_actions(std::move(actions)), m_delay(std::move(delay))
{
}

VUKEnterDataTips::~VUKEnterDataTips()
{
    // The pending call holds a bare this.
    m_delay->cancel();
}

void VUKEnterDataTips::documentShown()
{
    m_active = true;
    m_delay->start(DisplayDelay, [this] { display(); });
}

void VUKEnterDataTips::modeHidden()
{
    m_active = false;
    m_delay->cancel();
    if (m_loaded)
        m_actions.hide();
}

void VUKEnterDataTips::windowWillBeginSheet()
{
    m_sheetUp = true;
    if (m_loaded)
        m_actions.hide();
}

void VUKEnterDataTips::windowDidEndSheet()
{
    m_sheetUp = false;
    display();
}

void VUKEnterDataTips::tooltipDidReset()
{
    display();
}

void VUKEnterDataTips::display()
{
    // A hidden mode shows no tips, whatever happens on its window.
    if (!m_active)
        return;
    if (!m_loaded) {
        m_loaded = true;
        m_actions.load();
    }
    if (!m_sheetUp)
        m_actions.show();
}
