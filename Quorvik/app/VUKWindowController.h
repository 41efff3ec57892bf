#pragma once

#include "VUKMainWindowFrame.h"
#include "VUKMainWindowHost.h"
#include "VUKTabViewDelegate.h"
#include "VUKWindowControllerCore.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QLabel;
class VUKTabView;
class VUKUserDefaults;

// The application's main window: the mode tabs over the whole window, the
// welcome text at the end of the menu bar's line (the split view's
// limits protect the panes of the modes that have two, such as the page and
// the records of the enter-data mode: VUKSplitView).
// It translates the tab view's, the window's and the menus' events for
// VUKWindowControllerCore, which decides, and shows its questions as sheets.
//
// Closing the window asks the core (the quit question while a keying mode
// shows) and saves the open set as the core says (a failed save the user
// answers by staying keeps the window open); once the program has
// decided to quit (markCloseConfirmed()) closing asks nothing more. A window
// that closes announces it (willClose()), so that the windows that belong
// to it (the image viewer) close with it.
class VUKWindowController : public QMainWindow, public VUKMainWindowHost, private VUKTabViewDelegate {
    Q_OBJECT

public:
    // The minimum size of the window; the modes' split views' limits follow its height.
    static constexpr int MinimumWidth = 800;
    static constexpr int MinimumHeight = 500;

    // The window's frame is kept in `defaults` ("MainWindowFrame", written
    // as VUKMainWindowFrame says); the window's questions and notices go to
    // `prompts` (lent); the rest goes to VUKWindowControllerCore.
    VUKWindowController(VUKModeFactory &modes, const VUKModeSession &session,
        VUKWindowControllerCore::OpenSetSaver saveOpenSet, VUKOnlineSession *online, VUKPrompts &prompts,
        VUKUserDefaults &defaults, QWidget *parent = nullptr);
    ~VUKWindowController() override;

    VUKWindowControllerCore &core() { return m_core; }
    VUKTabView *tabView() const { return m_tabView; }
    QLabel *userNameControl() const { return m_userNameControl; }

    // The frame the user left (position, size, maximized), else maximized
    // within the screen's work area; then the first tabs.
    void loadWindow();
    // Shown the first time, it is maximized then.
    void setVisible(bool visible) override;
    // When the frame is restored and written (VUKMainWindowFrame).
    const VUKMainWindowFrame &frame() const { return m_frame; }

    // The program quits: the close that follows asks nothing and saves nothing more.
    void markCloseConfirmed() { m_closeConfirmed = true; }
    // The window title without the unread-feedback count, and the count shown before it.
    void setBadgeCount(int count);

    // VUKMainWindowHost
    void addTab(const QString &identifier, const QString &title, VUKModeController *mode) override;
    void removeTab(const QString &identifier) override;
    void selectTab(const QString &identifier) override;
    void setTabEnabled(const QString &identifier, bool enabled) override;
    bool isTabEnabled(const QString &identifier) const override;
    QString selectedTabIdentifier() const override;
    void setWindowTitle(const QString &title) override;
    void setWelcomeText(const QString &text) override;
    void focusModeView(VUKModeController *mode) override;
    bool isWindowVisible() const override { return isVisible(); }
    QWidget *window() const override { return const_cast<VUKWindowController *>(this); }
    void beginConfirmationSheet(const QString &title, const QString &message, std::function<void(int)> answer) override;
    void beginNoticeSheet(const QString &title, const QString &message) override;
    bool runQuitQuestion(const QString &title, const QString &message) override;

Q_SIGNALS:
    // The window closes (after the open set was saved).
    void willClose();
    // Another mode's tab is selected (its commands are the menus' now).
    void tabSelected();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // VUKTabViewDelegate
    void tabViewWillSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier) override;
    void tabViewDidSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier) override;

    void saveFrame();

    VUKWindowControllerCore m_core;
    VUKPrompts &m_prompts;
    VUKUserDefaults &m_defaults;
    VUKTabView *m_tabView = nullptr;
    QLabel *m_userNameControl = nullptr;
    QString m_title;
    int m_badgeCount = 0;
    VUKMainWindowFrame m_frame;
    bool m_closeConfirmed = false;
};
