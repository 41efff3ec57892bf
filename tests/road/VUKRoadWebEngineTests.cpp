// The road through the real program's windows, in this process under an X
// server of its own: the program's services and application controller as
// `quorvik` makes them, pointed at the demonstration service; the sign-in
// window's real web form filled in and sent in the embedded browser; then
// the main window; File › Sign Out and the sign-in again. A picture of each
// window is kept in this build folder (road-webengine-*.png).
#include "VUKApplicationController.h"
#include "VUKBatchInfo.h"
#include "VUKLoginDialog.h"
#include "VUKProgramServices.h"
#include "VUKTestEvents.h"
#include "VUKTestService.h"
#include "VUKUserDefaults.h"
#include "VUKWebEngineView.h"
#include "VUKWindowController.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

QString picturePath(const char *name)
{
    return QStringLiteral(VUK_TEST_BINARY_DIR "/road-webengine-%1.png").arg(QLatin1String(name));
}

QMainWindow *shownMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<QMainWindow *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// What the user does in the sign-in window, once it is up (its picture is
// kept): presses "Sign In", and when the service's form has loaded in the
// embedded browser, types the user's name into it and presses its button.
class SignInHand : public QObject {
public:
    explicit SignInHand(QString user) : m_user(std::move(user))
    {
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, &SignInHand::look);
        arm();
    }

    // Waits for the next sign-in window.
    void arm()
    {
        formSent = false;
        m_poll.start();
    }

    bool formSent = false;
    bool pictured = false;
    int windows = 0;

private:
    void look()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<VUKLoginDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            m_poll.stop();
            ++windows;
            QWebEnginePage *page = static_cast<VUKWebEngineView *>(dialog->authorizationForm())->engineView()->page();
            disconnect(page, &QWebEnginePage::loadFinished, this, nullptr);
            connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
                if (!ok || formSent || page->url().path() != QLatin1String("/oauth/authorize"))
                    return;
                formSent = true;
                page->runJavaScript(QStringLiteral("document.getElementById('user').value = '%1';"
                                                   "document.getElementById('signin').click();")
                                        .arg(m_user));
            });
            if (windows == 1)
                pictured = dialog->grab().save(picturePath("sign-in"));
            QTest::mouseClick(dialog->loginButton(), Qt::LeftButton);
            return;
        }
    }

    QString m_user;
    QTimer m_poll;
};

TEST(VUKRoadWebEngine, TheProgramSignsInThroughItsWebFormShowsTheMainWindowAndSignsOutAndInAgain)
{
    QString problem;
    const auto service = VUKTestService::start({false, QString(), true}, &problem);
    ASSERT_NE(service, nullptr) << problem.toStdString();
    qputenv("QUORVIK_SERVICE_URL", service->keyingServiceUrl().toUtf8());
    qputenv("QUORVIK_STATS_SERVICE_URL", service->statisticsServiceUrl().toUtf8());
    const QString user = service->demo().value("user").toString();

    VUKProgramServices services;
    VUKApplicationController controller(services.services(), VUKUserDefaults::standardUserDefaults());
    SignInHand hand(user);
    // A first start: no credential yet, so the sign-in window comes first.
    controller.applicationDidFinishLaunching();
    EXPECT_TRUE(hand.formSent) << "the service's form never loaded in the sign-in window";
    EXPECT_TRUE(hand.pictured);

    ASSERT_TRUE(serveEventsUntil([] { return shownMainWindow() != nullptr; })) << "no main window";
    QMainWindow *window = shownMainWindow();
    // The two review feedback records of the demonstration are counted in the title.
    EXPECT_TRUE(serveEventsUntil([window] { return window->windowTitle() == "(2) Kesmora - Quorvik"; }))
        << window->windowTitle().toStdString();
    bool welcomed = false;
    for (const QLabel *label : window->findChildren<QLabel *>())
        welcomed = welcomed || label->text().contains(user);
    EXPECT_TRUE(welcomed) << "the window does not greet the user";
    EXPECT_FALSE(controller.windowController()->core().batchInfo().isBatchLoaded());
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().save(picturePath("image-sets")));

    const QStringList calls = service->calls();
    for (const char *call : {"GET /oauth/authorize", "POST /oauth/authorize", "POST /api/exchangeocode", "GetUserGuid",
             "GET /api/korzel/feedback"})
        EXPECT_TRUE(calls.contains(call)) << call << " missing from " << calls.join(' ').toStdString();

    // File › Sign Out: the service is told, and the sign-in window asks again.
    service->reset();
    QAction *signOut = controller.action(QStringLiteral("logout:"));
    ASSERT_NE(signOut, nullptr);
    hand.arm();
    signOut->trigger();
    EXPECT_EQ(hand.windows, 2) << "no sign-in window after the sign-out";
    EXPECT_TRUE(hand.formSent);
    const QStringList again = service->calls();
    EXPECT_TRUE(again.contains("GET /api/logout")) << again.join(' ').toStdString();
    EXPECT_LT(again.indexOf("GET /api/logout"), again.indexOf("POST /api/exchangeocode"))
        << again.join(' ').toStdString();
    EXPECT_TRUE(serveEventsUntil([window] { return window->windowTitle() == "(2) Kesmora - Quorvik"; }))
        << window->windowTitle().toStdString();
    EXPECT_TRUE(service->violations().isEmpty()) << service->violations().join('\n').toStdString();
}

} // namespace
