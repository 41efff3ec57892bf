/*
 * Drives the sheets around a project's work: download progress, the reason for cancelling, the
 * list of expired sets and the project instructions. Each test shows a dialog on a real window,
 * acts on it by key, click or direct call, and compares the ending codes or delegate calls
 * collected in a list, so a second ending would be seen as well. The instructions tests add a
 * temporary project folder and fakes for the web view, the link opener and the prompts, which
 * record what the dialog asks of them.
 */
#include "VUKCancelReasonDialog.h"
#include "VUKExpiredBatchesDialog.h"
#include "VUKExpiredBatchesModel.h"
#include "VUKProjectInstructionsDialog.h"
#include "VUKProjectsProgress.h"
#include "VUKProjectsProgressDelegate.h"

#include "fakes/VUKAnsweringPrompts.h"
#include "fakes/VUKFakeWebView.h"
#include "fakes/VUKRecordingURLOpener.h"

#include "VUKProgressIndicator.h"
#include "VUKTestFiles.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both callbacks write to one list, so a test can check that cancel came before the ending, and
// with which result.
class RecordingProgressDelegate : public VUKProjectsProgressDelegate {
public:
    void dialogEnededWithResult(std::int64_t result) override { calls.append(QStringLiteral("ended %1").arg(result)); }
    void cancel() override { calls.append(QStringLiteral("cancel")); }
    QStringList calls;
};

class WorkflowTest : public testing::Test {
protected:
    WorkflowTest()
    {
        window.resize(700, 500);
        window.show();
    }
    QWidget window;
};

TEST_F(WorkflowTest, ProgressStepsMoveTheBarsAndStep3EndsWith1)
{
    RecordingProgressDelegate delegate;
    VUKProjectsProgress progress;
    progress.showProgressWithDelegate(&delegate, &window);
    ASSERT_TRUE(progress.isSheet());
    // Step 1 means the files are done: their bar stops at 100, the images bar starts to animate
    // and the dictionaries bar still waits at 0.
    progress.setCurrentState(1);
    EXPECT_FALSE(VUKProgressIndicator::isAnimating(progress.projectFiles()));
    EXPECT_EQ(progress.projectFiles()->value(), 100);
    EXPECT_TRUE(VUKProgressIndicator::isAnimating(progress.projectImages()));
    EXPECT_EQ(progress.projectDictionaries()->value(), 0);
    progress.setCurrentState(7); // unknown: nothing changes
    EXPECT_TRUE(VUKProgressIndicator::isAnimating(progress.projectImages()));
    // Going from 1 straight to 3 is accepted; step 3 alone ends the sheet with 1.
    progress.setCurrentState(3);
    EXPECT_EQ(delegate.calls, QStringList({QStringLiteral("ended 1")}));
    EXPECT_FALSE(progress.isVisible());
    // The sheet ended once: a late cancel or step changes nothing.
    progress.cancelProgress();
    progress.setCurrentState(3);
    EXPECT_EQ(delegate.calls, QStringList({QStringLiteral("ended 1")}));
}

TEST_F(WorkflowTest, CancellingTellsTheDelegateFirstThenEndsWith0)
{
    RecordingProgressDelegate delegate;
    VUKProjectsProgress progress;
    progress.showProgressWithDelegate(&delegate, &window);
    // One Cancel for the whole download, not one per bar.
    EXPECT_EQ(progress.findChildren<QPushButton *>().size(), 1);
    QTest::mouseClick(progress.cancelProject(), Qt::LeftButton);
    QTRY_COMPARE(delegate.calls, QStringList({QStringLiteral("cancel"), QStringLiteral("ended 0")}));
    // Escape on a new sheet cancels too.
    RecordingProgressDelegate second;
    VUKProjectsProgress escaped;
    escaped.showProgressWithDelegate(&second, &window);
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(second.calls, QStringList({QStringLiteral("cancel"), QStringLiteral("ended 0")}));
}

TEST_F(WorkflowTest, ADelegateMayReleaseTheProgressWhenItEnds)
{
    // This delegate gives up the dialog from inside the dialog's own callback. deleteLater holds
    // the deletion back until the event loop runs, so the code that made the call can still return
    // through a live object.
    class Releasing : public VUKProjectsProgressDelegate {
    public:
        void dialogEnededWithResult(std::int64_t) override { progress->deleteLater(); }
        void cancel() override { }
        QPointer<VUKProjectsProgress> progress;
    } delegate;
    delegate.progress = new VUKProjectsProgress;
    delegate.progress->showProgressWithDelegate(&delegate, &window);
    QTest::mouseClick(delegate.progress->cancelProject(), Qt::LeftButton);
    QTRY_VERIFY(delegate.progress.isNull());
}

TEST_F(WorkflowTest, CancelReasonDialog)
{
    VUKCancelReasonDialog dialog(QStringLiteral("Parish registers"));
    QList<int> ends;
    // The codes are appended rather than stored, so ending twice would leave two entries.
    dialog.beginSheetModalForWindow(&window, [&](int code) { ends.append(code); });
    EXPECT_EQ(dialog.projectNameLabel()->text(), QStringLiteral("Parish registers"));
    // A short name: the line follows the label to the row's end.
    EXPECT_TRUE(dialog.breakLine()->isVisible());
    // x + width - 1 is the label's last pixel column: a label at 10 that is 50 wide ends at 59, so
    // the line must start at 60 or beyond.
    EXPECT_GT(dialog.breakLine()->x(), dialog.projectNameLabel()->x() + dialog.projectNameLabel()->width() - 1);
    // QRect::right() is left + width - 1, so in a parent 300 wide the last column is 299.
    EXPECT_EQ(dialog.breakLine()->geometry().right(), dialog.breakLine()->parentWidget()->width() - 1);

    // Reason 0 by default: the text cannot be typed.
    EXPECT_EQ(dialog.cancelReasonEnum(), 0);
    EXPECT_TRUE(dialog.cancelReasonTextView()->isReadOnly());
    // The button's id in the group is the reason number, and picking 1 makes the text editable.
    dialog.cancelReasonSwitchMatrix()->button(1)->click();
    EXPECT_EQ(dialog.cancelReasonEnum(), 1);
    EXPECT_FALSE(dialog.cancelReasonTextView()->isReadOnly());
    QTest::keyClicks(dialog.cancelReasonTextView(), QStringLiteral("Pages missing"));
    // Back to reason 0: the typed text stays and is still the reason.
    dialog.cancelReasonSwitchMatrix()->button(0)->click();
    EXPECT_TRUE(dialog.cancelReasonTextView()->isReadOnly());
    // reason() returns the typed text whichever button is checked, so a caller that cares must
    // look at cancelReasonEnum() too.
    EXPECT_EQ(dialog.reason(), QStringLiteral("Pages missing"));
    dialog.okButtonClick();
    EXPECT_EQ(ends, QList<int>({1}));
}

TEST_F(WorkflowTest, CancelReasonDialogWithoutBatchOrWithALongName)
{
    // The braces matter: with parentheses this line would declare a function taking a function,
    // not a dialog.
    VUKCancelReasonDialog empty{QString()};
    EXPECT_TRUE(empty.projectNameLabel()->text().isEmpty());
    QList<int> ends;
    empty.beginSheetModalForWindow(&window, [&](int code) { ends.append(code); });
    QTest::keyClick(&empty, Qt::Key_Escape);
    EXPECT_EQ(ends, QList<int>({0}));

    // Three hundred wide letters leave no room in the row for the line, so it is hidden instead of
    // squeezed.
    VUKCancelReasonDialog crowded(QString(300, u'W'));
    crowded.beginSheetModalForWindow(&window);
    EXPECT_FALSE(crowded.breakLine()->isVisible());
    crowded.endWithCode(0);
}

TEST_F(WorkflowTest, ExpiredSetsDialogListsItsRowsAndEndsWith1)
{
    VUKExpiredBatchesDialog dialog;
    dialog.addExpiredBatch(QStringLiteral("1750-Baptisms-004"), QStringLiteral("Parish registers"));
    dialog.addExpiredBatch(QStringLiteral("1851-Census-112"), QStringLiteral("Census"));
    ASSERT_EQ(dialog.expiredBatches().size(), 2);
    // Rows keep the order in which they were added and are read by key, so index 1 is the second
    // set.
    EXPECT_EQ(dialog.expiredBatches().at(1).value(QStringLiteral("ImageSetId")).toString(),
        QStringLiteral("1851-Census-112"));
    EXPECT_EQ(dialog.tableView()->model()->rowCount(), 2);
    QList<int> ends;
    dialog.beginSheetModalForWindow(&window, [&](int code) { ends.append(code); });
    // Escape ends this sheet with 1, whereas the cancel reason dialog ends with 0: there is
    // nothing to refuse in a list that only informs.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(ends, QList<int>({1}));
    dialog.cleanExpiredBatches();
    EXPECT_TRUE(dialog.expiredBatches().isEmpty());
    // Neither a sheet nor modal: it just closes.
    dialog.show();
    dialog.closeDialog();
    EXPECT_FALSE(dialog.isVisible());
    // The second showing was not a sheet, so closing it must not call the earlier callback again.
    EXPECT_EQ(ends, QList<int>({1}));
}

// A project folder with a configuration file and its instructions pages.
class InstructionsTest : public WorkflowTest {
protected:
    // The raw pointer is taken before the view is moved into the dialog, which owns it from then
    // on; webView is valid only as long as the dialog lives.
    InstructionsTest()
    {
        write(QStringLiteral("en_123_config.xml"), "<config/>");
        write(QStringLiteral("en_123_instructions.html"), "<p>Key every name.</p>");
        auto view = std::make_unique<VUKFakeWebView>();
        webView = view.get();
        dialog = std::make_unique<VUKProjectInstructionsDialog>(prompts, opener, std::move(view));
    }
    void write(const QString &name, const QByteArray &bytes) { VUKTestFiles::writeFile(folder.filePath(name), bytes); }
    // The result tells whether the instructions were shown. The two flags before the window stay
    // false, for which the first test expects the keying caption.
    bool show(bool showAlways, const QString &user = QStringLiteral("Jane"))
    {
        return dialog->showProjectInstructionsWithUserName(user, QStringLiteral("123"), QStringLiteral("Parish"),
            folder.filePath(QStringLiteral("en_123_config.xml")), QStringLiteral("en"), showAlways, false, false,
            &window);
    }
    QTemporaryDir folder;
    VUKRecordingURLOpener opener;
    VUKAnsweringPrompts prompts;
    VUKFakeWebView *webView = nullptr;
    // Declared last so that it is destroyed first, while the prompts and the opener handed to it
    // still exist.
    std::unique_ptr<VUKProjectInstructionsDialog> dialog;
};

TEST_F(InstructionsTest, ShownOnceForAKindOfWorkAndAlwaysWhenAsked)
{
    ASSERT_TRUE(show(false));
    EXPECT_TRUE(dialog->isSheet());
    // The page is found from the configuration file's path: en_123_config.xml leads to
    // en_123_instructions.html in the same folder.
    EXPECT_EQ(webView->loads,
        QList<QUrl>({QUrl::fromLocalFile(folder.filePath(QStringLiteral("en_123_instructions.html")))}));
    EXPECT_EQ(webView->fontFamily, QStringLiteral("Lucida Grande"));
    EXPECT_EQ(webView->fontSize, 12);
    EXPECT_EQ(dialog->projectName()->text(), QStringLiteral("Parish"));
    EXPECT_EQ(dialog->instructionsType()->text(), QStringLiteral("Keying instructions"));
    // This marker records that the user has seen the page. Its name joins language, project and
    // the user name in lower case, so "Jane" gives en_123_jane.txt.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("en_123_jane.txt"))));
    dialog->closeDialog();
    EXPECT_FALSE(dialog->isVisible());

    // The marker now exists, so the automatic showing is skipped; showAlways on the next line
    // overrides it.
    EXPECT_FALSE(show(false)); // viewed already
    EXPECT_TRUE(show(true)); // the instructions command
    dialog->closeDialog();
    // Without a user name nothing is recorded, so it shows every time.
    EXPECT_TRUE(show(false, QString()));
    dialog->closeDialog();
    EXPECT_TRUE(show(false, QString()));
    dialog->closeDialog();
}

TEST_F(InstructionsTest, TypeTextByKindOfWork)
{
    // The first flag is true in both calls, so the second one decides between review and
    // arbitration. Only the caption matters here; x.html is never written.
    dialog->setInstrunctionWithProjectName(QStringLiteral("P"), folder.filePath(QStringLiteral("x.html")), true, true);
    EXPECT_EQ(dialog->instructionsType()->text(), QStringLiteral("Review instructions"));
    dialog->setInstrunctionWithProjectName(QStringLiteral("P"), folder.filePath(QStringLiteral("x.html")), true, false);
    EXPECT_EQ(dialog->instructionsType()->text(), QStringLiteral("Arbitration instructions"));
}

TEST_F(InstructionsTest, LinksOpenOutsideAndThePageStays)
{
    ASSERT_TRUE(show(true));
    const QUrl page = webView->url();
    using N = VUKWebLinkPolicy::Navigation;
    // navigate returns whether the page may load inside the view. A clicked web link is refused
    // there and handed to the opener instead.
    EXPECT_FALSE(webView->navigate(QUrl(QStringLiteral("https://example.org/guide")), N::LinkClicked));
    // This one was not clicked, so it is neither followed nor opened outside; a page cannot send
    // the user elsewhere by itself.
    EXPECT_FALSE(webView->navigate(QUrl(QStringLiteral("http://example.org/refresh")), N::Other));
    // A clicked file outside the project folder, like the script link after it, is dropped without
    // reaching the opener.
    EXPECT_FALSE(webView->navigate(QUrl(QStringLiteral("file:///etc/passwd")), N::LinkClicked));
    EXPECT_FALSE(webView->navigate(QUrl(QStringLiteral("javascript:alert(1)")), N::LinkClicked));
    EXPECT_EQ(webView->url(), page);
    EXPECT_EQ(opener.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.org/guide"))}));
    // A second page of the project opens in place.
    write(QStringLiteral("more.html"), "<p>More</p>");
    EXPECT_TRUE(webView->navigate(QUrl::fromLocalFile(folder.filePath(QStringLiteral("more.html"))), N::LinkClicked));
    dialog->closeDialog();
}

TEST_F(InstructionsTest, AProjectWithoutPagesShowsNothingAndWritesNoMarker)
{
    // The configuration file stays, so the project is still found and only its page is missing.
    QFile::remove(folder.filePath(QStringLiteral("en_123_instructions.html")));
    // Found by itself on opening a set: nothing is said. Asked for: a notice says there is none.
    EXPECT_FALSE(show(false));
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_FALSE(show(true));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(webView->loads.isEmpty());
    // Only the configuration file is left, so neither call wrote a marker. One written here would
    // make a page that arrives later count as viewed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("en_123_config.xml")}));
    // The single prompt comes from the second call, since the list was still empty after the
    // first.
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.first().objectName, QStringLiteral("NoProjectInstructions"));
    EXPECT_EQ(prompts.asked.first().windowTitle, QStringLiteral("Parish"));
    EXPECT_EQ(prompts.asked.first().text, QStringLiteral("This project has no instructions."));
}

} // namespace
