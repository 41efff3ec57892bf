#pragma once

#include "VUKApplicationModes.h"
#include "VUKFakeWebView.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKOpenSet.h"
#include "VUKRecordingURLOpener.h"
#include "VUKWindowController.h"

#include <memory>

// The program's modes in the main window over an open set of its own, with
// fake web views, a recording browser and without the keying services (the online session stands
// in for the online service); the session, the preferences and the prompts
// (none: message boxes) are lent and must outlive it. Used like a pointer to
// the window.
class VUKProgramWindow {
public:
    VUKProgramWindow(VUKOnlineSession &session, VUKUserDefaults &defaults, VUKPrompts *prompts = nullptr)
    {
        VUKPrompts &asked = prompts ? *prompts : m_boxes;
        m_modes = std::make_unique<VUKApplicationModes>(environment(m_openSet, session, defaults, m_opener, &asked));
        m_window = std::make_unique<VUKWindowController>(
            *m_modes, m_openSet.session(), [this](VUKError *error) { return m_openSet.save(error); }, &session, asked,
            defaults);
        m_window->loadWindow();
    }
    VUKProgramWindow(const VUKProgramWindow &) = delete;
    VUKProgramWindow &operator=(const VUKProgramWindow &) = delete;

    // What the modes are made with: `openSet`'s objects, fake web views, `opener` as the browser.
    static VUKApplicationModes::Environment environment(VUKOpenSet &openSet, VUKOnlineSession &session,
        VUKUserDefaults &defaults, VUKExternalURLOpener &opener, VUKPrompts *prompts = nullptr)
    {
        VUKApplicationModes::Environment environment;
        environment.session = openSet.session();
        environment.online = &session;
        environment.defaults = &defaults;
        environment.makeWebView = [] { return std::make_unique<VUKFakeWebView>(); };
        environment.urlOpener = &opener;
        environment.prompts = prompts;
        return environment;
    }

    VUKWindowController *operator->() const { return m_window.get(); }
    VUKWindowController &operator*() const { return *m_window; }

private:
    VUKRecordingURLOpener m_opener;
    VUKMessageBoxPrompter m_boxes; // the prompts unless the test gives its own
    VUKOpenSet m_openSet;
    std::unique_ptr<VUKApplicationModes> m_modes;
    std::unique_ptr<VUKWindowController> m_window;
};
