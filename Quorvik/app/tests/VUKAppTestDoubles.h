#pragma once

// Test implementations of the seams the application's decisions use: modes
// that record what the window asks of them (and the open set's saver, into
// the same log), a window host that keeps its tabs
// by the tab view's own rules (VUKTabViewState) and answers its questions as
// told, an online session whose sign-in answers as told, one nobody can sign
// in to, and an application host that records what it is asked.

#include "VUKApplicationError.h"
#include "VUKApplicationHost.h"
#include "VUKError.h"
#include "VUKMainWindowHost.h"
#include "VUKModeCommands.h"
#include "VUKModeController.h"
#include "VUKModeFactory.h"
#include "VUKOnlineServiceDelegate.h"
#include "VUKOnlineSession.h"
#include "VUKOpenSet.h"
#include "VUKReviewFeedbackSource.h"
#include "VUKTabViewState.h"
#include "VUKWindowControllerCore.h"

#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// Every call a mode receives, in order, in one shared log ("ImageSet:display").
// The "EnterData" mode serves the menu commands named in `enabledCommands`'s
// keys, each enabled as its value says; their runs are logged too.
class RecordingMode : public VUKImageSetMode, public VUKNavigation, public VUKModeCommands {
public:
    RecordingMode(QString name, QStringList &log, bool navigates = false)
        : m_name(std::move(name)), m_log(log), m_navigates(navigates)
    {
    }

    void displayContent() override { m_log.append(m_name + QStringLiteral(":display")); }
    void hideContent() override { m_log.append(m_name + QStringLiteral(":hide")); }
    QObject *viewController() override { return &m_viewController; }
    VUKNavigation *navigation() override { return m_navigates ? this : nullptr; }
    void reloadData() override { m_log.append(m_name + QStringLiteral(":reload")); }

    bool canNavigateForward() override
    {
        m_log.append(m_name + QStringLiteral(":canForward"));
        return allowForward;
    }
    bool canNavigateBackvard() override
    {
        m_log.append(m_name + QStringLiteral(":canBackward"));
        return allowBackward;
    }

    bool handlesMenuCommand(const QString &action) const override { return enabledCommands.contains(action); }
    bool isMenuItemEnabled(const QString &action) const override { return enabledCommands.value(action); }
    QString menuItemTitleKey(const QString &action) const override { return commandTitleKeys.value(action); }
    void perform(const QString &action) override { m_log.append(m_name + QStringLiteral(":perform ") + action); }
    void setContextMenu(ContextMenu popUp) override { contextMenu = std::move(popUp); }

    bool allowForward = true;
    bool allowBackward = true;
    QHash<QString, bool> enabledCommands;
    QHash<QString, QString> commandTitleKeys;
    ContextMenu contextMenu; // the window's, once the mode is selected

private:
    QString m_name;
    QStringList &m_log;
    bool m_navigates;
    QObject m_viewController;
};

// The modes, recorded; each is given the window that made it. The open set's
// objects are made here too (as the program makes them once), and saving
// them is logged as "OpenSet:save".
class RecordingModeFactory : public VUKModeFactory {
public:
    std::unique_ptr<VUKImageSetMode> makeImageSetMode(VUKMainWindowControlling &window) override
    {
        return make(QStringLiteral("ImageSet"), false, window);
    }
    std::unique_ptr<VUKModeController> makeEnterDataMode(VUKMainWindowControlling &window) override
    {
        return make(QStringLiteral("EnterData"), true, window);
    }
    std::unique_ptr<VUKModeController> makeArbitrateMode(VUKMainWindowControlling &window) override
    {
        return make(QStringLiteral("Arbitrate"), true, window);
    }
    std::unique_ptr<VUKModeController> makeSetFormTypeMode(VUKMainWindowControlling &window) override
    {
        return make(QStringLiteral("SetFormTypes"), false, window);
    }

    VUKModeSession session() const { return openSet.session(); }
    // Logs each save; the saves that `saveFailures` still counts fail with
    // `saveError`.
    VUKWindowControllerCore::OpenSetSaver saver()
    {
        return [this](VUKError *error) {
            log.append(QStringLiteral("OpenSet:save"));
            if (saveFailures == 0)
                return true;
            --saveFailures;
            if (error)
                *error = saveError;
            return false;
        };
    }
    int saveFailures = 0;
    VUKError saveError;

    VUKOpenSet openSet;
    QStringList log;
    QHash<QString, RecordingMode *> made;
    // The window each mode was made with.
    QHash<QString, VUKMainWindowControlling *> windows;

private:
    std::unique_ptr<RecordingMode> make(const QString &name, bool navigates, VUKMainWindowControlling &window)
    {
        log.append(name + QStringLiteral(":made"));
        auto mode = std::make_unique<RecordingMode>(name, log, navigates);
        made.insert(name, mode.get());
        windows.insert(name, &window);
        return mode;
    }
};

// The window: tabs kept by VUKTabViewState, the tab view's own rules, whose
// selection calls go to the controller as the real window forwards them.
class TestWindowHost : public VUKMainWindowHost, private VUKTabViewState::Host {
public:
    explicit TestWindowHost(VUKWindowControllerCore &core) : m_core(core)
    {
        // As the tab view starts: with its placeholder tab.
        m_tabs.addTabWithName(QString(), VUKTabViewState::placeholderIdentifier(), nullptr);
        m_core.setHost(this);
    }

    void addTab(const QString &identifier, const QString &title, VUKModeController *mode) override
    {
        m_tabs.addTabWithName(title, identifier, mode ? mode->viewController() : nullptr);
    }
    void removeTab(const QString &identifier) override { m_tabs.removeTabWithIdentifier(identifier); }
    void selectTab(const QString &identifier) override { m_tabs.selectTabWithIdentifier(identifier); }
    void setTabEnabled(const QString &identifier, bool enabled) override
    {
        if (enabled)
            m_tabs.enableTabWithIdentifier(identifier);
        else
            m_tabs.disableTabWithIdentifier(identifier);
    }
    bool isTabEnabled(const QString &identifier) const override
    {
        const std::int64_t index = m_tabs.tabItemIndexWithIdentifier(identifier);
        return index >= 0 && m_tabs.items().at(index).isEnabled();
    }
    QString selectedTabIdentifier() const override { return m_tabs.selectedItemIdentifier().toString(); }
    void setWindowTitle(const QString &title) override { windowTitle = title; }
    void setWelcomeText(const QString &text) override { welcomeText = text; }
    void focusModeView(VUKModeController *) override { ++focusCount; }
    bool isWindowVisible() const override { return visible; }
    QWidget *window() const override { return nullptr; }
    void beginConfirmationSheet(const QString &title, const QString &, std::function<void(int)> answer) override
    {
        sheets.append(title);
        pendingAnswer = std::move(answer);
    }
    void beginNoticeSheet(const QString &title, const QString &) override { sheets.append(title); }
    bool runQuitQuestion(const QString &title, const QString &) override
    {
        sheets.append(title);
        return quitAnswer;
    }

    const VUKTabViewState &tabs() const { return m_tabs; }

    // The user answers the sheet that is up.
    void answerSheet(int code)
    {
        auto answer = std::move(pendingAnswer);
        pendingAnswer = nullptr;
        if (answer)
            answer(code);
    }

    QString windowTitle;
    QString welcomeText;
    QStringList sheets;
    std::function<void(int)> pendingAnswer;
    int focusCount = 0;
    bool visible = true;
    bool quitAnswer = false;

private:
    double nameWidth(const QString &name) const override { return 7.0 * name.size(); }
    void willSelectTabWithIdentifier(const QVariant &identifier) override
    {
        const QVariant old = m_tabs.selectedItemIdentifier();
        m_core.tabViewWillSelectTabWithIdentifier(identifier.toString(), old.isValid() ? old.toString() : QString());
    }
    void didSelectTabWithIdentifier(const QVariant &identifier) override
    {
        m_core.tabViewDidSelectTabWithIdentifier(identifier.toString());
    }

    VUKWindowControllerCore &m_core;
    VUKTabViewState m_tabs{*this};
};

// An online session whose sign-in succeeds or fails as told, recording the calls.
class ScriptedOnlineSession : public VUKOnlineSession {
public:
    explicit ScriptedOnlineSession(QStringList &log) : m_log(log) { }

    bool launchLinkURLWithString(const QString &linkName) override
    {
        m_log.append(QStringLiteral("link:") + linkName);
        return true;
    }
    QString userName() const override { return signedIn ? QStringLiteral("ada") : QString(); }
    bool isSignInAvailable() const override { return true; }
    bool loginUserWithError(VUKError *error) override
    {
        m_log.append(QStringLiteral("login"));
        if (loginResults.empty())
            return false;
        const std::optional<VUKError> result = loginResults.front();
        loginResults.pop_front();
        if (result) {
            VUKSetError(error, *result);
            return false;
        }
        signedIn = true;
        if (m_delegate)
            m_delegate->credentialsChanged();
        return true;
    }
    void logoutUser() override
    {
        m_log.append(QStringLiteral("logout"));
        signedIn = false;
    }
    // Signed in offline, the service has named no user id.
    QString userId() const override { return signedIn && !offline ? QStringLiteral("3f2504e0") : QString(); }
    std::int32_t userRoleWithId(const QString &, VUKError *error) override
    {
        if (roleFails) {
            VUKSetError(error, VUKError(QStringLiteral("VUKTestDomain"), 1));
            return 0;
        }
        return role;
    }
    QString wikiURLForProjectName(const QString &projectName, const QString &docName, const QString &langCode) override
    {
        m_log.append(QStringLiteral("wiki:%1|%2|%3").arg(projectName, docName, langCode));
        return wikiURL;
    }
    void setDelegate(VUKOnlineServiceDelegate *delegate) override { m_delegate = delegate; }

    // One entry per sign-in: none succeeds, an error fails with it.
    std::deque<std::optional<VUKError>> loginResults;
    // Read on the preferences' worker thread: set them while no request runs.
    std::int32_t role = 1;
    bool roleFails = false;
    // The project help page's address.
    QString wikiURL;
    bool signedIn = false;
    bool offline = false;

private:
    QStringList &m_log;
    VUKOnlineServiceDelegate *m_delegate = nullptr;
};

// The online service of a controller tested without one: nobody is signed
// in, no help link has an address, the role is "none" and the sign-in says it
// is not available, so the application shows its window signed out.
class UnavailableOnlineSession : public VUKOnlineSession {
public:
    bool launchLinkURLWithString(const QString &) override { return false; }
    QString userName() const override { return {}; }
    bool isSignInAvailable() const override { return false; }
    bool loginUserWithError(VUKError *error) override
    {
        VUKSetError(error, VUKApplicationError::make(VUKApplicationError::LoginNoConnection));
        return false;
    }
    void logoutUser() override { }
    QString userId() const override { return {}; }
    std::int32_t userRoleWithId(const QString &, VUKError *error) override
    {
        VUKSetError(error, VUKError(QStringLiteral("VUKTestDomain"), 2));
        return 0;
    }
    QString wikiURLForProjectName(const QString &, const QString &, const QString &) override { return {}; }
    // Nobody ever signs in here, so the delegate is never told anything.
    void setDelegate(VUKOnlineServiceDelegate *) override { }
};

class ListedFeedback : public VUKReviewFeedbackSource {
public:
    QList<bool> feedbackDetailFlags() const override { return flags; }
    QList<bool> flags;
};

// What the application controller asks of the program, in one log shared with the session.
class RecordingApplicationHost : public VUKApplicationHost {
public:
    explicit RecordingApplicationHost(QStringList &log) : m_log(log) { }

    void loadWindow() override
    {
        m_log.append(QStringLiteral("loadWindow"));
        if (onLoadWindow)
            onLoadWindow();
    }
    void showWindow() override { m_log.append(QStringLiteral("showWindow")); }
    void hideWindow() override { m_log.append(QStringLiteral("hideWindow")); }
    void showError(const VUKError &error) override { shownErrors.append(error); }
    void beginConfirmationSheet(const QString &title, const QString &, std::function<void(int)> answer) override
    {
        m_log.append(QStringLiteral("sheet:") + title);
        pendingAnswer = std::move(answer);
    }
    void setBadgeCount(int count) override { badge = count; }
    void terminate() override { m_log.append(QStringLiteral("terminate")); }

    std::function<void()> onLoadWindow;
    std::function<void(int)> pendingAnswer;
    QList<VUKError> shownErrors;
    std::optional<int> badge;

private:
    QStringList &m_log;
};
