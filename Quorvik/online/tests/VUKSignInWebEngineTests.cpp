/*
 * Runs the sign-in dialog and the terms window with a real web engine page against the local test
 * service. The dialog's login() blocks while the user signs in, so each test queues the user's
 * actions as timers first and checks results after it returns. What the service recorded then
 * shows which requests really left the view.
 */
#include "VUKLoginDialog.h"
#include "VUKRecordingURLOpener.h"
#include "VUKTermsAndConditions.h"
#include "VUKWebEngineView.h"

#include "VUKSignInTestFixture.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// The cast is unchecked, so the view passed in must be a VUKWebEngineView.
QWebEnginePage *pageOf(VUKWebView *view)
{
    return static_cast<VUKWebEngineView *>(view)->engineView()->page();
}

// The requests the service received for `path`.
QList<QJsonObject> requestsFor(VUKTestService &service, const QString &path)
{
    // Matches keep the order of the service's record.
    QList<QJsonObject> found;
    for (const QJsonValue &value : service.requests()) {
        if (value.toObject().value("path").toString() == path)
            found.append(value.toObject());
    }
    return found;
}

class VUKSignInWebEngineTest : public VUKSignInTestFixture {
protected:
    // Call start() first: it creates m_server, and the dialog gets only a plain pointer to it,
    // which the fixture keeps alive.
    std::unique_ptr<VUKLoginDialog> makeDialog()
    {
        return std::make_unique<VUKLoginDialog>(dependencies(m_server.get()));
    }
};

TEST_F(VUKSignInWebEngineTest, TheServicesFormIsFilledInAndSentAndItsCodeExchanged)
{
    start();
    auto dialog = makeDialog();
    QWebEnginePage *page = pageOf(dialog->authorizationForm());
    bool submitted = false;
    // Once the form has loaded, the user types a name and presses the form's button.
    QObject::connect(page, &QWebEnginePage::loadFinished, dialog.get(), [&](bool ok) {
        // loadFinished comes for every page the view loads, so the path and the flag make sure
        // that the form is filled in once and no other page is touched.
        if (!ok || submitted || page->url().path() != "/oauth/authorize")
            return;
        submitted = true;
        page->runJavaScript("document.getElementById('user').value = 'tester';"
                            "document.getElementById('signin').click();");
    });
    // Fires once login() runs its event loop; a direct click here would come before the dialog is
    // waiting.
    QTimer::singleShot(0, dialog.get(), [&] { dialog->loginButton()->click(); });
    // A safety net: nothing may hang the test.
    QTimer::singleShot(30000, dialog.get(), [&] { dialog->cancelButton()->click(); });
    EXPECT_TRUE(dialog->login());
    EXPECT_TRUE(submitted);
    EXPECT_TRUE(dialog->loginSuccess());
    ASSERT_EQ(m_credentials.size(), 1);
    EXPECT_EQ(
        m_credentials.first(), VUKURLCredential("tester", "test-token", VUKURLCredential::Persistence::Permanent));
    const auto exchanges = requestsFor(*m_service, "/api/exchangeocode");
    // A single exchange shows that the code was not sent twice.
    ASSERT_EQ(exchanges.size(), 1);
    EXPECT_EQ(exchanges.first().value("body").toString(), R"({"code":"test-code"})");
    // The redirect itself never reached the service: it was caught in the view.
    EXPECT_TRUE(requestsFor(*m_service, "/api/branvel-login").isEmpty());
}

TEST_F(VUKSignInWebEngineTest, AFormBehindAnUntrustedCertificateDoesNotLoad)
{
    VUKTestService::Options options;
    options.tls = true;
    start(options);
    auto dialog = makeDialog();
    QWebEnginePage *page = pageOf(dialog->authorizationForm());
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    const QUrl form(m_service->baseUrl() + "/oauth/authorize?state=abcdefghi&redirect_uri=" + m_service->baseUrl()
        + "/api/branvel-login");
    ASSERT_EQ(form.scheme(), "https");
    // Emitting the signal directly brings up the form without pressing the login button.
    QTimer::singleShot(0, dialog.get(), [&] { Q_EMIT dialog->model().presentAuthorizationForm(form); });
    bool finished = false;
    // Queued after the form is presented. It waits for the load to end, then closes both windows
    // so that login() can return.
    QTimer::singleShot(0, dialog.get(), [&] {
        finished = loaded.wait(20000);
        dialog->authorizationDialog()->close();
        dialog->cancelButton()->click();
    });
    dialog->login();
    // Guards the next line, since first() on an empty spy is not allowed.
    ASSERT_TRUE(finished);
    EXPECT_FALSE(loaded.first().first().toBool());
    EXPECT_NE(page->title(), "Sign in");
    EXPECT_TRUE(requestsFor(*m_service, "/oauth/authorize").isEmpty()) << "no request crossed the refused connection";
}

TEST_F(VUKSignInWebEngineTest, TheAgreementsCountAsLoadedOnceThePageHasLoaded)
{
    start();
    VUKRecordingURLOpener opener;
    VUKTermsAndConditions window(opener);
    window.show();
    // Created before the link is set, so no load can finish unnoticed.
    QSignalSpy loaded(pageOf(window.agreementsView()), &QWebEnginePage::loadFinished);
    window.setAgreementsLink(QUrl("http://127.0.0.1:1/unreachable"));
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_FALSE(loaded.last().first().toBool());
    EXPECT_FALSE(window.agreementsLoaded()) << "a page that cannot be loaded is not read";

    window.setAgreementsLink(QUrl(m_service->baseUrl() + "/logged-out"));
    // The new load has only been started, so the agreements must not count as loaded yet.
    EXPECT_FALSE(window.agreementsLoaded());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.agreementsLoaded(); }, 20000));
    EXPECT_TRUE(loaded.last().first().toBool());
    EXPECT_EQ(requestsFor(*m_service, "/logged-out").size(), 1);
}

} // namespace
