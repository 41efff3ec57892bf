#pragma once

#include "VUKApplicationHost.h"
#include "VUKOnlineWorkflow.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class VUKApplicationCore;
class VUKApplicationPreferencesController;
class VUKModeFactory;
class VUKOnlineSession;
class VUKReviewFeedbackSource;
class VUKUserDefaults;
class VUKWindowController;

// Drives the program from start to quit (the decisions are
// VUKApplicationCore's): makes the main window and its menus, shows errors
// and questions, keeps the unread-feedback count in the title and on the
// launcher, and ends the program through one quit path that asks the main
// window, saves the open set and then cleans up.
//
// The online service, the feedback store and the modes come from outside;
// what this build lacks is answered by implementations that show the mode as
// not available and nobody as signed in.
class VUKApplicationController : public QObject, public VUKApplicationHost {
    Q_OBJECT

public:
    struct Services {
        VUKOnlineSession *online = nullptr; // null: the unavailable online service
        VUKReviewFeedbackSource *feedback = nullptr; // null: no feedback store
        VUKModeFactory *modes = nullptr; // null: this build's modes (VUKApplicationModes)
    };

    explicit VUKApplicationController(QObject *parent = nullptr);
    VUKApplicationController(const Services &services, VUKUserDefaults &defaults, QObject *parent = nullptr);
    ~VUKApplicationController() override;

    // Start-up (see VUKApplicationCore).
    void applicationDidFinishLaunching();

    // The quit path of the menu, the window manager and a failed sign-in:
    // asks the main window; a confirmed quit saves and ends the event loop.
    void quit();
    // Ctrl+C or SIGTERM: no question; the open set is saved, then the program
    // ends. During the sign-in (no main window yet) it ends at once.
    void quitWithoutAsking();

    VUKApplicationCore &core() { return *m_core; }
    // The main window; null before start-up.
    VUKWindowController *windowController() const { return m_window.get(); }
    VUKApplicationPreferencesController *appPreferences();
    // A menu action by its name ("showPreferences:", "logout:", "closeImageSet:" …); null for none.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    // Enables each menu item by its rule (none while a modal window runs).
    void validateMenuItems();

    // VUKApplicationHost
    void loadWindow() override;
    void showWindow() override;
    void hideWindow() override;
    void showError(const VUKError &error) override;
    void beginConfirmationSheet(const QString &title, const QString &message, std::function<void(int)> answer) override;
    void setBadgeCount(int count) override;
    void terminate() override;

private:
    QAction *addAction(QMenu *menu, const QString &name, const QString &titleKey, std::function<void()> perform,
        const QKeySequence &shortcut = {});
    bool validateAction(const QString &name) const;
    void buildMenus();
    void launchLink(const char *linkName);
    void viewProductAcknowledgements();
    void showShortcutKeys();

    std::unique_ptr<VUKOnlineSession> m_ownOnline;
    std::unique_ptr<VUKModeFactory> m_ownModes;
    VUKUserDefaults &m_defaults;
    Services m_services;
    std::unique_ptr<VUKWindowController> m_window;
    std::unique_ptr<VUKApplicationCore> m_core;
    std::unique_ptr<VUKApplicationPreferencesController> m_preferences;
    QHash<QString, QAction *> m_actions;
    bool m_terminated = false;
    // Tells the main window that the survey after a rejected review ended.
    std::unique_ptr<VUKSubmissionSurveyDelegate> m_surveyEnd;
};
