// The program as its composition root (VUKProgram) assembles it, offscreen,
// against the local demonstration service: each test starts the whole
// program with its real parts, and replaces only its outside edges (a
// keyring in memory holding the demonstration user's credential, a network
// it can switch off, web views without a browser engine, a browser that
// records). What a test checks is what a user gets: a wire the root does not
// make fails here.
#include "VUKApplicationController.h"
#include "VUKApplicationCore.h"
#include "VUKApplicationPreferencesController.h"
#include "VUKAssembledProgram.h"
#include "VUKAutoGuideView.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKColumnsInfo.h"
#include "VUKDataManager.h"
#include "VUKDataSectionController.h"
#include "VUKEnterDataModeController.h"
#include "VUKFDefaultKeychain.h"
#include "VUKFPathProvider.h"
#include "VUKFakeWebView.h"
#include "VUKField.h"
#include "VUKFieldEntry.h"
#include "VUKGridView.h"
#include "VUKImageGuidesGeometry.h"
#include "VUKImageGuidesView.h"
#include "VUKImageSetModeController.h"
#include "VUKImageViewer.h"
#include "VUKKeyboardWindow.h"
#include "VUKLine.h"
#include "VUKMediaImageViewController.h"
#include "VUKMemoryKeychainStore.h"
#include "VUKOnlineService.h"
#include "VUKProgram.h"
#include "VUKProgramDriver.h"
#include "VUKProjectInstructionsDialog.h"
#include "VUKRecentlyUsedWords.h"
#include "VUKRecordingURLOpener.h"
#include "VUKRejectBatchDialogController.h"
#include "VUKReviewFeedbacksViewController.h"
#include "VUKReviewVisits.h"
#include "VUKRoadJournal.h"
#include "VUKRoadReachability.h"
#include "VUKSubmissionSurveyController.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKTestPaths.h"
#include "VUKTestService.h"
#include "VUKURLCredential.h"
#include "VUKUserDefaults.h"
#include "VUKWaitLoginDialog.h"
#include "VUKWindowController.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace VUKProgramDriver;
using Tab = VUKDownloadImageSetDialogModel::Tab;
constexpr auto Header = VUKDataSection::HeaderGrid;
constexpr auto Details = VUKDataSection::DetailsGrid;

// A record cell: row and column of the details grid.
using Cell = std::pair<int, int>;

// The record cells of the page that wait for the reviewer, row by row.
QList<Cell> cellsWaitingForReview(const VUKDataSection &records)
{
    QList<Cell> waiting;
    for (int row = 0; row < int(records.rowCount(Details)) - 1; ++row) {
        for (int column = 1; column < int(records.columnCount(Details)); ++column) {
            const VUKFieldEntry *entry = records.entry(Details, row, column);
            if (entry && entry->fieldId() > 0 && entry->auditState() == VUKFieldEntry::NotReviewed)
                waiting.append({row, column});
        }
    }
    return waiting;
}

// The reviewer visits the record cell with a click.
void visit(VUKDataSectionController &section, const Cell &cell)
{
    VUKGridView *grid = section.grid(Details);
    const QModelIndex index = grid->model()->index(cell.first, cell.second);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
}

} // namespace

// The record grid's column layout is written when the program ends and
// applied when the set is opened again; the preferences' button clears it.
TEST_F(VUKAssembledProgram, AColumnLayoutOutlivesAQuitAndThePreferencesClearIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Keying, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    QHeaderView *header = recordHeader();
    ASSERT_GE(header->count(), 4);
    const int surname = 1; // the first data column, after the row headers
    const int defaultWidth = header->sectionSize(surname);
    header->resizeSection(surname, defaultWidth + 57);
    header->moveSection(header->visualIndex(surname), header->count() - 1);
    const int movedWidth = header->sectionSize(surname);
    ASSERT_EQ(header->visualIndex(surname), header->count() - 1);
    const QString store = QDir(VUKFPathProvider::applicationPath()).filePath(VUKColumnsInfo::fileName());
    EXPECT_FALSE(QFile::exists(store)) << "written before the program ends";
    quit();
    EXPECT_TRUE(QFile::exists(store)) << "the layouts were not written at the end";

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    header = recordHeader();
    EXPECT_EQ(header->visualIndex(surname), header->count() - 1) << "the moved column is back in place";
    EXPECT_EQ(header->sectionSize(surname), movedWidth) << "the width was not kept";

    // Edit › Preferences: the button clears the layouts, and the open grid follows.
    controller().action(QStringLiteral("showPreferences:"))->trigger();
    VUKApplicationPreferencesController *preferences = controller().appPreferences();
    ASSERT_TRUE(preferences->isVisible());
    ASSERT_TRUE(preferences->restoreToDefaultsButton()->isEnabled()) << "the clear button is off";
    preferences->restoreToDefaultsButton()->click();
    EXPECT_FALSE(QFile::exists(store));
    EXPECT_EQ(header->visualIndex(surname), surname) << "the grid kept the cleared layout";
    preferences->hide();
    quit();

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    EXPECT_EQ(recordHeader()->visualIndex(surname), surname);
    EXPECT_EQ(recordHeader()->sectionSize(surname), defaultWidth);
}

// A keyer who stops in the middle of a page and opens the set again, after
// the program ended, goes on where keying stopped, not at the page's first
// field; a page reached from there starts at its first field.
TEST_F(VUKAssembledProgram, ASetOpenedAgainAfterAQuitResumesWhereKeyingStopped)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Keying, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    window().show();
    window().activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&window()));
    EXPECT_EQ(section().section().currentCell(), (VUKDataSection::Cell{Header, 0, 1}));
    ASSERT_EQ(type(section(), Header, 0, 1, QStringLiteral("Sunne")).first, "Sunne");
    ASSERT_EQ(type(section(), Details, 0, 1, QStringLiteral("Berg")).first, "Berg");
    quit();

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    EXPECT_EQ(openSet().currentDocIndex(), 1);
    EXPECT_EQ(section().section().currentCell(), (VUKDataSection::Cell{Details, 0, 2}))
        << "the set did not open where keying stopped";
}

// Dragging the record guide over the page stores the guides of the selected
// record and the records below it in the batch file.
TEST_F(VUKAssembledProgram, DraggingTheRecordGuideStoresRecordGuidesInTheBatchFile)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Keying, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    window().resize(1200, 900);
    window().show();
    ASSERT_EQ(type(section(), Details, 0, 1, QStringLiteral("Berg")).second, VUKFieldEntry::Valid);
    ASSERT_EQ(type(section(), Details, 1, 1, QStringLiteral("Dahl")).second, VUKFieldEntry::Valid);
    // The first record is the selected one.
    ASSERT_EQ(type(section(), Details, 0, 2, QStringLiteral("Anna")).second, VUKFieldEntry::Valid);

    VUKImageGuidesView *guides = enterData()->mediaImageViewController()->guidesView();
    guides->setGuidesMode(true);
    guides->setAutoGuide(true);
    VUKAutoGuideView *band = guides->autoGuideView();
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(band->isVisible());
    const QPointF before = guides->coordinate();
    // The band is taken by its middle and dragged 40 points down the page.
    const QPoint grip = VUKImageGuidesGeometry::bandMoveArea(band->size()).center().toPoint();
    QTest::mousePress(band, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(band, grip + QPoint(0, 20));
    QTest::mouseMove(band, grip + QPoint(0, 40));
    QTest::mouseRelease(band, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, 40));
    const QPointF guide = guides->coordinate();
    ASSERT_NE(guide, before) << "the drag did not move the band";

    const VUKFieldEntry *first = section().section().entry(Details, 0, 1);
    const VUKFieldEntry *second = section().section().entry(Details, 1, 1);
    ASSERT_TRUE(first && second);
    const qint64 firstField = first->fieldId();
    const qint64 secondField = second->fieldId();
    const QString batchFile = window().core().batchData().batchFileName();
    ASSERT_NO_FATAL_FAILURE(closeSet());

    VUKDataManager saved(batchFile);
    const auto guideOf = [&saved](qint64 fieldId) {
        const VUKFieldPtr field = saved.fieldWithFieldId(fieldId);
        const VUKLinePtr line = field ? field->line() : nullptr;
        return line ? std::pair{line->y(), line->gh()} : std::pair<std::optional<qint64>, std::optional<qint64>>{};
    };
    const qint64 position = std::lround(guide.x());
    const qint64 height = std::lround(guide.y());
    EXPECT_EQ(guideOf(firstField), (std::pair<std::optional<qint64>, std::optional<qint64>>{position, height}))
        << "the selected record's guide";
    EXPECT_EQ(
        guideOf(secondField), (std::pair<std::optional<qint64>, std::optional<qint64>>{position - height, height}))
        << "the next record's guide lies one record height down the page";
}

// A dictionary shipped encrypted in the program's "Dictionaries" folder is
// read with the key and vector the service handed out at sign-in: its words
// validate, and it takes the place of the downloaded one of the same name.
TEST_F(VUKAssembledProgram, AnEncryptedDictionaryValidatesWithTheServicesKey)
{
    // The program's resources, with a "Dictionaries" folder of its own.
    const QString resources = VUKTestEnvironment::homePath() + QStringLiteral("/resources");
    ASSERT_TRUE(QDir().mkpath(resources + QStringLiteral("/Dictionaries")));
    const QDir shipped(VUKBundle::mainBundle().resourcePath());
    for (const QString &entry : shipped.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        ASSERT_TRUE(QFile::link(shipped.filePath(entry), resources + u'/' + entry)) << entry.toStdString();
    QByteArray plain = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dictionary><w>Quorvikby</w></Dictionary>\n";
    while (plain.size() % 16 != 0)
        plain.append(' ');
    // AES-128-CBC without padding, with the key (bytes 0 to 15) and vector
    // (bytes 16 to 31) the local service hands out.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        {QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"), QStringLiteral("-nopad"), QStringLiteral("-K"),
            QStringLiteral("000102030405060708090a0b0c0d0e0f"), QStringLiteral("-iv"),
            QStringLiteral("101112131415161718191a1b1c1d1e1f")});
    openssl.write(plain);
    openssl.closeWriteChannel();
    ASSERT_TRUE(openssl.waitForFinished(30'000));
    const QByteArray encrypted = openssl.readAllStandardOutput();
    ASSERT_EQ(encrypted.size(), plain.size()) << openssl.readAllStandardError().toStdString();
    QFile dictionary(resources + QStringLiteral("/Dictionaries/Parishes.dic"));
    ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
    dictionary.write(encrypted);
    dictionary.close();
    VUKBundle::mainBundle().setResourcePath(resources);

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_FALSE(m_program->onlineService().symKey().isEmpty()) << "the sign-in fetched no key";
    ASSERT_NO_FATAL_FAILURE(download(Tab::Keying, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    EXPECT_EQ(type(section(), Header, 0, 1, QStringLiteral("Quorvikby")).second, VUKFieldEntry::Valid)
        << "the shipped dictionary was not decrypted";
    EXPECT_EQ(type(section(), Header, 0, 1, QStringLiteral("Lindholm")).second, VUKFieldEntry::Invalid)
        << "the downloaded dictionary was read instead of the shipped one";
}

// In a review set, a field the reviewer changed goes back to keyer A's value
// (the value it showed when the set opened) with the Edit menu's key, pressed
// on the grid with the field selected; the batch file keeps the reverted value.
TEST_F(VUKAssembledProgram, TheRevertKeyRestoresKeyerAsValueInAReviewSet)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Arbitration, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4713")));
    ASSERT_EQ(openSet().keyType(), VUKBatchInfo::KeyTypeReview);
    window().show();
    window().activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&window()));

    struct Case {
        const char *field;
        VUKDataSection::Grid grid;
        int row, column;
        const char *reviewed; // what the reviewer types over keyer A's value
    };
    const Case cases[] = {
        {"the header's parish", Header, 0, 1, "Vallby"},
        {"a record's given name", Details, 1, 2, "Brita"},
    };
    QList<std::pair<qint64, QString>> reverted; // field ids and keyer A's values
    for (const Case &c : cases) {
        const auto entry = [this, &c] { return section().section().entry(c.grid, c.row, c.column); };
        ASSERT_NE(entry(), nullptr) << c.field;
        const QString keyerA = entry()->value();
        ASSERT_FALSE(keyerA.isEmpty()) << c.field << " opened without keyer A's value";
        ASSERT_EQ(type(section(), c.grid, c.row, c.column, QString::fromLatin1(c.reviewed)).first, c.reviewed)
            << c.field;

        VUKGridView *grid = section().grid(c.grid);
        const QModelIndex cell = grid->model()->index(c.row, c.column);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
        ASSERT_EQ(section().section().currentCell(), (VUKDataSection::Cell{c.grid, c.row, c.column})) << c.field;
        controller().validateMenuItems();
        EXPECT_TRUE(controller().action(QStringLiteral("revertToOriginalValue:"))->isEnabled()) << c.field;
        QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(entry()->value(), keyerA) << c.field << " was not reverted";
        EXPECT_EQ(grid->model()->index(c.row, c.column).data().toString(), keyerA) << c.field << " shows another value";
        reverted.append({entry()->fieldId(), keyerA});
    }

    const QString batchFile = window().core().batchData().batchFileName();
    ASSERT_NO_FATAL_FAILURE(closeSet());
    VUKDataManager saved(batchFile);
    for (const auto &[fieldId, keyerA] : reverted) {
        const VUKFieldPtr field = saved.fieldWithFieldId(fieldId);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->value(), keyerA) << "the batch file kept the reviewer's value";
    }
}

// A session that started without network signs in before the finished
// review goes, so that its survey answers reach the service with the user.
TEST_F(VUKAssembledProgram, AReviewFinishedAfterAnOfflineStartSignsInFirstAndSendsTheSurveyAnswers)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Arbitration, 1));
    const QString userId = m_program->onlineService().userId();
    ASSERT_FALSE(userId.isEmpty());
    quit();

    m_reachability.online = false;
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(m_program->onlineService().isOffline());
    ASSERT_TRUE(m_program->onlineService().userId().isEmpty());
    // The network comes back while the session is still offline.
    m_reachability.online = true;
    const qsizetype callsBefore = m_service->calls().size();

    // The review is rejected back to the keyer and its survey answered.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4713")));
    ASSERT_EQ(openSet().keyType(), VUKBatchInfo::KeyTypeReview);
    controller().validateMenuItems();
    controller().action(QStringLiteral("rejectReviewBatch:"))->trigger();
    auto *reject = waitForShown<VUKRejectBatchDialogController>();
    ASSERT_NE(reject, nullptr) << "no reject dialog";
    ASSERT_TRUE(clickWhenEnabled(reject->okButton()));
    auto *survey = waitForShown<VUKSubmissionSurveyController>();
    ASSERT_NE(survey, nullptr) << "no survey after the rejection";
    EXPECT_EQ(survey, m_program->survey());
    qint64 chosen = 0;
    for (const auto &answer : survey->model().answers())
        if (answer.code != 0 && !answer.asksForExplanation && chosen == 0)
            chosen = answer.code;
    ASSERT_NE(chosen, 0);
    QTest::mouseClick(survey->checkBoxForCode(chosen), Qt::LeftButton);
    ASSERT_TRUE(clickWhenEnabled(survey->submitButton()));

    // Back in the image sets, the set goes by itself: the session signs in first.
    EXPECT_TRUE(serveEventsUntil([this] {
        return !imageSets().isSubmitting() && !imageSets().isRebuilding()
            && !listedSets(imageSets()).split(QStringLiteral(", ")).contains(QStringLiteral("Parish 4713"));
    })) << "the set stays; shown: "
        << shownWindows();
    if (QMessageBox *notice = shown<QMessageBox>(QStringLiteral("submittedNotice")))
        press(notice, QMessageBox::AcceptRole);
    EXPECT_EQ(m_program->onlineService().userId(), userId) << "the session is still offline";
    const QStringList calls = m_service->calls().mid(callsBefore);
    EXPECT_TRUE(vukRoadInOrder({"GetUserGuid", "RejectBatch", "SubmitReview"}, calls)) << calls.join(' ').toStdString();
    const QList<VUKRoadCall> reviews = vukRoadSoapCalls(m_service->requests(), QStringLiteral("SubmitReview"));
    ASSERT_EQ(reviews.size(), 1);
    EXPECT_EQ(reviews[0].fields.value(QStringLiteral("userID")), userId) << "the answers went without the user";
    EXPECT_EQ(reviews[0].fields.value(QStringLiteral("reviewOptionID")), QString::number(chosen));
}

// A start while the service takes every connection and never answers: the
// wait window says at once that it signs in, not when the first call gives
// up a minute later, and its Cancel goes on offline at once, as a start
// that finds the service stopped does. Quitting then ends at once too.
TEST_F(VUKAssembledProgram, AStartWithAStalledServiceSaysItSignsInAndItsCancelGoesOnOffline)
{
    // A first start online keeps what an offline start checks.
    ASSERT_NO_FATAL_FAILURE(start());
    quit();
    ASSERT_TRUE(m_service->script({{"behaviour", "stall"}, {"operation", "*"}, {"times", -1}}));

    // The deadlines below are failure guards only: each call stalls for a minute.
    QElapsedTimer clock;
    clock.start();
    qint64 shownAfter = -1;
    qint64 cancelledAfter = -1;
    QString title;
    bool cancelShown = false;
    VUKWaitLoginDialog::setShownHook([&](VUKWaitLoginDialog *dialog) {
        shownAfter = clock.elapsed();
        title = dialog->windowTitle();
        // Once the sign-in waits for the service.
        serveEventsUntil([this] { return m_service->calls().contains(QStringLiteral("GetUserGuid")); });
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        cancelShown = cancel && cancel->isVisible();
        if (!cancelShown)
            return;
        cancelledAfter = clock.elapsed();
        cancel->click();
    });
    ASSERT_NO_FATAL_FAILURE(start());
    VUKWaitLoginDialog::setShownHook(nullptr);
    const qint64 windowAfter = clock.elapsed();

    EXPECT_EQ(title, VUKBundle::text(QStringLiteral("LoggingIn")));
    EXPECT_GE(shownAfter, 0);
    EXPECT_LT(shownAfter, 20'000) << "nothing was on the screen while the service was asked";
    ASSERT_TRUE(cancelShown) << "the wait had no Cancel";
    EXPECT_LT(windowAfter - cancelledAfter, 20'000) << "the Cancel waited for the service";
    EXPECT_TRUE(m_program->onlineService().userId().isEmpty());
    EXPECT_EQ(m_program->onlineService().userName(), m_service->demo().value(QStringLiteral("user")).toString())
        << "the session is not the offline one of the stored credential";
    clock.restart();
    quit();
    EXPECT_LT(clock.elapsed(), 20'000) << "quitting waited for the service";
}

// A start while the service is stopped works offline and the welcome says
// so; once the service answers again, showing the image sets makes the
// session online by itself and the welcome follows, without a download.
TEST_F(VUKAssembledProgram, TheWelcomeStopsSayingOfflineOnceTheServiceIsBack)
{
    // A first start online keeps what an offline start checks.
    ASSERT_NO_FATAL_FAILURE(start());
    quit();
    ASSERT_TRUE(m_service->setListening(false));
    ASSERT_NO_FATAL_FAILURE(start());
    QLabel *welcome = window().userNameControl();
    ASSERT_TRUE(serveEventsUntil([&] { return !welcome->text().isEmpty(); }));
    const QString offline = welcome->text();
    ASSERT_TRUE(m_program->onlineService().userId().isEmpty());
    EXPECT_TRUE(offline.contains(QStringLiteral("offline"))) << offline.toStdString();

    ASSERT_TRUE(m_service->setListening(true));
    // The image sets show again (as after keying).
    imageSets().reloadData();
    EXPECT_TRUE(serveEventsUntil([&] { return !m_program->onlineService().userId().isEmpty(); }))
        << "the session stayed offline with the service back";
    EXPECT_TRUE(serveEventsUntil([&] { return welcome->text() != offline; }))
        << "the welcome still says " << welcome->text().toStdString();
    EXPECT_FALSE(welcome->text().contains(QStringLiteral("offline"))) << welcome->text().toStdString();
    EXPECT_EQ(VUKProgramDriver::shown<QMessageBox>(), nullptr) << "going online asked something";
    expectListedSoon();
}

// Closing the main window also closes the image viewer, and the program ends.
TEST_F(VUKAssembledProgram, ClosingTheMainWindowClosesTheImageViewerAndEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Keying, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    enterData()->openMediaFile(2);
    VUKImageViewer &viewer = m_program->imageViewer();
    ASSERT_TRUE(viewer.isVisible()) << "the page pop-up showed no image viewer";

    // The keyer closes the window and confirms the question; the event loop ends by itself.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QMessageBox *question = shown<QMessageBox>())
            press(question, QMessageBox::AcceptRole);
    });
    answer.start(50);
    QTimer::singleShot(0, &window(), [this] { window().close(); });
    QTimer stillRunning;
    QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stillRunning.start(10'000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program kept running; shown: " << shownWindows();
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(viewer.isVisible()) << "the image viewer stayed";
}

// Preferences open at once while the keying service takes its time over the
// user's role; the review options follow the answer.
TEST_F(VUKAssembledProgram, PreferencesOpenAtOnceWhileTheServiceWithholdsTheRole)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(m_service->script(
        QJsonObject{{"behaviour", "delay"}, {"operation", "GetUserRole"}, {"milliseconds", 30'000}, {"times", 1}}));
    controller().action(QStringLiteral("showPreferences:"))->trigger();
    VUKApplicationPreferencesController *preferences = controller().appPreferences();
    // The window is up and the question still open: nothing waited for the answer.
    EXPECT_TRUE(preferences->isVisible());
    EXPECT_TRUE(preferences->isRoleRequestPending());
    EXPECT_FALSE(preferences->reviewingFormsButton()->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(preferences->isRoleRequestPending());
    // The program ends while the question is open: the request is cancelled.
}

// The program ends while the statistics service keeps the pane's first call
// unanswered (and would for a minute): the call is cancelled, so the pane's
// work on its worker thread has ended by the time the program's objects are
// gone, instead of going on to its next call on a service already freed.
TEST_F(VUKAssembledProgram, QuittingWhileAStatisticsCallStallsLeavesNoWorkBehind)
{
    ASSERT_TRUE(m_service->script(QJsonObject{{"behaviour", "stall"}, {"operation", "GetUserInfo"}, {"times", 1}}));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(serveEventsUntil([this] { return m_service->calls().contains(QStringLiteral("GetUserInfo")); }))
        << "the statistics pane asked nothing";

    quit();
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0)
        << "work of the program still runs after its objects are gone";
}

// Help › Acknowledgements opens the program's page, which names every
// library outside the program that the program links.
TEST_F(VUKAssembledProgram, TheAcknowledgementsNameEveryLibraryTheProgramLinks)
{
    ASSERT_NO_FATAL_FAILURE(start());
    controller().action(QStringLiteral("viewProductAcknowledgements:"))->trigger();
    ASSERT_EQ(m_documents.size(), 1) << "no page was opened";
    QFile page(m_documents.first().toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString text = QString::fromUtf8(page.readAll());

    // The libraries each binary of the program needs, its own followed down.
    const QDir ours(VUKTestPaths::build(QStringLiteral(VUK_PROGRAM_LIBRARIES)));
    QStringList binaries{VUKTestPaths::build(QStringLiteral(VUK_QUORVIK_PROGRAM))};
    QSet<QString> seen;
    QSet<QString> outside;
    while (!binaries.isEmpty()) {
        const QString binary = binaries.takeFirst();
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), binary});
        ASSERT_TRUE(readelf.waitForFinished(30'000));
        const QString table = QString::fromUtf8(readelf.readAllStandardOutput());
        static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
        for (auto it = needed.globalMatch(table); it.hasNext();) {
            const QString library = it.next().captured(1);
            if (seen.contains(library))
                continue;
            seen.insert(library);
            if (ours.exists(library))
                binaries.append(ours.filePath(library));
            else if (library.startsWith(QLatin1String("libasan")) || library.startsWith(QLatin1String("libubsan")))
                continue; // the sanitizers of a test build, not part of the program
            else if (library.startsWith(QLatin1String("ld-linux")))
                outside.insert(QStringLiteral("ld-linux")); // the C library's loader, named per architecture
            else
                outside.insert(library.left(library.indexOf(QStringLiteral(".so"))));
        }
    }
    ASSERT_FALSE(outside.isEmpty());
    for (const QString &library : outside)
        EXPECT_TRUE(text.contains(QStringLiteral("<code>%1</code>").arg(library)))
            << library.toStdString() << " is linked and not named on the page";
}

// The yellow marks of the fields a reviewer passed by visiting them outlive a
// quit: the fields visited on the page being reviewed are still passed when
// the program starts again, the others still wait for the reviewer.
TEST_F(VUKAssembledProgram, TheReviewersPassesOfThePageOutliveAQuit)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Arbitration, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4713")));
    ASSERT_EQ(openSet().keyType(), VUKBatchInfo::KeyTypeReview);
    window().show();

    // The record cells not reviewed yet: the reviewer visits the first two.
    const VUKDataSection &records = section().section();
    const QList<Cell> waiting = cellsWaitingForReview(records);
    ASSERT_GE(waiting.size(), 3) << "the review set's first page has too few records";
    for (const Cell &cell : waiting.first(2)) {
        visit(section(), cell);
        ASSERT_EQ(records.entry(Details, cell.first, cell.second)->auditState(), VUKFieldEntry::AuditPass)
            << "the visit did not pass the field";
    }
    const qint64 page = openSet().currentDocIndex();
    quit();

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4713")));
    ASSERT_EQ(openSet().currentDocIndex(), page);
    const auto stateOf = [this](const std::pair<int, int> &cell) {
        const VUKFieldEntry *entry = section().section().entry(Details, cell.first, cell.second);
        return entry ? entry->auditState() : -1;
    };
    EXPECT_EQ(stateOf(waiting[0]), VUKFieldEntry::AuditPass) << "the reviewer's pass was lost with the quit";
    EXPECT_EQ(stateOf(waiting[1]), VUKFieldEntry::AuditPass) << "the reviewer's pass was lost with the quit";
    EXPECT_EQ(stateOf(waiting.last()), VUKFieldEntry::NotReviewed) << "a field never visited came back passed";
}

// A save that fails (here a folder that cannot be written) is never silent:
// leaving the set tells which file and why, and the quit waits for the user,
// who may stay, make room and try again; the work then reaches the file.
TEST_F(VUKAssembledProgram, AFailedSaveIsToldAndTheQuitWaitsUntilTheWorkIsSaved)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Keying, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    window().show();
    ASSERT_EQ(type(section(), Details, 0, 1, QStringLiteral("Berg")).first, QStringLiteral("Berg"));
    const QString batchFile = window().core().batchData().batchFileName();
    const QByteArray before = VUKTestFiles::contentsOf(batchFile);
    std::optional<VUKTestFiles::ReadOnlyFolder> readOnly;
    readOnly.emplace(QFileInfo(batchFile).path());

    // Leaving the keying mode: the notice names the file.
    ASSERT_NO_FATAL_FAILURE(closeSet());
    QMessageBox *notice = waitForShown<QMessageBox>(QStringLiteral("saveFailedAlert"));
    ASSERT_NE(notice, nullptr) << "the failed save was silent; shown: " << shownWindows();
    EXPECT_TRUE(notice->informativeText().contains(batchFile)) << notice->informativeText().toStdString();
    press(notice, QMessageBox::AcceptRole);
    EXPECT_EQ(VUKTestFiles::contentsOf(batchFile), before);

    // The work stays in memory: the set is still open behind the image sets.
    EXPECT_TRUE(openSet().isBatchLoaded()) << "the unsaved work was dropped";

    // Quitting: the failed save's question (after the quit question when a
    // keying mode shows): first "Cancel", and the program stays; then, the
    // folder writable again, "Try Again".
    QStringList answered;
    bool writable = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QMessageBox *failed = shown<QMessageBox>(QStringLiteral("saveFailedAtQuitAlert"))) {
            answered.append(failed->informativeText().contains(batchFile) ? QStringLiteral("failed")
                                                                          : QStringLiteral("failed, unnamed"));
            if (!writable) {
                press(failed, QMessageBox::RejectRole);
            } else {
                readOnly.reset();
                press(failed, QMessageBox::AcceptRole);
            }
        } else if (QMessageBox *question = shown<QMessageBox>()) {
            answered.append(QStringLiteral("quit?"));
            press(question, QMessageBox::AcceptRole);
        }
    });
    answer.start(50);
    controller().quit();
    EXPECT_EQ(answered, QStringList({"failed"})) << "quitting from the image sets dropped the unsaved work";
    EXPECT_TRUE(window().isVisible()) << "the program quit though the user stayed";

    // Opened again, the set holds the work; the quit from it saves it.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    ASSERT_NE(section().section().entry(Details, 0, 1), nullptr);
    EXPECT_EQ(section().section().entry(Details, 0, 1)->value(), QStringLiteral("Berg"));
    writable = true;
    answered.clear();
    controller().quit();
    answer.stop();
    EXPECT_EQ(answered, QStringList({"quit?", "failed"}));
    EXPECT_FALSE(readOnly.has_value());
    EXPECT_FALSE(window().isVisible()) << "the program stayed after the save went through";
    EXPECT_TRUE(VUKTestFiles::contentsOf(batchFile).contains("Berg")) << "the keyed work did not reach the file";
    m_program.reset();
}

// The reviewer's passes by visit are the lesser part of a save: when their
// file cannot be written (here a folder stands in its place), the batch file
// is saved, the set is not held back as unsaved, and the user is told once,
// apart, that the passes were not kept.
TEST_F(VUKAssembledProgram, PassesThatCannotBeKeptAreToldApartAndHoldNothingBack)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Arbitration, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4713")));
    ASSERT_EQ(openSet().keyType(), VUKBatchInfo::KeyTypeReview);
    window().show();
    const QList<Cell> waiting = cellsWaitingForReview(section().section());
    ASSERT_FALSE(waiting.isEmpty()) << "the review set's first page has no record to review";
    visit(section(), waiting.first());
    ASSERT_EQ(section().section().entry(Details, waiting.first().first, waiting.first().second)->auditState(),
        VUKFieldEntry::AuditPass);
    const QString batchFile = window().core().batchData().batchFileName();
    const QString passes = VUKReviewVisits::pathForBatchFile(batchFile);
    ASSERT_TRUE(QDir().mkpath(passes));

    ASSERT_NO_FATAL_FAILURE(closeSet());
    QMessageBox *notice = waitForShown<QMessageBox>(QStringLiteral("reviewVisitsNotKeptNotice"));
    ASSERT_NE(notice, nullptr) << "the passes' failure was silent; shown: " << shownWindows();
    EXPECT_TRUE(notice->informativeText().contains(passes)) << notice->informativeText().toStdString();
    EXPECT_EQ(shown<QMessageBox>(QStringLiteral("saveFailedAlert")), nullptr) << "told as a failed save";
    press(notice, QMessageBox::AcceptRole);
    EXPECT_TRUE(serveEventsUntil([] { return shown<QMessageBox>() == nullptr; })) << "told more than once";

    EXPECT_FALSE(window().core().batchData().lastSaveFailed()) << "the set is held back from Submit";
    EXPECT_FALSE(openSet().isBatchLoaded()) << "the saved set is held open as unsaved";

    // Quitting from the review with the way still blocked: the same news,
    // once, after the quit question; then the program ends.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4713")));
    ASSERT_TRUE(QDir().mkpath(passes));
    visit(section(), waiting.first());
    QStringList answered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QMessageBox *told = shown<QMessageBox>(QStringLiteral("reviewVisitsNotKeptNotice"))) {
            answered.append(QStringLiteral("not kept"));
            press(told, QMessageBox::AcceptRole);
        } else if (QMessageBox *question = shown<QMessageBox>()) {
            answered.append(question->objectName().isEmpty() ? QStringLiteral("quit?") : question->objectName());
            press(question, QMessageBox::AcceptRole);
        }
    });
    answer.start(50);
    controller().quit();
    answer.stop();
    EXPECT_EQ(answered, QStringList({"quit?", "not kept"}));
    EXPECT_FALSE(window().isVisible()) << "the program stayed after the set was saved";
}

// The program's own folders are the user's alone: those an earlier version
// left readable by others are closed at start, and every folder it makes
// while a set is downloaded, opened and keyed is made private.
TEST_F(VUKAssembledProgram, TheProgramsOwnFoldersAreTheUsersAlone)
{
    const QString application = VUKFPathProvider::applicationPath();
    const QString cache = QFileInfo(VUKRecentlyUsedWords::defaultPath()).path();
    const QString earlier = application + QStringLiteral("/Projects");
    for (const QString &folder : {application, cache, earlier}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    const QString dataHome = QFileInfo(application).path();
    const QFileDevice::Permissions dataHomeMode = QFile::permissions(dataHome);

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(download(Tab::Keying, 1));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Parish 4711")));
    ASSERT_EQ(type(section(), Details, 0, 1, QStringLiteral("Berg")).first, QStringLiteral("Berg"));
    ASSERT_NO_FATAL_FAILURE(closeSet());

    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(application) & others) << "the data folder stays open to others";
    EXPECT_FALSE(QFile::permissions(cache) & others) << "the cache folder stays open to others";
    QStringList readable;
    for (const QString &root : {application, cache, VUKFPathProvider::temporaryPath()}) {
        QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (folders.hasNext()) {
            const QString folder = folders.next();
            // Those that were there before are out of others' reach through the closed folder above.
            if (folder != earlier && (QFile::permissions(folder) & others))
                readable.append(folder.mid(root.size()));
        }
    }
    EXPECT_TRUE(readable.isEmpty()) << "made readable by others: " << readable.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(QDir(application + QStringLiteral("/Projects")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
    // The user's own data folder is not the program's to change.
    EXPECT_EQ(QFile::permissions(dataHome), dataHomeMode);
}

// A feedback's details, opened from the image-set mode's feedback list, take
// the size of their page whenever the engine lays it out. The window opens on
// a blank page while the details are fetched; a page that comes while that
// one still loads has its load's end never reported by the engine (the
// program then left one line in the window's first size, 480x360); a page
// laid out anew later (its fonts came late) is fitted again; and a window
// the user resized keeps its size while its page lays out again at the same
// size.
TEST_F(VUKAssembledProgram, FeedbackDetailsFitTheirPageWheneverItIsLaidOut)
{
    ASSERT_NO_FATAL_FAILURE(start());
    VUKReviewFeedbacksViewController *feedbacks = feedbackList(*shownMainWindow());
    ASSERT_NE(feedbacks, nullptr) << "no feedback tab, or the demonstration's feedback is not listed";
    auto *page = dynamic_cast<VUKFakeWebView *>(feedbacks->detailsBrowser());
    ASSERT_NE(page, nullptr);
    QWidget *details = feedbacks->detailsPopover();

    page->reportsLoadEnds = false;
    feedbacks->table()->selectRow(0);
    feedbacks->displayDetails();
    ASSERT_TRUE(details->isVisible());
    ASSERT_TRUE(serveEventsUntil([page] { return page->url().isLocalFile(); })) << "the details never came";
    // The demonstration's feedback is one line: the text, the body's margins
    // of 8 and the paragraph's of 16, in the window's font.
    const QFontMetrics metrics(details->font());
    const QSizeF oneLine(metrics.horizontalAdvance(QStringLiteral("Well keyed. Check the surnames on page 2.")) + 16,
        metrics.lineSpacing() + 2 * 8 + 2 * 16);
    page->layOut();
    ASSERT_TRUE(page->answerMeasurement(oneLine)) << "the page laid out was not measured: one line in a window of "
                                                  << details->width() << "x" << details->height();
    const int first = VUKReviewFeedbacksViewController::browserInitialBounds().height();
    EXPECT_LT(details->height(), first / 2)
        << "one line in a window of " << details->width() << "x" << details->height();

    const QSizeF twoLines = oneLine + QSizeF(0, metrics.lineSpacing());
    const int oneLineHigh = details->height();
    page->layOut();
    ASSERT_TRUE(page->answerMeasurement(twoLines)) << "the page laid out anew was not measured";
    EXPECT_GT(details->height(), oneLineHigh) << "the second line is cut";

    const QSize resized(details->width() + 100, details->height() + 100);
    details->resize(resized);
    page->layOut();
    ASSERT_TRUE(page->answerMeasurement(twoLines));
    EXPECT_EQ(details->size(), resized) << "the user's size was taken back: " << details->width() << "x"
                                        << details->height();
}
