/*
 * Drives the sign-in dialog through its buttons, its form window and a fake web view, and checks
 * what the user sees and which credential comes out. The tests that call login() first queue a
 * click with a zero timer and register a whenReady() step, because login() returns only when the
 * dialog has ended. Inside that step they hand the fake view an address from redirect(), which
 * plays the form's answer. Other tests show the dialog without login() and inspect it directly.
 * makeDialog() has to run before m_view is used, as it points into the dialog returned.
 */
#include "VUKKeyboardWindow.h"
#include "VUKLoginDialog.h"

#include "VUKBundle.h"
#include "VUKFakeWebView.h"
#include "VUKFocusRound.h"
#include "VUKSignInTestFixture.h"
#include "VUKWebServicesError.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs `work` once, as soon as `ready` holds, from inside whatever modal run is going on.
void whenReady(std::function<bool()> ready, std::function<void()> work)
{
    // The timer has no parent and frees itself after the work. If `ready` never holds it keeps
    // polling every 10 ms, and a login() waiting for that work does not return.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ready = std::move(ready), work = std::move(work)] {
        if (!ready())
            return;
        // Stopped before the work runs, because the work may serve events itself and a live timer
        // would then start it a second time. Deletion is deferred since the running lambda and its
        // captures belong to the timer's connection.
        timer->stop();
        timer->deleteLater();
        work();
    });
    timer->start();
}

// The sign-in dialog's windows over a web view that loads nothing, against
// the local test service.
class VUKLoginDialogTest : public VUKSignInTestFixture {
protected:
    void SetUp() override { start(); }

    std::unique_ptr<VUKLoginDialog> makeDialog(VUKLoginDialogModel::Links links = {})
    {
        auto d = dependencies(m_server.get());
        d.links = links;
        auto view = std::make_unique<VUKFakeWebView>();
        // Taken before the move below, which leaves `view` null. The dialog receives the
        // ownership; the test keeps a plain pointer for scripting and inspection.
        m_view = view.get();
        return std::make_unique<VUKLoginDialog>(std::move(d), std::move(view));
    }

    // The redirect the form makes to the redirect address with `query` and the form's state.
    QUrl redirect(const VUKLoginDialog &dialog, const QString &query)
    {
        QUrl url = const_cast<VUKLoginDialog &>(dialog).model().authorizationRedirectURL();
        // The state comes from the address loaded last, so the form must have been loaded before
        // this is called; last() needs a non-empty list.
        const QString state = VUKSignInNavigation::queryItemValue(m_view->loads.last(), "state").value_or(QString());
        // With the query "code=test-code" and a state of "abc" this gives
        // "code=test-code&state=abc".
        url.setQuery(query + "&state=" + state);
        return url;
    }

    // Not owned: valid while the dialog from makeDialog() lives, and null in a test that builds
    // its dialog itself.
    VUKFakeWebView *m_view = nullptr;
};

TEST_F(VUKLoginDialogTest, TheFormShowsInItsOwnWindowAndItsCodeEndsTheDialog)
{
    auto dialog = makeDialog();
    EXPECT_TRUE(m_view->javaScriptEnabled) << "the identity provider's form needs its scripts";
    // Queued rather than clicked here, so that the click arrives once login() below is serving
    // events.
    QTimer::singleShot(0, dialog.get(), [&] { dialog->loginButton()->click(); });
    bool formWasModal = false;
    whenReady([&] { return dialog->authorizationDialog()->isVisible(); },
        [&] {
            // Kept in a variable and checked after login(), so the test also fails if this step
            // never ran.
            formWasModal = QApplication::activeModalWidget() == dialog->authorizationDialog();
            EXPECT_EQ(dialog->authorizationDialog()->focusWidget(), m_view->widget()) << "the form has no keyboard";
            EXPECT_EQ(m_view->loads.size(), 1);
            EXPECT_EQ(m_view->loads.last().path(), "/oauth/authorize");
            // False means that the view must not follow the redirect: the dialog takes the code
            // from the address itself.
            EXPECT_FALSE(m_view->navigate(redirect(*dialog, "code=test-code"), VUKWebLinkPolicy::Navigation::Other));
        });
    EXPECT_TRUE(dialog->login());
    EXPECT_TRUE(formWasModal);
    EXPECT_FALSE(dialog->authorizationDialog()->isVisible());
    EXPECT_GE(m_view->stops, 1) << "the form stops loading when it closes";
    EXPECT_TRUE(dialog->loginSuccess());
    EXPECT_FALSE(dialog->error());
    ASSERT_EQ(m_credentials.size(), 1);
    EXPECT_EQ(m_credentials.first().user(), "tester");
    EXPECT_EQ(m_credentials.first().password(), "test-token");
}

TEST_F(VUKLoginDialogTest, ARedirectWithoutACodeDeletesTheFormsCookiesAndLoadsItAgain)
{
    auto dialog = makeDialog();
    // One cookie domain is the test service's host, the other is unrelated and has to survive the
    // deletion.
    m_view->cookieDomains = {"127.0.0.1", ".other.example"};
    QTimer::singleShot(0, dialog.get(), [&] { dialog->loginButton()->click(); });
    whenReady([&] { return dialog->authorizationDialog()->isVisible(); },
        [&] {
            // Copied before navigating, since the reload adds a second entry to `loads`. The list
            // must then hold this same address twice.
            const QUrl form = m_view->loads.last();
            m_view->navigate(redirect(*dialog, "error=access_denied"), VUKWebLinkPolicy::Navigation::Other);
            EXPECT_EQ(m_view->cookieDomains, QStringList{".other.example"});
            EXPECT_EQ(m_view->loads, (QList<QUrl>{form, form}));
            EXPECT_TRUE(dialog->authorizationDialog()->isVisible());
            // Closing the form's window returns to the dialog, idle.
            dialog->authorizationDialog()->close();
            // Checked one turn of the event loop later, when the close has been handled. The
            // cancel click is what lets login() return, with false.
            QTimer::singleShot(0, dialog.get(), [&] {
                EXPECT_FALSE(dialog->model().inProgress());
                EXPECT_TRUE(dialog->loginButton()->isEnabled());
                dialog->cancelButton()->click();
            });
        });
    EXPECT_FALSE(dialog->login());
    EXPECT_TRUE(m_credentials.isEmpty());
}

TEST_F(VUKLoginDialogTest, TheWindowCannotBeClosedWhileASignInRuns)
{
    // The 400 ms delay holds the first request open, so the checks below, which serve no events of
    // their own, meet a sign-in still in progress.
    ASSERT_TRUE(
        m_service->script({{"behaviour", "delay"}, {"operation", "oauthurl"}, {"times", 1}, {"milliseconds", 400}}));
    auto dialog = makeDialog();
    dialog->show();
    dialog->loginButton()->click();
    ASSERT_TRUE(dialog->model().inProgress());
    EXPECT_FALSE(dialog->isCloseEnabled());
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->loginButton()->isEnabled()) << "one sign-in at a time";
    // The cancel button still ends it.
    dialog->cancelButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    // result() is a signed int, so it is cast to compare it with the model's unsigned code.
    EXPECT_EQ(static_cast<std::uint32_t>(dialog->result()), VUKLoginDialogModel::LoginCancelled);
    EXPECT_TRUE(dialog->isCloseEnabled());
}

// The service is stopped: Sign In shows the busy pointer while it asks,
// then says why it came to nothing and can be pressed again.
TEST_F(VUKLoginDialogTest, ASignInThatCannotReachTheServiceSaysSo)
{
    auto dialog = makeDialog();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(dialog.get()));
    EXPECT_FALSE(dialog->messageLabel()->isVisible());
    ASSERT_TRUE(m_service->setListening(false));
    dialog->loginButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog->loginButton(), Qt::Key_Space);
    // Looked at before events are served again, while the request cannot yet have been reported as
    // failed.
    EXPECT_EQ(dialog->cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->model().inProgress(); }, 10000));
    EXPECT_TRUE(dialog->messageLabel()->isVisible());
    EXPECT_EQ(dialog->messageLabel()->text(),
        VUKBundle::text(
            QStringLiteral("ServiceUnreachable"), VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")));
    // The window grew for the message: every paragraph shows whole.
    for (const QLabel *paragraph : dialog->findChildren<QLabel *>()) {
        // Hidden labels may not have been laid out, and a height for a given width matters only
        // where text wraps.
        if (paragraph->isVisible() && paragraph->wordWrap()) {
            EXPECT_GE(paragraph->height(), paragraph->heightForWidth(paragraph->width()))
                << paragraph->text().toStdString();
        }
    }
    EXPECT_NE(dialog->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(dialog->loginButton()->isEnabled());
    // The keyboard is back on Sign In: Return tries again, it opens no page.
    EXPECT_EQ(QApplication::focusWidget(), dialog->loginButton());
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(m_service->setListening(true));
    dialog->cancelButton()->click();
}

// After the saved sign-in was refused the dialog opens saying so, its
// window high enough for every paragraph.
TEST_F(VUKLoginDialogTest, TheDialogOpensSayingTheSavedSignInWasRefused)
{
    auto d = dependencies(m_server.get());
    // Has to be set before the dialog is constructed, as the dependencies are moved into it.
    d.storedCredentialFailure = VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized);
    VUKLoginDialog dialog(std::move(d), std::make_unique<VUKFakeWebView>());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.messageLabel()->isVisible()) << "the plain dialog, without a word why";
    EXPECT_EQ(dialog.messageLabel()->text(),
        VUKBundle::text(
            QStringLiteral("StoredSignInRefused"), VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")));
    for (const QLabel *paragraph : dialog.findChildren<QLabel *>()) {
        if (paragraph->isVisible() && paragraph->wordWrap()) {
            EXPECT_GE(paragraph->height(), paragraph->heightForWidth(paragraph->width()))
                << paragraph->text().toStdString();
        }
    }
    dialog.cancelButton()->click();
}

TEST_F(VUKLoginDialogTest, EnabledButtonsAreWhiteOnGreenAndDisabledOnesBlackOnGrey)
{
    auto dialog = makeDialog();
    const auto colors = [](const QPushButton *button) {
        // The group is picked by hand because the dialog is never shown here: an enabled button is
        // read with the colours of an active window.
        const QPalette::ColorGroup group = button->isEnabled() ? QPalette::Active : QPalette::Disabled;
        return std::pair(
            button->palette().color(group, QPalette::Button), button->palette().color(group, QPalette::ButtonText));
    };
    for (QPushButton *button :
        {dialog->loginButton(), dialog->createAccountButton(), dialog->startTrialButton(), dialog->buyDNAButton()}) {
        EXPECT_EQ(colors(button), std::pair(QColor(107, 164, 16), QColor(Qt::white)));
        // Going to disabled and back shows that the colours follow the state and are not just set
        // once.
        button->setEnabled(false);
        EXPECT_EQ(colors(button), std::pair(QColor(222, 222, 222), QColor(Qt::black)));
        button->setEnabled(true);
        EXPECT_EQ(colors(button), std::pair(QColor(107, 164, 16), QColor(Qt::white)));
    }
}

TEST_F(VUKLoginDialogTest, LinkButtonsOpenTheirAddressAndBeepWithoutOne)
{
    VUKLoginDialogModel::Links links;
    links.createFreeAccountURL = QUrl("https://www.quorvik.org/register");
    links.learnMoreURL = QUrl("https://www.quorvik.org/learn-more");
    auto dialog = makeDialog(links);
    dialog->createAccountButton()->click();
    EXPECT_EQ(m_opener.opened, QList<QUrl>{links.createFreeAccountURL});
    EXPECT_EQ(m_beeps, 0);
    // None of these three has an address in `links`, so each click adds one beep: 0 before, 3
    // after.
    for (QPushButton *button : {dialog->startTrialButton(), dialog->buyDNAButton(), dialog->troubleshootingButton()})
        button->click();
    EXPECT_EQ(m_beeps, 3);
    // Emitted by hand in place of a click on the link. The text "learn-more" is no address; what
    // opens is learnMoreURL.
    Q_EMIT dialog->learnMoreView()->linkActivated("learn-more");
    EXPECT_EQ(m_opener.opened.last(), links.learnMoreURL);
}

TEST(VUKLoginDialogLinksFromBundleTest, TheStringsTableNamesEveryLink)
{
    const auto links = VUKLoginDialog::linksFromBundle();
    for (const QUrl &url : {links.learnMoreURL, links.troubleshootingURL, links.createFreeAccountURL,
             links.startFreeTrialURL, links.buyFerrowindKitURL}) {
        // A link missing from the table fails here too, because an empty address has an empty
        // scheme.
        EXPECT_EQ(url.scheme(), "https") << url.toString().toStdString();
    }
}

// The window opens with the keyboard on the sign-in button, which Return
// presses; Tab and Shift+Tab go round the window, stopping once on the
// "learn more" link each way: Shift+Tab leaves it too.
TEST_F(VUKLoginDialogTest, TabAndShiftTabGoRoundTheWindowThroughItsLink)
{
    auto dialog = makeDialog();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(dialog.get()));
    EXPECT_EQ(QApplication::focusWidget(), dialog->loginButton())
        << "the window opens with the keyboard on " << QApplication::focusWidget()->metaObject()->className();
    // The round starts and ends at the sign-in button; the list holds the text of the one link
    // expected on the way.
    vukExpectFocusRound(dialog->loginButton(),
        {VUKBundle::text("LearnMoreLinkText", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"))});
}

} // namespace
