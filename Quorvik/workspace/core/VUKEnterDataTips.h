#pragma once

#include <functional>
#include <memory>

// When the enter-data mode's three getting-started tips show: a second after
// a document is shown (the pending display is cancelled when the mode is
// left), again when the tips are turned back on and when a sheet on the
// mode's window ends; they close while a sheet is up and when the mode is
// left; while the mode is hidden nothing shows them. They are loaded once,
// on their first display. Whether a tip really
// shows is the tip's own rule (dismissed tips stay closed).
class VUKEnterDataTips {
public:
    // A call after a delay, started anew by each start() and stopped by
    // cancel(); the program's runs on a single-shot timer, tests fire it.
    class Delay {
    public:
        virtual ~Delay() = default;
        virtual void start(int milliseconds, std::function<void()> call) = 0;
        virtual void cancel() = 0;
    };
    static std::unique_ptr<Delay> timerDelay();

    struct Actions {
        std::function<void()> load; // make the tips, once
        std::function<void()> show;
        std::function<void()> hide;
    };

    static constexpr int DisplayDelay = 1000; // milliseconds

    VUKEnterDataTips(Actions actions, std::unique_ptr<Delay> delay = timerDelay());
    ~VUKEnterDataTips();

    void documentShown(); // the display a second later
    void modeHidden(); // cancels it and closes the tips
    void windowWillBeginSheet();
    void windowDidEndSheet();
    void tooltipDidReset();

    bool isLoaded() const { return m_loaded; }
    bool isSheetUp() const { return m_sheetUp; }

private:
    void display();

    Actions m_actions;
    std::unique_ptr<Delay> m_delay;
    bool m_loaded = false;
    bool m_sheetUp = false;
    bool m_active = false; // between documentShown() and modeHidden()
};
