#pragma once

#include "VUKErrorFilter.h"
#include "VUKNotificationCenter.h"

#include <QObject>
#include <QString>

#include <functional>

class VUKApplicationHost;
class VUKBundle;
class VUKOnlineSession;
class VUKReviewFeedbackSource;
class VUKUserDefaults;
class VUKWindowControllerCore;

// What the application controller decides, from start to quit.
//
// Start-up, in this order: the per-user temporary folder (made when missing;
// a failure is not reported), the registered preferences, watching the
// feedback store, the main window with its first tabs, and sign-in. Sign-in
// refreshes the help links, then signs in: on success the main window shows;
// on failure the error (if any) is shown and the program ends. A build that
// cannot sign in at all shows the main window without a signed-in user.
//
// Sign-out: at once in the image-set mode, else after a confirmation sheet;
// then back to the image-set mode, the main window hidden, and sign-in
// again, which ends as at start (the window shown, or the error and the end).
//
// Every error shown passes the error filter (VUKErrorFilter); an unauthorised
// call signs the user out once, queued after the (silent) presentation.
//
// Main thread only.
class VUKApplicationCore : public QObject {
    Q_OBJECT

public:
    VUKApplicationCore(VUKUserDefaults &defaults, const VUKBundle &bundle, VUKOnlineSession *online,
        VUKReviewFeedbackSource *feedback, VUKWindowControllerCore &window, VUKApplicationHost &host,
        QObject *parent = nullptr);
    ~VUKApplicationCore() override;

    void applicationDidFinishLaunching();
    void login();
    // The menu's sign-out (also queued by the error filter).
    void logout();
    void presentError(const VUKError &error);

    // Quitting: asks the main window; a confirmed quit while a keying mode is
    // shown saves the open set as closing the window does. A save that fails
    // holds the quit until the user chooses: it goes on after "Quit Without
    // Saving", and is called off (false) when the user stays.
    bool applicationShouldTerminate();
    // After a confirmed quit: the column layouts, then the temporary folder.
    void applicationWillTerminate();
    // Before the first successful sign-in, closing the last window does not end the program.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return m_mainWindowShown; }
    bool mainWindowShown() const { return m_mainWindowShown; }

    // Recounts the feedback records without details.
    void reviewFeedbackStorageChanged();
    // The number of records without details.
    static int badgeCountForFeedbacks(const QList<bool> &detailFlags);
    // The window title with the unread count in front ("(3) title"); the title alone for 0.
    static QString titleWithBadge(const QString &title, int count);

    // Removes every preference and registers the defaults again; nothing is asked.
    bool clearUserSettings();
    // "Show tips again".
    void turnOnGettingStartedTips();

    // Writes the grids' column layouts at quit (the keying workspace's, once it exists).
    void setColumnsInfoSaver(std::function<void()> saver) { m_columnsInfoSaver = std::move(saver); }

    VUKErrorFilter &errorFilter() { return m_errorFilter; }

private:
    void signOut();

    VUKUserDefaults &m_defaults;
    VUKOnlineSession *m_online;
    VUKReviewFeedbackSource *m_feedback;
    VUKWindowControllerCore &m_window;
    VUKApplicationHost &m_host;
    VUKErrorFilter m_errorFilter;
    VUKObserverToken m_feedbackObserver;
    std::function<void()> m_columnsInfoSaver;
    bool m_mainWindowShown = false;
};
