// Every window and sheet of the program on a laptop's screen (the test runs
// once per screen size, see CMakeLists.txt), at the default grid font and at
// "Extra Large": each lies within the screen's available area and shows its
// buttons, tabs, column headers, labels and list cells whole (the commands
// under the records too), the page viewer keeps its minimize and maximize
// buttons, and the sign-in window shows its outage text whole. A picture of
// each is kept under the build folder (window-fit/<screen>/<font>/), the
// enter-data mode's with its page shown.
#include "VUKAssembledProgram.h"

#include "VUKAboutPanel.h"
#include "VUKApplicationPreferencesController.h"
#include "VUKDownloadImageSetDialog.h"
#include "VUKElidingToolButton.h"
#include "VUKFConstants.h"
#include "VUKFakeWebView.h"
#include "VUKGridView.h"
#include "VUKHandwritingPalette.h"
#include "VUKImageFocusedViewController.h"
#include "VUKImageViewer.h"
#include "VUKLoginDialog.h"
#include "VUKManagingPanelsAdditions.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewController.h"
#include "VUKProjectsProgress.h"
#include "VUKRejectBatchDialogController.h"
#include "VUKReviewFeedbacksViewController.h"
#include "VUKShortcutKeysDialog.h"
#include "VUKSubmissionSurveyController.h"
#include "VUKTabView.h"
#include "VUKTestPaths.h"
#include "VUKWindowFit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace VUKProgramDriver;

class VUKEveryWindow : public VUKAssembledProgram {
protected:
    // Opens every window and sheet with the "fontSize" preference at `fontSize`; pictures under `fontName`.
    void openEveryWindow(int fontSize, const char *fontName);

    QString pictures() const
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return VUKTestPaths::build(QStringLiteral(VUK_TEST_BUILD_SUBDIR "/window-fit/%1x%2/%3"))
            .arg(screen.width())
            .arg(screen.height())
            .arg(m_fontName);
    }

    // The window fits and cuts nothing; its picture is kept as `name`.
    void expectFits(QWidget *shownWindow, const QString &name)
    {
        ASSERT_NE(shownWindow, nullptr) << name.toStdString() << " is not shown; shown: " << shownWindows();
        QApplication::processEvents();
        EXPECT_TRUE(VUKWindowFit::keepPicture(shownWindow, pictures(), name)) << name.toStdString();
        const QStringList faults = VUKWindowFit::faults(shownWindow);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
        if (qobject_cast<VUKImageViewer *>(shownWindow))
            expectDocumentWindow(shownWindow, name);
        else if (!qobject_cast<QMainWindow *>(shownWindow))
            expectDialog(shownWindow, name);
    }

    // The page viewer is a window of its own beside the main window: the
    // keyer may minimize and maximize it.
    static void expectDocumentWindow(QWidget *shownWindow, const QString &name)
    {
        const QWindow *handle = shownWindow->windowHandle();
        ASSERT_NE(handle, nullptr) << name.toStdString();
        EXPECT_EQ(Qt::WindowType(int(handle->flags() & Qt::WindowType_Mask)), Qt::Window) << name.toStdString();
        EXPECT_TRUE(handle->flags().testFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            << name.toStdString() << " lost its minimize or maximize button";
    }

    // Every window but the main window is a dialog the window manager keeps
    // with its owner, and its title bar offers neither minimize nor maximize.
    static void expectDialog(QWidget *shownWindow, const QString &name)
    {
        const QWindow *handle = shownWindow->windowHandle();
        ASSERT_NE(handle, nullptr) << name.toStdString();
        // Before the main window shows (the sign-in), a window has no owner to be kept with.
        if (shownMainWindow()) {
            EXPECT_NE(handle->transientParent(), nullptr) << name.toStdString() << " has no owner window";
        }
        const Qt::WindowFlags flags = handle->flags();
        const Qt::WindowType type = Qt::WindowType(int(flags & Qt::WindowType_Mask));
        EXPECT_TRUE(type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool)
            << name.toStdString() << " is of window type " << int(type);
        EXPECT_FALSE(flags.testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            << name.toStdString() << " offers minimize or maximize";
    }

    void trigger(const QString &action)
    {
        controller().validateMenuItems();
        QAction *item = controller().action(action);
        ASSERT_NE(item, nullptr) << action.toStdString();
        ASSERT_TRUE(item->isEnabled()) << action.toStdString();
        item->trigger();
    }

    QString m_fontName;
};

void VUKEveryWindow::openEveryWindow(int fontSize, const char *fontName)
{
    m_fontName = QString::fromLatin1(fontName);
    m_preferences.setObject(kVUKPreferencesFontSize, fontSize);
    ASSERT_NO_FATAL_FAILURE(start());
    QMainWindow *main = shownMainWindow();
    ASSERT_NO_FATAL_FAILURE(expectFits(main, QStringLiteral("main-image-sets")));

    // The download dialog, each of its tabs, and the notice at its end.
    ASSERT_TRUE(VUKProgramDriver::download(
        imageSets(), Tab::Keying, 1,
        [this](VUKDownloadImageSetDialog &dialog) {
            for (Tab tab : {Tab::Arbitration, Tab::Keying}) {
                dialog.tabView()->selectTabWithIdentifier(VUKDownloadImageSetDialogModel::tabIdentifier(tab));
                expectFits(&dialog, QStringLiteral("download-%1").arg(int(tab)));
            }
            // The first reservation is held, so the progress sheet surely
            // shows; it is let go once the sheet has been looked at.
            ASSERT_TRUE(m_service->script(QJsonObject{{"behaviour", "hold"}, {"operation", "GetBatch"}, {"times", 1}}));
            QTimer::singleShot(0, [this] {
                expectFits(waitForShown<VUKProjectsProgress>(), QStringLiteral("download-progress"));
                EXPECT_TRUE(m_service->release(QStringLiteral("GetBatch")));
            });
        },
        [this](QMessageBox &notice) {
            expectFits(&notice, QStringLiteral("download-notice"));
        }).isEmpty());
    ASSERT_TRUE(VUKProgramDriver::download(imageSets(), Tab::Arbitration, 1).isEmpty());
    EXPECT_TRUE(serveEventsUntil([this] { return !imageSets().isRebuilding(); }));
    ASSERT_NO_FATAL_FAILURE(expectFits(main, QStringLiteral("main-image-sets-listed")));

    // A feedback's details, opened from the image-set mode's feedback list.
    VUKReviewFeedbacksViewController *feedbacks = feedbackList(*main);
    ASSERT_NE(feedbacks, nullptr) << "no feedback tab, or the demonstration's feedback is not listed";
    feedbacks->table()->selectRow(0);
    feedbacks->displayDetails();
    ASSERT_TRUE(serveEventsUntil([feedbacks] { return feedbacks->detailsPopover()->isVisible(); }));
    // The demonstration's feedback is one line: the window takes its size
    // once the page is laid out, and is looked at then. The program's web
    // views are fakes here, which lay nothing out: the page is measured as
    // the engine measures one line of text in the window's font (the text,
    // the body's margins of 8 and the paragraph's of 16).
    auto *detailsPage = dynamic_cast<VUKFakeWebView *>(feedbacks->detailsBrowser());
    ASSERT_NE(detailsPage, nullptr);
    const QFontMetrics metrics(feedbacks->detailsPopover()->font());
    const QSizeF oneLine(metrics.horizontalAdvance(QStringLiteral("Well keyed. Check the surnames on page 2.")) + 16,
        metrics.lineSpacing() + 2 * 8 + 2 * 16);
    bool measured = false;
    EXPECT_TRUE(serveEventsUntil([&] { return measured || (measured = detailsPage->answerMeasurement(oneLine)); }))
        << "the details page was never measured";
    const QWidget *details = feedbacks->detailsPopover();
    const int first = VUKReviewFeedbacksViewController::browserInitialBounds().height();
    EXPECT_LT(details->height(), first / 2)
        << "a feedback of one line in a window of " << details->width() << "x" << details->height();
    ASSERT_NO_FATAL_FAILURE(expectFits(feedbacks->detailsPopover(), QStringLiteral("feedback-details")));
    feedbacks->detailsPopover()->close();

    // The windows of the menus.
    trigger(QStringLiteral("showPreferences:"));
    ASSERT_NO_FATAL_FAILURE(expectFits(controller().appPreferences(), QStringLiteral("preferences")));
    controller().appPreferences()->close();
    trigger(QStringLiteral("orderFrontStandardAboutPanel:"));
    ASSERT_NO_FATAL_FAILURE(expectFits(waitForShown<VUKAboutPanel>(), QStringLiteral("about")));
    VUKManagingPanelsAdditions::customAboutPanel()->close();
    trigger(QStringLiteral("showHandwritingSample:"));
    ASSERT_NO_FATAL_FAILURE(expectFits(waitForShown<VUKHandwritingPalette>(), QStringLiteral("handwriting")));
    VUKManagingPanelsAdditions::handwritingPalette()->close();
    trigger(QStringLiteral("showShortcutKeys:"));
    VUKShortcutKeysDialog *shortcuts = waitForShown<VUKShortcutKeysDialog>();
    ASSERT_NO_FATAL_FAILURE(expectFits(shortcuts, QStringLiteral("keyboard-shortcuts")));
    shortcuts->close();

    // The enter-data mode: the page and the records share the window's height.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    // The picture is taken of the page as the keyer sees it, once it is decoded.
    VUKMediaImageView *pageView = enterData()->mediaImageViewController()->mediaView();
    if (pageView->isLoading()) {
        QSignalSpy loaded(pageView, &VUKMediaImageView::pageLoaded);
        ASSERT_TRUE(loaded.wait(30'000)) << "the page did not load";
    }
    EXPECT_TRUE(pageView->loadError().isNull()) << pageView->loadError().localizedDescription().toStdString();
    // The demonstration's form places its fields: the first field is highlighted on the page.
    const VUKImageFocusedViewController *highlight
        = enterData()->mediaImageViewController()->imageFocusedViewController();
    EXPECT_TRUE(highlight->isHighLightEnabled());
    EXPECT_FALSE(highlight->highLightRect().isEmpty());
    ASSERT_NO_FATAL_FAILURE(expectFits(main, QStringLiteral("main-enter-data")));
    // The title names the set and its project.
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("(Parish 4711 - Parish registers (demonstration))")))
        << main->windowTitle().toStdString();
    QWidget *page = enterData()->mediaImageViewController()->view();
    EXPECT_GE(page->height(), main->height() * 45 / 100)
        << "the page image has " << page->height() << " of " << main->height();
    VUKGridView *records = section().detailsGrid();
    const int rowHeight = records->verticalHeader()->defaultSectionSize();
    // A laptop's commonest screen at the default font shows eight records
    // beside the page; smaller screens and larger fonts at least five.
    const bool commonest = QGuiApplication::primaryScreen()->geometry().height() >= 768 && m_fontName == "Default";
    EXPECT_GE(records->viewport()->height() / rowHeight, commonest ? 8 : 5)
        << "the records grid shows " << records->viewport()->height() / rowHeight << " records in "
        << records->viewport()->height() << " px; the page has " << page->height();
    // Below the mode's tabs there is one line of text at most.
    const QRect tabs(window().tabView()->mapTo(main, QPoint()), window().tabView()->size());
    EXPECT_LE(main->height() - tabs.bottom(), main->fontMetrics().height() * 2)
        << "the window keeps " << main->height() - tabs.bottom() << " below the tabs";

    // Every command under the records shows its title whole at the
    // commonest screen's default font (VUKWindowFit reports a cut one).
    const QList<VUKElidingToolButton *> commands = section().view()->findChildren<VUKElidingToolButton *>();
    EXPECT_EQ(commands.size(), 13);
    for (const VUKElidingToolButton *command : commands) {
        EXPECT_TRUE(command->isVisible()) << command->toolTip().toStdString();
        EXPECT_TRUE(command->geometry().intersects(section().view()->rect())) << command->toolTip().toStdString();
    }

    // The page viewer, from the page pop-up.
    enterData()->openMediaFile(2);
    ASSERT_NO_FATAL_FAILURE(expectFits(waitForShown<VUKImageViewer>(), QStringLiteral("page-viewer")));
    m_program->imageViewer().close();

    // The questions of the enter-data mode.
    trigger(QStringLiteral("closeImageSet:"));
    QMessageBox *question = waitForShown<QMessageBox>();
    ASSERT_NO_FATAL_FAILURE(expectFits(question, QStringLiteral("question-close-set")));
    press(question, QMessageBox::RejectRole);
    QTimer::singleShot(0, [this] {
        QMessageBox *quitQuestion = waitForShown<QMessageBox>();
        expectFits(quitQuestion, QStringLiteral("question-quit"));
        if (quitQuestion)
            press(quitQuestion, QMessageBox::RejectRole);
    });
    window().close();
    ASSERT_TRUE(main->isVisible()) << "the refused quit closed the window";
    ASSERT_NO_FATAL_FAILURE(closeSet());

    // The review set: its reject dialog, then the survey.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4713")));
    trigger(QStringLiteral("rejectReviewBatch:"));
    auto *reject = waitForShown<VUKRejectBatchDialogController>();
    ASSERT_NO_FATAL_FAILURE(expectFits(reject, QStringLiteral("reject")));
    ASSERT_TRUE(clickWhenEnabled(reject->okButton()));
    auto *survey = waitForShown<VUKSubmissionSurveyController>();
    ASSERT_NO_FATAL_FAILURE(expectFits(survey, QStringLiteral("survey")));
}

// The sign-in window as a volunteer meets it after a sign-out while the
// service is down: Sign In says why it came to nothing, and every paragraph
// shows whole.
TEST_F(VUKEveryWindow, TheSignInWindowFitsWithTheOutageText)
{
    m_fontName = QStringLiteral("Default");
    const QString serviceId = QStringLiteral("%1: %2").arg(
        VUKBundle::mainBundle().bundleIdentifier(), QUrl(m_service->keyingServiceUrl()).host());
    m_keyring.removeCredentialsForService(serviceId);
    ASSERT_TRUE(m_service->setListening(false));
    // The volunteer's hands, while the sign-in's windows run their own loops:
    // Sign In, the message looked at, Cancel, and the notice that follows.
    enum class Step { SignIn, Message, Notice, Done } step = Step::SignIn;
    QElapsedTimer clock;
    clock.start();
    QTimer hands;
    QObject::connect(&hands, &QTimer::timeout, [this, &step, &clock] {
        VUKLoginDialog *dialog = shown<VUKLoginDialog>();
        if (step == Step::SignIn && dialog) {
            dialog->loginButton()->click();
            step = Step::Message;
        } else if (step == Step::Message && dialog && dialog->messageLabel()->isVisible()) {
            EXPECT_EQ(dialog->messageLabel()->text(),
                VUKBundle::text(
                    QStringLiteral("ServiceUnreachable"), VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")));
            expectFits(dialog, QStringLiteral("sign-in-outage"));
            // Cancel ends the program, as the text says.
            dialog->cancelButton()->click();
            step = Step::Notice;
        } else if (step == Step::Notice) {
            if (QMessageBox *notice = shown<QMessageBox>()) {
                press(notice, QMessageBox::AcceptRole);
                step = Step::Done;
            }
        } else if (step != Step::Done && clock.elapsed() > 60'000) {
            ADD_FAILURE() << "the sign-in's outage text did not come; shown: " << shownWindows();
            if (dialog)
                dialog->cancelButton()->click();
            step = Step::Notice;
        }
    });
    hands.start(50);
    m_program = std::make_unique<VUKProgram>(
        VUKProgramDriver::testSeams(m_preferences, m_keyring, m_reachability, m_browser));
    m_program->start();
    EXPECT_EQ(step, Step::Done);
    EXPECT_EQ(shownMainWindow(), nullptr);
    ASSERT_TRUE(m_service->setListening(true));
}

TEST_F(VUKEveryWindow, FitsAtTheDefaultFont)
{
    openEveryWindow(13, "Default");
}

TEST_F(VUKEveryWindow, FitsAtExtraLarge)
{
    openEveryWindow(15, "ExtraLarge");
}

} // namespace
