/*
 * Runs the program's life from launch through sign-in and sign-out to quit, acting on screen
 * through the host and on modes through the window core. Launch and sign-out both end in login(),
 * which either shows the window or terminates. Errors pass through one filter, whose verdict can
 * queue a logout(), so sign-out must report its end back to that filter.
 */
#include "VUKApplicationCore.h"

#include "VUKApplicationDefaults.h"
#include "VUKApplicationHost.h"
#include "VUKAsyncWork.h"
#include "VUKBundle.h"
#include "VUKFPathProvider.h"
#include "VUKGettingStartedTips.h"
#include "VUKOnlineSession.h"
#include "VUKReviewFeedbackSource.h"
#include "VUKUserDefaults.h"
#include "VUKWindowControllerCore.h"

#include <QMetaObject>

#include <algorithm>

VUKApplicationCore::VUKApplicationCore(VUKUserDefaults &defaults, const VUKBundle &bundle, VUKOnlineSession *online,
    VUKReviewFeedbackSource *feedback, VUKWindowControllerCore &window, VUKApplicationHost &host, QObject *parent)
    : QObject(parent),
      m_defaults(defaults),
      m_online(online),
      m_feedback(feedback),
      m_window(window),
      m_host(host),
      m_errorFilter(bundle)
{
}

VUKApplicationCore::~VUKApplicationCore() = default;

void VUKApplicationCore::applicationDidFinishLaunching()
{
    VUKFPathProvider::createTemporaryPath();
    VUKApplicationDefaults::registerDefaults(m_defaults);
    if (m_feedback) {
        // The callback captures this object; the token is reset at termination, which ends the
        // observation.
        m_feedbackObserver = VUKObserverToken(VUKReviewFeedbackSource::ChangedNotification, m_feedback,
            [this](const VUKNotification &) { reviewFeedbackStorageChanged(); });
    }
    m_host.loadWindow();
    login();
}

void VUKApplicationCore::login()
{
    if (!m_online || !m_online->isSignInAvailable()) {
        m_host.showWindow();
        m_mainWindowShown = true;
        return;
    }
    VUKError error;
    if (m_online->loginUserWithError(&error)) {
        m_host.showWindow();
        m_mainWindowShown = true;
        return;
    }
    // A sign-in can fail without an error; the program then ends with nothing shown.
    if (error)
        presentError(error);
    m_host.terminate();
}

void VUKApplicationCore::logout()
{
    if (m_window.nextMode() == VUKWindowControllerCore::ImageSetMode) {
        signOut();
        return;
    }
    m_host.beginConfirmationSheet(
        VUKBundle::text("ProceedLogout"), VUKBundle::text("ConfirmClose"), [this](int returnCode) {
            // Both outcomes must tell the filter that the sign-out is over: signOut() does it
            // itself, a refusal does it here.
            if (returnCode == 1)
                signOut();
            else
                m_errorFilter.signOutDidFinish();
        });
}

void VUKApplicationCore::signOut()
{
    if (m_online)
        m_online->logoutUser();
    // Set before selectNextTab(), which takes no argument and so depends on the mode stored here.
    m_window.setNextMode(VUKWindowControllerCore::ImageSetMode);
    m_window.selectNextTab();
    m_errorFilter.signOutDidFinish();
    // The signed-out user's sets and greeting do not stay on the screen
    // behind the sign-in, and a sign-in that fails or is cancelled now ends
    // the program as it does at start: its error shown, then the end.
    m_host.hideWindow();
    // Closing the last window must not end the program while login() is still deciding.
    m_mainWindowShown = false;
    login();
}

void VUKApplicationCore::presentError(const VUKError &error)
{
    const VUKErrorFilter::Verdict verdict = m_errorFilter.filter(error);
    if (verdict.presented)
        m_host.showError(verdict.presented);
    // On a later pass of the event loop, after the presentation has returned.
    if (verdict.signOut)
        VUKAsyncWork::later(this, [this] { logout(); });
}

bool VUKApplicationCore::applicationShouldTerminate()
{
    // The order matters: windowWillClose(), which saves, runs after windowShouldClose() has
    // agreed, so a refused quit saves nothing.
    return m_window.windowShouldClose() && m_window.windowWillClose();
}

void VUKApplicationCore::applicationWillTerminate()
{
    // No saver may have been set, and calling an empty std::function throws.
    if (m_columnsInfoSaver)
        m_columnsInfoSaver();
    VUKFPathProvider::removeTemporaryPath();
    m_feedbackObserver.reset();
}

void VUKApplicationCore::reviewFeedbackStorageChanged()
{
    // Counts afresh on each change, so missed or repeated notifications cannot make the badge
    // drift.
    m_host.setBadgeCount(m_feedback ? badgeCountForFeedbacks(m_feedback->feedbackDetailFlags()) : 0);
}

int VUKApplicationCore::badgeCountForFeedbacks(const QList<bool> &detailFlags)
{
    // Flags of true, false, false give 2; an empty list gives 0.
    return static_cast<int>(std::count(detailFlags.begin(), detailFlags.end(), false));
}

QString VUKApplicationCore::titleWithBadge(const QString &title, int count)
{
    return count > 0 ? QStringLiteral("(%1) %2").arg(count).arg(title) : title;
}

bool VUKApplicationCore::clearUserSettings()
{
    return VUKApplicationDefaults::clearUserSettings(m_defaults);
}

void VUKApplicationCore::turnOnGettingStartedTips()
{
    VUKGettingStartedTips(m_defaults).resetAll();
}
