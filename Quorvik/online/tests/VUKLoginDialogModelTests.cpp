/*
 * Drives the sign-in dialog's model with no window on screen, acting as the window itself: a test
 * presses the button, plays the web form by handing redirects and links to navigationRequested,
 * and reports the form's end through authorizationFormEnded. What the model wants of its window
 * comes back as signals, caught by spies that must exist before the step that emits them. Effects
 * outside the model, such as accepted credentials, opened links and beeps, are read from the
 * fixture's counters and lists. Failures come from scripting the test service, closing its port or
 * pointing the model at another service.
 */
#include "VUKLoginDialogModel.h"

#include "VUKApplicationError.h"
#include "VUKBundle.h"
#include "VUKSignInTestFixture.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWTransportFailure.h"
#include "VUKWURLErrorDomain.h"
#include "VUKWebServicesError.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Navigation = VUKWebLinkPolicy::Navigation;

// The sign-in dialog's decisions against the local test service: its form
// address, its code exchange, scripted failures.
class VUKLoginDialogModelTest : public VUKSignInTestFixture {
protected:
    void SetUp() override { start(); }

    // The server is passed as a plain pointer and may be null. Tests that bring a service of their
    // own declare it before the model, so the model is destroyed first.
    std::unique_ptr<VUKLoginDialogModel> makeModel(VUKWOstrelWebService *server)
    {
        auto d = dependencies(server);
        d.links.learnMoreURL = QUrl("https://www.quorvik.org/learn-more");
        return std::make_unique<VUKLoginDialogModel>(std::move(d));
    }

    // Presses the sign-in button and waits for the form's address.
    QUrl pressAndWaitForForm(VUKLoginDialogModel &model)
    {
        QSignalSpy presented(&model, &VUKLoginDialogModel::presentAuthorizationForm);
        model.okButtonPressed();
        EXPECT_TRUE(model.inProgress());
        // The wait counts only a signal that arrives while it runs, so the form's address has to
        // come later than the press itself. After ten seconds without one the helper returns an
        // empty QUrl, which callers catch with isValid().
        if (!presented.wait(10000))
            return {};
        return presented.first().first().toUrl();
    }

    // The redirect the form makes for `query` (the form's own state added).
    QUrl redirect(const VUKLoginDialogModel &model, const QString &query)
    {
        // setQuery replaces the whole query with the caller's text, so each caller writes the
        // state into it, either the form's own or a forged one.
        QUrl url = model.authorizationRedirectURL();
        url.setQuery(query);
        return url;
    }

    // A form address without a state gives an empty string here, so the redirect built from it
    // would carry "state=" and nothing after it.
    QString state(const QUrl &form) { return VUKSignInNavigation::queryItemValue(form, "state").value_or(QString()); }
};

TEST_F(VUKLoginDialogModelTest, TheFormsCodeIsExchangedAndSignsInWithAPermanentCredential)
{
    auto model = makeModel(m_server.get());
    const QUrl form = pressAndWaitForForm(*model);
    ASSERT_TRUE(form.isValid());
    EXPECT_EQ(form.path(), "/oauth/authorize");
    EXPECT_EQ(model->authorizationURL(), form);
    EXPECT_EQ(model->authorizationRedirectURL().path(), "/api/branvel-login");

    // The form's own pages load in place.
    EXPECT_TRUE(model->navigationRequested(form, Navigation::Other));

    // The two spies keep the two endings apart: the form is dismissed inside the redirect call,
    // the dialog only once the exchange has finished.
    QSignalSpy formDismissed(model.get(), &VUKLoginDialogModel::dismissAuthorizationForm);
    QSignalSpy dialogDismissed(model.get(), &VUKLoginDialogModel::dismissDialog);
    // False means the page is not to be loaded: the model takes the code out of the redirect
    // address itself.
    EXPECT_FALSE(
        model->navigationRequested(redirect(*model, "code=test-code&state=" + state(form)), Navigation::Other));
    ASSERT_EQ(formDismissed.size(), 1);
    EXPECT_EQ(formDismissed.first().first().value<std::uint32_t>(), VUKLoginDialogModel::AuthorizationOK);
    // No real form exists to close, so the test reports the closing itself. An accepted form must
    // not return the model to idle, since the code is still being exchanged.
    model->authorizationFormEnded(VUKLoginDialogModel::AuthorizationOK);
    EXPECT_TRUE(model->inProgress()) << "the exchange is still under way";

    ASSERT_TRUE(dialogDismissed.wait(10000));
    EXPECT_EQ(dialogDismissed.first().first().value<std::uint32_t>(), VUKLoginDialogModel::LoginOK);
    ASSERT_EQ(m_credentials.size(), 1);
    EXPECT_EQ(
        m_credentials.first(), VUKURLCredential("tester", "test-token", VUKURLCredential::Persistence::Permanent));
    EXPECT_TRUE(model->loginSuccess());
    EXPECT_FALSE(model->error());
    EXPECT_FALSE(model->inProgress());
}

TEST_F(VUKLoginDialogModelTest, AFailedSignInEndsTheDialogWithItsError)
{
    // The code and state are good here, so the exchange goes through as in the test above and only
    // the sign-in that follows it fails.
    m_loginAnswer = false;
    auto model = makeModel(m_server.get());
    const QUrl form = pressAndWaitForForm(*model);
    QSignalSpy dialogDismissed(model.get(), &VUKLoginDialogModel::dismissDialog);
    model->navigationRequested(redirect(*model, "code=test-code&state=" + state(form)), Navigation::Other);
    ASSERT_TRUE(dialogDismissed.wait(10000));
    // LoginOK says that the dialog ran to its end, not that anyone is signed in. A caller has to
    // read loginSuccess() and error() to learn the outcome.
    EXPECT_EQ(dialogDismissed.first().first().value<std::uint32_t>(), VUKLoginDialogModel::LoginOK);
    EXPECT_FALSE(model->loginSuccess());
    EXPECT_TRUE(model->error().is(VUKApplicationError::Domain, VUKApplicationError::TermsNotAccepted));
}

TEST_F(VUKLoginDialogModelTest, ACodeTheServiceRefusesEndsTheDialogWithoutSigningIn)
{
    auto model = makeModel(m_server.get());
    const QUrl form = pressAndWaitForForm(*model);
    QSignalSpy dialogDismissed(model.get(), &VUKLoginDialogModel::dismissDialog);
    // The state is the form's own, so the redirect passes the model's check and the refusal comes
    // from the service.
    model->navigationRequested(redirect(*model, "code=wrong-code&state=" + state(form)), Navigation::Other);
    ASSERT_TRUE(dialogDismissed.wait(10000));
    EXPECT_FALSE(model->loginSuccess());
    EXPECT_TRUE(model->error());
    EXPECT_TRUE(m_credentials.isEmpty());
}

TEST_F(VUKLoginDialogModelTest, ARedirectWithoutACodeStartsTheFormOverWithItsCookiesGone)
{
    auto model = makeModel(m_server.get());
    const QUrl form = pressAndWaitForForm(*model);
    QSignalSpy restarted(model.get(), &VUKLoginDialogModel::restartAuthorizationForm);
    QSignalSpy formDismissed(model.get(), &VUKLoginDialogModel::dismissAuthorizationForm);
    // Four redirects that must not lead to an exchange: no code, an empty code, an error in place
    // of a code, and a good code under a state the form never issued. The last shows that a code
    // alone is not enough.
    for (const QString &query : {QString("state=%1").arg(state(form)), QString("code=&state=%1").arg(state(form)),
             QString("error=access_denied&state=%1").arg(state(form)), QString("code=test-code&state=forged")}) {
        EXPECT_FALSE(model->navigationRequested(redirect(*model, query), Navigation::Other)) << query.toStdString();
    }
    // One restart for each of the four redirects. The first carries the same form address as
    // before, and the host whose cookies are to go.
    ASSERT_EQ(restarted.size(), 4);
    EXPECT_EQ(restarted.first().at(0).toUrl(), form);
    EXPECT_EQ(restarted.first().at(1).toString(), "127.0.0.1");
    // A restart keeps the form open and the sign-in running, so neither a dismissal nor a return
    // to idle may be seen.
    EXPECT_TRUE(formDismissed.isEmpty());
    EXPECT_TRUE(model->inProgress());
    EXPECT_TRUE(m_credentials.isEmpty());
}

TEST_F(VUKLoginDialogModelTest, LinksOnTheFormOpenInTheBrowserAndFileLinksBeep)
{
    auto model = makeModel(m_server.get());
    pressAndWaitForForm(*model);
    // False keeps the link from replacing the form; the address goes to the opener instead. A
    // request for a new window is treated like a click.
    EXPECT_FALSE(model->navigationRequested(QUrl("https://id.example/help"), Navigation::LinkClicked));
    EXPECT_FALSE(model->navigationRequested(QUrl("https://id.example/terms"), Navigation::NewWindow));
    EXPECT_EQ(m_opener.opened, (QList<QUrl>{QUrl("https://id.example/help"), QUrl("https://id.example/terms")}));
    EXPECT_EQ(m_beeps, 0);
    // A file address is neither loaded nor handed to the opener: the list stays at two entries and
    // the beep count goes from 0 to 1.
    EXPECT_FALSE(model->navigationRequested(QUrl("file:///etc/passwd"), Navigation::LinkClicked));
    EXPECT_EQ(m_opener.opened.size(), 2);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_TRUE(model->inProgress()) << "the form stays where it was";
}

TEST_F(VUKLoginDialogModelTest, CancellingTheFormReturnsToIdle)
{
    auto model = makeModel(m_server.get());
    pressAndWaitForForm(*model);
    QSignalSpy formDismissed(model.get(), &VUKLoginDialogModel::dismissAuthorizationForm);
    // Cancelling the form takes two steps: the model asks for the form to be dismissed, then hears
    // that it has ended. Idle is checked after the second step.
    model->cancel(VUKLoginDialogModel::ModalWindow::AuthorizationForm);
    ASSERT_EQ(formDismissed.size(), 1);
    EXPECT_EQ(formDismissed.first().first().value<std::uint32_t>(), VUKLoginDialogModel::AuthorizationCancelled);
    model->authorizationFormEnded(VUKLoginDialogModel::AuthorizationCancelled);
    EXPECT_FALSE(model->inProgress());
    // The old form's address is dropped as well, so nothing of the cancelled attempt is left when
    // the button is pressed again.
    EXPECT_TRUE(model->authorizationURL().isEmpty());
    // The user may try again.
    EXPECT_TRUE(pressAndWaitForForm(*model).isValid());
}

TEST_F(VUKLoginDialogModelTest, WithTheHostUnreachableTheDialogEndsWithNoConnection)
{
    // Both halves are needed: names under .invalid never resolve, so the request fails, and the
    // fixture reports the host as unreachable. With the host reachable, a failed request leaves
    // the dialog open, as the next test shows.
    m_reachable = false;
    auto server = VUKWOstrelWebService::newServiceWithURL(QUrl("http://keying.quorvik.invalid/ws/Ostrel"));
    auto model = makeModel(server.get());
    QSignalSpy dialogDismissed(model.get(), &VUKLoginDialogModel::dismissDialog);
    model->okButtonPressed();
    ASSERT_TRUE(dialogDismissed.wait(20000));
    EXPECT_EQ(dialogDismissed.first().first().value<std::uint32_t>(), VUKLoginDialogModel::LoginOK);
    EXPECT_FALSE(model->loginSuccess());
    EXPECT_TRUE(model->error().is(VUKApplicationError::Domain, VUKApplicationError::LoginNoConnection));
}

// The form's address cannot be had although the host is reachable: the
// dialog goes back to idle (the button may be pressed again) and says why.
TEST_F(VUKLoginDialogModelTest, AFailedFormRequestWithTheHostReachableReturnsToIdleAndSaysWhy)
{
    const QString unreachable = VUKBundle::text(
        QStringLiteral("ServiceUnreachable"), VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"));
    QString problem;
    const std::unique_ptr<VUKTestService> selfSigned
        = VUKTestService::start(VUKTestService::Options::withTls(), &problem);
    ASSERT_TRUE(selfSigned) << problem.toStdString();
    const auto untrusting = VUKWOstrelWebService::newServiceWithURL(QUrl(selfSigned->keyingServiceUrl()));
    // The stalled reply comes from a service of its own, asked by the
    // impatient client alone: cancelling leaves a request running (its late
    // answer is dropped), so a request a row's second press made can reach the
    // shared service during a later row and take a stall scripted there,
    // leaving the stalled row its form at once. The service holds the request
    // until the client gives up, so the idle timeout ends it however loaded
    // the machine, where a reply merely delayed could come first.
    const std::unique_ptr<VUKTestService> stalling = VUKTestService::start(&problem);
    ASSERT_TRUE(stalling) << problem.toStdString();
    ASSERT_TRUE(stalling->script({{"behaviour", "stall"}, {"operation", "oauthurl"}, {"times", -1}}));
    VUKWOstrelWebServiceImpl impatient{QUrl(stalling->keyingServiceUrl())};
    // One second is far below the twenty the loop waits, so the client's own timeout ends the
    // request well before the test gives up.
    impatient.setTimeoutMilliseconds(1000);

    // Each row's arrange runs just before its press. The server pointers are borrowed from objects
    // declared above, which outlive the loop. An ASSERT inside arrange returns from the lambda
    // alone, so the row goes on, already marked as failed.
    const struct {
        const char *failure;
        std::function<void()> arrange;
        VUKWOstrelWebService *server;
        QString message;
    } cases[] = {
        {"the service answers 500",
            [this] {
                // Scripted for one request, which the row's first press uses up.
                ASSERT_TRUE(m_service->script({{"behaviour", "raw"}, {"operation", "oauthurl"}, {"times", 1},
                    {"status", 500}, {"body", "down"}}));
            },
            m_server.get(), unreachable},
        {"the service stopped (its port closed)", [this] { ASSERT_TRUE(m_service->setListening(false)); },
            m_server.get(), unreachable},
        {"a stalled reply", [] {}, &impatient, unreachable},
        {"a self-signed certificate", [] {}, untrusting.get(), "The server's certificate is not trusted."},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.failure);
        row.arrange();
        auto model = makeModel(row.server);
        QSignalSpy progress(model.get(), &VUKLoginDialogModel::inProgressChanged);
        QSignalSpy dialogDismissed(model.get(), &VUKLoginDialogModel::dismissDialog);
        QSignalSpy said(model.get(), &VUKLoginDialogModel::messageChanged);
        model->okButtonPressed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->inProgress(); }, 20000));
        // Exactly two changes: to busy on the press and back to idle on the failure. This also
        // catches a press that started nothing, for which the wait above would end at once.
        EXPECT_EQ(progress.size(), 2);
        EXPECT_TRUE(dialogDismissed.isEmpty());
        EXPECT_FALSE(model->error());
        EXPECT_EQ(model->message(), row.message);
        // The message was empty before the press, so clearing it then emits nothing and the
        // failure's text is the only change.
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said.first().first().toString(), row.message);

        // Pressing again clears what was said while the next request runs.
        model->okButtonPressed();
        EXPECT_TRUE(model->message().isEmpty());
        // Ends the second request's attempt before the model goes out of scope at the end of the
        // row.
        model->cancel(VUKLoginDialogModel::ModalWindow::Dialog);
        // Undoes the row that closed the port, so that the next row finds the shared service
        // listening again.
        ASSERT_TRUE(m_service->setListening(true));
    }
    // The stalled row's request reached its service: a stall, not a refused connection.
    EXPECT_FALSE(stalling->requests().isEmpty());
    EXPECT_TRUE(stalling->violations().isEmpty()) << stalling->violations().join("\n").toStdString();
}

// What the dialog says of an outage is true of the sign-in it belongs to:
// with nobody signed in behind it (at start, after a sign-out) nothing can be
// keyed and Cancel ends the program; within a session it promises nothing.
TEST_F(VUKLoginDialogModelTest, AnOutageIsToldAsItIsForTheSignInAtHand)
{
    const auto text = [](const char *key) {
        return VUKBundle::text(QString::fromLatin1(key), VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"));
    };
    // `fault` words the wrong behaviour a row guards against, so that a failing check prints what
    // went wrong.
    const struct {
        const char *fault;
        bool cancelEndsProgram;
        QString message;
    } cases[] = {
        {"after a sign-out the dialog promises that the sets can still be keyed", true, text("ServiceUnreachable")},
        {"within a session the dialog says Cancel ends the program", false, text("ServiceUnreachableInSession")},
    };
    for (const auto &row : cases) {
        ASSERT_TRUE(m_service->setListening(false));
        auto d = dependencies(m_server.get());
        d.cancelEndsProgram = row.cancelEndsProgram;
        VUKLoginDialogModel model(std::move(d));
        model.okButtonPressed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.inProgress(); }, 20000)) << row.fault;
        EXPECT_EQ(model.message(), row.message) << row.fault;
        // The check above compares with whatever the bundle holds, so it would pass even if the
        // bundle's text made the promise. This one tests the words themselves.
        EXPECT_FALSE(model.message().contains(QStringLiteral("still be keyed"))) << row.fault;
        ASSERT_TRUE(m_service->setListening(true));
    }
    // Were the two texts alike, both rows would pass even if the model ignored cancelEndsProgram.
    EXPECT_NE(text("ServiceUnreachable"), text("ServiceUnreachableInSession"));
}

// The saved sign-in did not sign in: the dialog opens saying why it asks,
// and the first press of its button clears that.
TEST_F(VUKLoginDialogModelTest, TheDialogOpensSayingWhyTheSavedSignInWasNotEnough)
{
    const auto text = [](const char *key) {
        return VUKBundle::text(QString::fromLatin1(key), VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"));
    };
    // An outage as the sign-in reports it: the application's error outside, the transport's error
    // beneath it. The certificate error below is used bare, with no application error around it.
    VUKError behindNoConnection = VUKApplicationError::make(VUKApplicationError::LoginNoConnection);
    behindNoConnection.setUnderlyingError(VUKWURLErrorWithURLError(VUKWURLError(VUKWURLError::CannotConnectToHost)));
    const VUKError untrusted = VUKWURLErrorWithURLError(VUKWURLError(VUKWURLError::ServerCertificateUntrusted));
    // The kind of failure picks the text: Unauthorized or a missing user id reads as refused, an
    // unknown service error as unchecked, and no failure as silence. In these rows
    // cancelEndsProgram matters for the outage, where true gives ServiceUnreachable and false
    // ServiceUnreachableInSession.
    const struct {
        const char *fault;
        VUKError failure;
        bool cancelEndsProgram;
        QString message;
    } cases[] = {
        {"a first sign-in is told of a refusal it never had", VUKError(), true, QString()},
        {"a saved sign-in the service refused leaves the dialog silent",
            VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized), true, text("StoredSignInRefused")},
        {"a fault of the service leaves the dialog silent or calls the saved sign-in refused",
            VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnknown), true, text("StoredSignInUnchecked")},
        {"an account the service did not name leaves the dialog silent",
            VUKApplicationError::make(VUKApplicationError::LoginNoUserId), false, text("StoredSignInRefused")},
        {"an outage is called a refusal", behindNoConnection, true, text("ServiceUnreachable")},
        {"an outage within a session promises the sets", behindNoConnection, false,
            text("ServiceUnreachableInSession")},
        {"an untrusted certificate is called a refusal", untrusted, true,
            VUKWTransportFailure::urlError(untrusted)->localizedDescription()},
    };
    for (const auto &row : cases) {
        auto d = dependencies(m_server.get());
        d.cancelEndsProgram = row.cancelEndsProgram;
        d.storedCredentialFailure = row.failure;
        VUKLoginDialogModel model(std::move(d));
        EXPECT_EQ(model.message(), row.message) << row.fault;
        // The static function must agree with what the constructor put in the model, so both are
        // held to the same expected text.
        EXPECT_EQ(VUKLoginDialogModel::messageForStoredCredential(row.failure, row.cancelEndsProgram), row.message)
            << row.fault;
        model.okButtonPressed();
        EXPECT_TRUE(model.message().isEmpty()) << row.fault << ": the press left the old message";
        model.cancel(VUKLoginDialogModel::ModalWindow::Dialog);
    }
    // A text missing from the bundle would come back as its key on both sides of the comparisons
    // above, and the rows would still match. These two checks rule that out.
    EXPECT_NE(text("StoredSignInRefused"), QStringLiteral("StoredSignInRefused"));
    EXPECT_NE(text("StoredSignInUnchecked"), QStringLiteral("StoredSignInUnchecked"));
}

TEST_F(VUKLoginDialogModelTest, CancellingWhileARequestRunsEndsTheDialogAndTheLateAnswerChangesNothing)
{
    ASSERT_TRUE(
        m_service->script({{"behaviour", "delay"}, {"operation", "oauthurl"}, {"times", 1}, {"milliseconds", 300}}));
    auto model = makeModel(m_server.get());
    QSignalSpy presented(model.get(), &VUKLoginDialogModel::presentAuthorizationForm);
    QSignalSpy dialogDismissed(model.get(), &VUKLoginDialogModel::dismissDialog);
    model->okButtonPressed();
    // No event loop runs between the press and the cancel, so no answer can have been handled yet.
    // The dismissal is emitted inside cancel, which is why its count is read without a wait.
    model->cancel(VUKLoginDialogModel::ModalWindow::Dialog);
    ASSERT_EQ(dialogDismissed.size(), 1);
    EXPECT_EQ(dialogDismissed.first().first().value<std::uint32_t>(), VUKLoginDialogModel::LoginCancelled);
    EXPECT_FALSE(model->inProgress());
    // The answer arrives (the service logs the request) and is dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service->requests().size() == 1; }, 10000));
    // Twice the scripted 300 ms, so the delayed answer has time to come in before the checks that
    // nothing followed from it.
    QTest::qWait(600);
    EXPECT_TRUE(presented.isEmpty());
    EXPECT_EQ(dialogDismissed.size(), 1);
    EXPECT_FALSE(model->error());
}

TEST_F(VUKLoginDialogModelTest, WithoutAServiceOrALinkTheButtonBeeps)
{
    auto model = makeModel(nullptr);
    model->okButtonPressed();
    EXPECT_EQ(m_beeps, 1);
    EXPECT_FALSE(model->inProgress());
    // An empty address beeps like a missing service, taking the count from 1 to 2. The learn-more
    // link set in makeModel opens and leaves the count at 2.
    model->launchLink(model->links().troubleshootingURL);
    EXPECT_EQ(m_beeps, 2);
    model->launchLink(model->links().learnMoreURL);
    EXPECT_EQ(m_beeps, 2);
    EXPECT_EQ(m_opener.opened, QList<QUrl>{QUrl("https://www.quorvik.org/learn-more")});
}

TEST(VUKLoginDialogLinksTest, ATextThatIsEmptyOrItsOwnKeyGivesNoAddress)
{
    // The lookup gives the three kinds of answer: a real address, an empty text, and the key
    // itself for the remaining links. QUrl would take a bare key for a relative address, which is
    // not empty, so the key has to be recognised before an address is made of it.
    const auto links = VUKLoginDialogModel::linksFromStrings([](const QString &key) {
        if (key == "LearnMoreLink")
            return QString("https://www.quorvik.org/learn-more");
        if (key == "TroubleshootingLink")
            return QString();
        return key;
    });
    EXPECT_EQ(links.learnMoreURL, QUrl("https://www.quorvik.org/learn-more"));
    EXPECT_TRUE(links.troubleshootingURL.isEmpty());
    EXPECT_TRUE(links.createFreeAccountURL.isEmpty());
    EXPECT_TRUE(links.buyFerrowindKitURL.isEmpty());
}

} // namespace
