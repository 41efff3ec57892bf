#pragma once

#include "VUKApplicationModes.h"
#include "VUKFakeWebView.h"
#include "VUKMainWindowControlling.h"
#include "VUKWindowController.h"

#include <memory>

// The program's modes in the main window, registered as the window the modes
// reach, with fake web views; the online session and the preferences are
// lent and must outlive it. Used like a pointer to the window.
class VUKProgramWindow {
public:
    VUKProgramWindow(VUKOnlineSession &session, VUKUserDefaults &defaults)
    {
        VUKApplicationModes::Environment environment;
        environment.online = &session;
        environment.defaults = &defaults;
        environment.makeWebView = [] { return std::make_unique<VUKFakeWebView>(); };
        m_modes = std::make_unique<VUKApplicationModes>(std::move(environment));
        m_window = std::make_unique<VUKWindowController>(*m_modes, &session, defaults);
        VUKMainWindowControlling::setShared(&m_window->core());
        m_window->loadWindow();
    }
    ~VUKProgramWindow()
    {
        VUKMainWindowControlling::setShared(nullptr);
        m_window.reset();
    }
    VUKProgramWindow(const VUKProgramWindow &) = delete;
    VUKProgramWindow &operator=(const VUKProgramWindow &) = delete;

    VUKWindowController *operator->() const { return m_window.get(); }
    VUKWindowController &operator*() const { return *m_window; }

private:
    std::unique_ptr<VUKApplicationModes> m_modes;
    std::unique_ptr<VUKWindowController> m_window;
};
