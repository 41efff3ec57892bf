// The road through the real program's windows, in this process under an X
// server of its own: the program's composition root (VUKProgram) as
// `quorvik` makes it, pointed at the demonstration service, with the road's
// network. The sign-in
// window's real web form is filled in and sent in the embedded browser; then
// the image-set mode downloads sets through its download dialog, a keying set
// is opened, keyed in the grids, finished and submitted by itself, a review
// set is rejected with its survey, a set is returned with its reason, a new
// feedback is counted in the window's title, and File › Sign Out signs in
// again. Then the program ends without signing out and starts again with the
// network gone: it comes up offline, with what the computer kept. Each step is driven with events on the real widgets
// and checked in the application and in the service's journal; a picture of each window is kept in this build folder
// (road-webengine-*.png).
#include "VUKApplicationController.h"
#include "VUKApplicationCore.h"
#include "VUKBatchInfo.h"
#include "VUKCancelReasonDialog.h"
#include "VUKDataSectionController.h"
#include "VUKDownloadImageSetDialog.h"
#include "VUKEnterDataMode.h"
#include "VUKEnterDataModeController.h"
#include "VUKFieldEntry.h"
#include "VUKGridView.h"
#include "VUKImageSetModeController.h"
#include "VUKLoginDialog.h"
#include "VUKOnlineService.h"
#include "VUKOutlineView.h"
#include "VUKProgram.h"
#include "VUKProgramDriver.h"
#include "VUKRejectBatchDialogController.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKRoadJournal.h"
#include "VUKRoadReachability.h"
#include "VUKSubmissionSurveyController.h"
#include "VUKTabView.h"
#include "VUKTestEvents.h"
#include "VUKTestPaths.h"
#include "VUKTestService.h"
#include "VUKUserDefaults.h"
#include "VUKWebEngineView.h"
#include "VUKWindowController.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using namespace VUKProgramDriver;

QString picturePath(const char *name)
{
    return VUKTestPaths::build(QStringLiteral(VUK_TEST_BUILD_SUBDIR "/road-webengine-%1.png")).arg(QLatin1String(name));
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

class VUKRoadWebEngine : public testing::Test {
protected:
    void SetUp() override
    {
        QString problem;
        m_service = startDemonstrationService(&problem);
        ASSERT_NE(m_service, nullptr) << problem.toStdString();
        m_user = m_service->demo().value("user").toString();
        start();
        m_hand = std::make_unique<SignInHand>(m_user);
    }

    void TearDown() override
    {
        m_hand.reset();
        stop();
    }

    // Makes the program as `quorvik` does; its online service asks the road's network.
    void start()
    {
        VUKProgram::Seams seams;
        seams.reachability = &m_reachability;
        m_program = std::make_unique<VUKProgram>(seams);
        m_controller = &m_program->controller();
    }

    // Quits as File › Quit does, without signing out, with the exit routine
    // of the event loop's end; then the program's objects go.
    void quit()
    {
        m_controller->quit();
        m_controller->core().applicationWillTerminate();
        stop();
    }

    // The program's objects go as at its end.
    void stop()
    {
        m_window = nullptr;
        m_controller = nullptr;
        m_program.reset();
    }

    VUKWindowControllerCore &window() { return m_controller->windowController()->core(); }
    VUKBatchInfo &openSet() { return window().batchInfo(); }
    QString selectedTab() { return m_controller->windowController()->selectedTabIdentifier(); }
    VUKImageSetModeController &imageSets()
    {
        return *dynamic_cast<VUKImageSetModeController *>(window().imageSetModeController());
    }
    VUKEnterDataModeController *enterData()
    {
        return dynamic_cast<VUKEnterDataModeController *>(window().enterDataModeController());
    }

    // The service's journal since the last mark.
    void markJournal()
    {
        m_callsMark = m_service->calls().size();
        m_requestsMark = m_service->requests().size();
    }
    QStringList callsSinceMark() { return m_service->calls().mid(m_callsMark); }
    QList<VUKRoadCall> soapCallsSinceMark(const QString &operation)
    {
        const QJsonArray all = m_service->requests();
        QJsonArray recent;
        for (qsizetype at = m_requestsMark; at < all.size(); ++at)
            recent.append(all.at(at));
        return vukRoadSoapCalls(recent, operation);
    }

    void picture(QWidget *widget, const char *name)
    {
        // Let the widget paint what it just received.
        QTest::qWait(50);
        EXPECT_TRUE(widget->window()->grab().save(picturePath(name))) << name;
    }

    // Waits until the image-set mode's rebuilt list holds these sets.
    void expectListed(const QString &names)
    {
        EXPECT_TRUE(serveEventsUntil([&] { return !imageSets().isRebuilding() && listedSets(imageSets()) == names; }))
            << "listed: \"" << listedSets(imageSets()).toStdString() << "\", expected \"" << names.toStdString() << '"';
    }

    // Clicks the listed set's row.
    void clickSet(const QString &name)
    {
        ASSERT_TRUE(VUKProgramDriver::clickSet(imageSets(), name)) << "no row for " << name.toStdString();
    }

    void clickWhenEnabled(QPushButton *button)
    {
        ASSERT_TRUE(VUKProgramDriver::clickWhenEnabled(button)) << "a button stays disabled";
    }

    // The first start: the sign-in window, the service's form, the main
    // window with the demonstration's feedback counted in its title.
    void signIn()
    {
        m_controller->applicationDidFinishLaunching();
        EXPECT_TRUE(m_hand->formSent) << "the service's form never loaded in the sign-in window";
        EXPECT_TRUE(m_hand->pictured);

        ASSERT_TRUE(serveEventsUntil([] { return shownMainWindow() != nullptr; })) << "no main window";
        m_window = shownMainWindow();
        EXPECT_TRUE(serveEventsUntil([this] { return m_window->windowTitle() == "(2) Kesmora - Quorvik"; }))
            << m_window->windowTitle().toStdString();
        bool welcomed = false;
        for (const QLabel *label : m_window->findChildren<QLabel *>())
            welcomed = welcomed || label->text().contains(m_user);
        EXPECT_TRUE(welcomed) << "the window does not greet the user";
        EXPECT_FALSE(openSet().isBatchLoaded());
        EXPECT_EQ(selectedTab(), VUKWindowControllerCore::ImageSetIdentifier);

        const QStringList calls = m_service->calls();
        for (const char *call : {"GET /oauth/authorize", "POST /oauth/authorize", "POST /api/exchangeocode",
                 "GetUserGuid", "GET /api/korzel/feedback"})
            EXPECT_TRUE(calls.contains(call)) << call << " missing from " << calls.join(' ').toStdString();
    }

    // Download › the dialog's tab › `count` sets › its notice; the sets listed after.
    void download(VUKDownloadImageSetDialogModel::Tab tab, int count, const char *pictureName)
    {
        markJournal();
        const QString problem = VUKProgramDriver::download(
            imageSets(), tab, count, [this, pictureName](VUKDownloadImageSetDialog &dialog) {
                if (pictureName)
                    picture(&dialog, pictureName);
            });
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_EQ(soapCallsSinceMark("GetBatch").size(), count);
    }

    // Types `text` into the grid's cell (a click selects it, its first letter
    // begins editing, the rest goes to the editor, Return ends it); the
    // field's value and validation state after.
    std::pair<QString, std::int32_t> type(VUKDataSection::Grid which, int row, int column, const QString &text)
    {
        return VUKProgramDriver::type(*enterData()->currentSectionController(), which, row, column, text);
    }

    // Waits for the automatic submit (or the rejection) the image-set mode
    // starts when the window comes back to it, and closes its notice.
    void waitForTheSubmit()
    {
        ASSERT_TRUE(serveEventsUntil([this] {
            return selectedTab() == VUKWindowControllerCore::ImageSetIdentifier && !imageSets().isSubmitting()
                && !openSet().isMarkedToSubmit();
        })) << "the set was not submitted";
        // The loop's end puts its notice up at once, if it has one.
        if (QMessageBox *notice = shown<QMessageBox>(QStringLiteral("submittedNotice")))
            press(notice, QMessageBox::AcceptRole);
        EXPECT_FALSE(openSet().isBatchLoaded());
    }

    std::unique_ptr<VUKTestService> m_service;
    QString m_user;
    VUKRoadReachability m_reachability;
    std::unique_ptr<VUKProgram> m_program;
    VUKApplicationController *m_controller = nullptr;
    std::unique_ptr<SignInHand> m_hand;
    QMainWindow *m_window = nullptr;
    qsizetype m_callsMark = 0;
    qsizetype m_requestsMark = 0;
};

TEST_F(VUKRoadWebEngine, SignsInDownloadsKeysSubmitsRejectsAReviewReturnsASetAndSignsOutThroughTheWindows)
{
    ASSERT_NO_FATAL_FAILURE(signIn());

    // The image-set mode: nothing on the computer yet, the getting-started page.
    expectListed(QString());
    EXPECT_TRUE(imageSets().gettingStartedPage()->isVisible());
    picture(m_window, "image-sets");

    // Three keying sets and the review set, through the download dialog.
    using Tab = VUKDownloadImageSetDialogModel::Tab;
    ASSERT_NO_FATAL_FAILURE(download(Tab::Keying, 3, "download"));
    ASSERT_NO_FATAL_FAILURE(download(Tab::Arbitration, 1, nullptr));
    expectListed("Parish 4711, Parish 4712, Parish 4713, Parish 4714");
    EXPECT_FALSE(imageSets().gettingStartedPage()->isVisible());
    picture(m_window, "image-set-list");

    // Open the first keying set: the enter-data mode with its first page.
    ASSERT_NO_FATAL_FAILURE(clickSet("Parish 4711"));
    clickWhenEnabled(imageSets().openButton());
    ASSERT_TRUE(serveEventsUntil([this] { return selectedTab() == VUKWindowControllerCore::EnterDataIdentifier; }))
        << "the set did not open for keying";
    ASSERT_NE(enterData(), nullptr);
    ASSERT_TRUE(serveEventsUntil([this] { return enterData()->currentSectionController() != nullptr; }));
    EXPECT_EQ(openSet().batchId(), 4711);
    EXPECT_EQ(openSet().keyType(), VUKBatchInfo::KeyTypeKeying);
    EXPECT_EQ(openSet().docCount(), 3);

    // Page 1: a parish outside the dictionary, then one in it; the year; a record.
    constexpr auto H = VUKDataSection::HeaderGrid;
    constexpr auto D = VUKDataSection::DetailsGrid;
    EXPECT_EQ(type(H, 0, 1, "Lindhom"), (std::pair<QString, std::int32_t>{"Lindhom", VUKFieldEntry::Invalid}));
    EXPECT_EQ(type(H, 0, 1, "Lindholm"), (std::pair<QString, std::int32_t>{"Lindholm", VUKFieldEntry::Valid}));
    EXPECT_EQ(type(H, 0, 2, "1852").second, VUKFieldEntry::Valid);
    EXPECT_EQ(type(D, 0, 1, "Berg").second, VUKFieldEntry::Valid);
    EXPECT_EQ(type(D, 0, 2, "Anna").second, VUKFieldEntry::Valid);
    EXPECT_EQ(type(D, 0, 3, "3").second, VUKFieldEntry::Valid);
    picture(m_window, "enter-data");

    // Next page twice, then the end: the question, and the set goes by itself.
    markJournal();
    EXPECT_EQ(openSet().currentDocIndex(), 1);
    clickWhenEnabled(enterData()->navigateNextButton());
    ASSERT_TRUE(serveEventsUntil([this] { return openSet().currentDocIndex() == 2; }))
        << "page 2 did not come; shown: " << shownWindows();
    EXPECT_EQ(type(H, 0, 1, "Vallby").second, VUKFieldEntry::Valid);
    EXPECT_EQ(type(D, 0, 1, "Dahl").second, VUKFieldEntry::Valid);
    EXPECT_EQ(type(D, 0, 3, "40").second, VUKFieldEntry::Valid);
    // Page 3 is left without records: the keyer is asked, and goes on.
    clickWhenEnabled(enterData()->navigateNextButton());
    ASSERT_TRUE(serveEventsUntil([this] { return openSet().currentDocIndex() == 3; }))
        << "page 3 did not come; shown: " << shownWindows();
    clickWhenEnabled(enterData()->navigateNextButton());
    QMessageBox *empty = waitForShown<QMessageBox>();
    ASSERT_NE(empty, nullptr) << "a page without records was left without asking";
    EXPECT_EQ(empty->text(), "No records were keyed on this image.");
    ASSERT_TRUE(press(empty, QMessageBox::AcceptRole) || press(empty, QMessageBox::YesRole)) << shownWindows();
    ASSERT_TRUE(serveEventsUntil([empty] { return !empty->isVisible(); }));
    QMessageBox *finish = waitForShown<QMessageBox>();
    ASSERT_NE(finish, nullptr) << "finishing the last page asked nothing";
    EXPECT_NE(finish, empty);
    picture(finish, "finish");
    ASSERT_TRUE(press(finish, QMessageBox::AcceptRole) || press(finish, QMessageBox::YesRole));
    ASSERT_NO_FATAL_FAILURE(waitForTheSubmit());
    const QList<VUKRoadCall> uploads = soapCallsSinceMark("UploadBatchData");
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].fields.value("batchID"), "4711");
    const QByteArray uploaded = QByteArray::fromBase64(uploads[0].fields.value("data").toLatin1());
    for (const char *value : {"Lindholm", "1852", "Berg", "Anna", "Vallby", "Dahl"})
        EXPECT_TRUE(uploaded.contains(value)) << value << " is not in the uploaded file";
    EXPECT_FALSE(uploaded.contains("Lindhom")) << "the mended parish replaced the first one";
    EXPECT_TRUE(vukRoadInOrder({"UploadBatchData", "UploadBatchStats", "CompleteBatch"}, callsSinceMark()))
        << callsSinceMark().join(' ').toStdString();
    expectListed("Parish 4712, Parish 4713, Parish 4714");
    picture(m_window, "submitted");

    // The review set: opened on keyer A's work, rejected back to the keyer
    // through File › Reject, the survey answered.
    ASSERT_NO_FATAL_FAILURE(clickSet("Parish 4713"));
    clickWhenEnabled(imageSets().openButton());
    ASSERT_TRUE(serveEventsUntil([this] { return selectedTab() == VUKWindowControllerCore::EnterDataIdentifier; }));
    EXPECT_EQ(openSet().keyType(), VUKBatchInfo::KeyTypeReview);
    picture(m_window, "review");
    markJournal();
    QAction *reject = m_controller->action(QStringLiteral("rejectReviewBatch:"));
    ASSERT_NE(reject, nullptr);
    m_controller->validateMenuItems();
    ASSERT_TRUE(reject->isEnabled());
    reject->trigger();
    auto *rejectDialog = waitForShown<VUKRejectBatchDialogController>();
    ASSERT_NE(rejectDialog, nullptr) << "no reject dialog";
    picture(rejectDialog, "reject");
    clickWhenEnabled(rejectDialog->okButton());
    auto *survey = waitForShown<VUKSubmissionSurveyController>();
    ASSERT_NE(survey, nullptr) << "no survey after the rejection";
    qint64 chosen = 0;
    for (const auto &answer : survey->model().answers())
        if (answer.code != 0 && !answer.asksForExplanation && chosen == 0)
            chosen = answer.code;
    ASSERT_NE(chosen, 0) << "the survey has no answer to choose";
    QTest::mouseClick(survey->checkBoxForCode(chosen), Qt::LeftButton);
    picture(survey, "survey");
    clickWhenEnabled(survey->submitButton());
    ASSERT_NO_FATAL_FAILURE(waitForTheSubmit());
    const QList<VUKRoadCall> rejections = soapCallsSinceMark("RejectBatch");
    ASSERT_EQ(rejections.size(), 1) << callsSinceMark().join(' ').toStdString();
    EXPECT_EQ(rejections[0].fields.value("batchID"), "4713");
    EXPECT_EQ(rejections[0].fields.value("rejectType"), "Keyer");
    const QList<VUKRoadCall> reviews = soapCallsSinceMark("SubmitReview");
    ASSERT_EQ(reviews.size(), 1);
    EXPECT_EQ(reviews[0].fields.value("reviewOptionID"), QString::number(chosen));
    EXPECT_FALSE(callsSinceMark().contains("UploadBatchData")) << "a rejected review uploads no data";
    expectListed("Parish 4712, Parish 4714");

    // A set returned with its reason.
    markJournal();
    ASSERT_NO_FATAL_FAILURE(clickSet("Parish 4712"));
    clickWhenEnabled(imageSets().returnButton());
    auto *reason = waitForShown<VUKCancelReasonDialog>();
    ASSERT_NE(reason, nullptr) << "no reason asked for the returned set";
    for (QAbstractButton *choice : reason->cancelReasonSwitchMatrix()->buttons())
        if (reason->cancelReasonSwitchMatrix()->id(choice) == 1)
            QTest::mouseClick(choice, Qt::LeftButton);
    ASSERT_EQ(reason->cancelReasonEnum(), 1);
    QTest::keyClicks(reason->cancelReasonTextView(), "Pages too faint");
    picture(reason, "return");
    reason->okButtonClick();
    expectListed("Parish 4714");
    const QList<VUKRoadCall> cancels = soapCallsSinceMark("CancelBatch");
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(cancels[0].fields.value("batchID"), "4712");
    EXPECT_TRUE(QJsonDocument(m_service->requests()).toJson().contains("Pages too faint"));

    // Feedback arrives: the service's list gains a review of the submitted
    // set. The first synchronisation ended before the window counted the two
    // unread feedbacks at sign-in, and the next is ten minutes away: the
    // store's synchronisation is run now, and the window counts three.
    const QJsonObject added = m_service->command(vukRoadAddFeedbackCommand(4711, "Parish 4711", 9041));
    ASSERT_TRUE(added.value("ok").toBool()) << QJsonDocument(added).toJson().toStdString();
    VUKReviewFeedbackStorage *feedback = &m_program->feedbackStorage();
    markJournal();
    feedback->performStorageSync();
    EXPECT_TRUE(serveEventsUntil([this] { return m_window->windowTitle() == "(3) Kesmora - Quorvik"; }))
        << m_window->windowTitle().toStdString();
    EXPECT_EQ(callsSinceMark(), QStringList{"GET /api/korzel/feedback"});
    EXPECT_TRUE(QFileInfo::exists(feedback->storageLocation() + QStringLiteral("/4711_9041.json")));
    picture(m_window, "feedback");

    // File › Sign Out: the service is told, and the sign-in window asks again.
    markJournal();
    QAction *signOut = m_controller->action(QStringLiteral("logout:"));
    ASSERT_NE(signOut, nullptr);
    m_hand->arm();
    signOut->trigger();
    EXPECT_EQ(m_hand->windows, 2) << "no sign-in window after the sign-out";
    EXPECT_TRUE(m_hand->formSent);
    const QStringList again = callsSinceMark();
    EXPECT_TRUE(again.contains("GET /api/logout")) << again.join(' ').toStdString();
    EXPECT_LT(again.indexOf("GET /api/logout"), again.indexOf("POST /api/exchangeocode"))
        << again.join(' ').toStdString();
    EXPECT_TRUE(serveEventsUntil([this] { return m_window->windowTitle() == "(3) Kesmora - Quorvik"; }))
        << m_window->windowTitle().toStdString();
    EXPECT_TRUE(m_service->violations().isEmpty()) << m_service->violations().join('\n').toStdString();

    // The program ends without signing out and starts again with the network
    // gone (any request that still gets out is answered by a closed
    // connection): the kept credential signs in offline, no window asks
    // anything, and the main window shows the kept set and the feedback from
    // the computer.
    quit();
    m_service->reset();
    ASSERT_TRUE(m_service->script({{"behaviour", "hang-up"}, {"operation", "*"}, {"times", -1}}));
    m_reachability.online = false;
    start();
    QStringList asked;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&asked] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (!dialog || !dialog->isVisible()
                || !(qobject_cast<QMessageBox *>(dialog) || qobject_cast<VUKLoginDialog *>(dialog)))
                continue;
            const auto *box = qobject_cast<QMessageBox *>(dialog);
            asked.append(box ? box->text() : QString::fromLatin1(dialog->metaObject()->className()));
            dialog->reject();
        }
    });
    answerer.start(50);
    m_controller->applicationDidFinishLaunching();
    // The offline start first finds the service unreachable: slow under the
    // sanitizers on a busy machine.
    ASSERT_TRUE(serveEventsUntil([] { return shownMainWindow() != nullptr; }, 60'000))
        << "no main window offline; asked: " << asked.join(" / ").toStdString();
    m_window = shownMainWindow();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(" / ").toStdString();
    EXPECT_EQ(m_hand->windows, 2) << "a sign-in window at the offline start";
    auto &online = m_program->onlineService();
    EXPECT_TRUE(online.isOffline());
    EXPECT_TRUE(online.userId().isEmpty());
    EXPECT_EQ(online.userName(), m_user);
    EXPECT_EQ(selectedTab(), VUKWindowControllerCore::ImageSetIdentifier);
    expectListed("Parish 4714");
    EXPECT_TRUE(serveEventsUntil([this] { return m_window->windowTitle() == "(3) Kesmora - Quorvik"; }))
        << m_window->windowTitle().toStdString();
    picture(m_window, "offline");
    answerer.stop();
    for (const QString &call : m_service->calls())
        EXPECT_EQ(call, "GET /api/korzel/feedback") << "asked the service while offline";
}

} // namespace
