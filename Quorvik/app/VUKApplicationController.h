#pragma once

#include "VUKApplicationHost.h"
#include "VUKModeController.h"
#include "VUKOnlineWorkflow.h"
#include "VUKWindowControllerCore.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QUrl;
class VUKApplicationCore;
class VUKApplicationPreferencesController;
class VUKColumnsInfo;
class VUKExternalURLOpener;
class VUKModeFactory;
class VUKOnlineSession;
class VUKProjectInstructionsDialog;
class VUKPrompts;
class VUKReviewFeedbackSource;
class VUKUserDefaults;
class VUKWebView;
class VUKWindowController;

// Drives the program from start to quit (the decisions are
// VUKApplicationCore's): makes the main window and its menus, shows errors
// and questions, keeps the unread-feedback count in the title and on the
// launcher, and ends the program through one quit path that asks the main
// window, saves the open set and then cleans up.
//
// Everything it works with comes in Services: the program (VUKProgram) gives
// its real parts, tests their own.
class VUKApplicationController : public QObject, public VUKApplicationHost {
    Q_OBJECT

public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;
    // Opens a document of the program's own (a local file) with the desktop's handler.
    using DocumentOpener = std::function<bool(const QUrl &document)>;

    // Each part is lent and outlives the controller.
    struct Services {
        VUKModeFactory *modes = nullptr; // the window's modes; required
        VUKModeSession session; // the open set's objects; required
        // Writes the open set when a keying mode is left or the window closes.
        VUKWindowControllerCore::OpenSetSaver saveOpenSet;
        // The program's prompts: every question and notice of the window and
        // the menus (a failed save, what to do at quit, a document that could
        // not be opened); required.
        VUKPrompts *prompts = nullptr;
        VUKOnlineSession *online = nullptr; // sign-in, help links, role; required
        VUKReviewFeedbackSource *feedback = nullptr; // none: no unread count
        // The survey after a rejected review; none: the set goes without one.
        VUKOnlineWorkflow *survey = nullptr;
        // The record grids' column layouts: written at quit, cleared from the
        // preferences window; none: nothing to write or clear.
        VUKColumnsInfo *columnsInfo = nullptr;
        // The project's information page and the instructions' links; required.
        VUKExternalURLOpener *urlOpener = nullptr;
        // The project instructions' web view; none: Qt WebEngine.
        WebViewFactory makeWebView;
        // Opens the acknowledgements page (the program's: the desktop's handler); required.
        DocumentOpener openDocument;
    };

    VUKApplicationController(const Services &services, VUKUserDefaults &defaults, QObject *parent = nullptr);
    ~VUKApplicationController() override;

    // Start-up (see VUKApplicationCore).
    void applicationDidFinishLaunching();

    // Help › Acknowledgements: the bundle's "Acknowledgements.html" opened
    // with the desktop's handler; a beep when it is missing, and a notice
    // naming its path when it cannot be opened.
    void viewProductAcknowledgements();
    // The open project's information page in the desktop's browser; a beep
    // when there is none or it cannot be opened (the program's browser tells
    // the user which address it could not open).
    void viewMoreAboutThisProject();
    // The open project's instructions, always shown (as a sheet on the main window).
    void showProjectInstructions();
    // Null until first shown.
    VUKProjectInstructionsDialog *projectInstructionsDialog() const { return m_instructions.get(); }

    // The quit path of the menu, the window manager and a failed sign-in:
    // asks the main window; a confirmed quit saves and ends the event loop.
    void quit();
    // Ctrl+C or SIGTERM: no question; the open set is saved, then the program
    // ends. During the sign-in (no main window yet) it ends at once.
    void quitWithoutAsking();

    // Another start of the program asked for it: the window the user is to
    // answer first (a modal one, such as the sign-in), else the main window
    // once shown, comes to the front, restored when minimized. False when no
    // window is shown.
    bool bringToFront();

    VUKApplicationCore &core() { return *m_core; }
    // The main window; null before start-up.
    VUKWindowController *windowController() const { return m_window.get(); }
    VUKApplicationPreferencesController *appPreferences();
    // A menu action by its name ("showPreferences:", "logout:", "closeImageSet:" …); null for none.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    // The cell and record commands of the menus, offered by the record grids.
    QMenu *contextMenu() const { return m_contextMenu; }
    // Enables each menu item by its rule (none while a modal window runs).
    void validateMenuItems();
    // Enables every item, so that each key reaches its action while no menu
    // is open (the action checks its rule when it runs).
    void enableShortcuts();
    // Help › Keyboard Shortcuts: every key of the menus, the record grids and
    // the modes' own views, one line each ("keys<Tab>what they do"), under
    // the menu's title.
    QString shortcutKeysText() const;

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
    void showShortcutKeys();

    VUKUserDefaults &m_defaults;
    Services m_services;
    std::unique_ptr<VUKWindowController> m_window;
    std::unique_ptr<VUKApplicationCore> m_core;
    std::unique_ptr<VUKApplicationPreferencesController> m_preferences;
    std::unique_ptr<VUKProjectInstructionsDialog> m_instructions;
    QHash<QString, QAction *> m_actions;
    // The record grids' context menu, a child of the main window.
    QMenu *m_contextMenu = nullptr;
    bool m_terminated = false;
    // Tells the main window that the survey after a rejected review ended.
    std::unique_ptr<VUKSubmissionSurveyDelegate> m_surveyEnd;
};
