// The image-set mode on the offscreen platform, over sets made by the tests
// and the local test service: the buttons' enabling, clicked links, the
// expiry sheet waiting for the window, Download into the download dialog,
// returning (Cancel on a reason sheet, a refused return), the automatic
// submission of the set finished in the enter-data mode and its notices,
// the window's menu commands, and the reject dialog.
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKCancelReasonDialog.h"
#include "VUKDataManager.h"
#include "VUKDownloadImageSetDialog.h"
#include "VUKExpiredBatchesDialog.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFakeWebView.h"
#include "VUKImageSetFixtures.h"
#include "VUKImageSetModeController.h"
#include "VUKRecordingURLOpener.h"
#include "VUKRejectBatchDialogController.h"
#include "VUKServiceClients.h"
#include "VUKSharedTestService.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWebServicesError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace VUKImageSetFixtures;

namespace {

QString text(const char *key)
{
    return VUKImageSetList::localized(QString::fromLatin1(key));
}

template<typename T> T *visibleChild(QWidget *window, const QString &name = QString())
{
    for (T *child : window->findChildren<T *>()) {
        if (child->isVisible() && (name.isEmpty() || child->objectName() == name))
            return child;
    }
    return nullptr;
}

class ImageSetModeTest : public VUKSharedTestServiceTest {
protected:
    void SetUp() override
    {
        VUKSharedTestServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        QDir(VUKTestEnvironment::homePath()).removeRecursively();
        QDir().mkpath(VUKTestEnvironment::homePath());
        VUKServiceClients clients = VUKServiceClients::signedIn(*s_service, User);
        m_server = std::move(clients.server);
        m_stats = std::move(clients.stats);
        m_defaults = std::make_unique<VUKUserDefaults>(VUKTestEnvironment::homePath() + "/preferences.plist");
    }

    void TearDown() override
    {
        m_mode.reset();
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        VUKSharedTestServiceTest::TearDown();
    }

    // Makes the mode in a shown window and waits for its first list.
    VUKImageSetModeController &start()
    {
        VUKImageSetModeController::Environment environment;
        environment.userName = [] { return User; };
        environment.userId = [] { return QStringLiteral("9a0c1c1e-7a31-4a55-b8e2-3c4b6d1f0a11"); };
        environment.isConnectedToInternet = [this] { return m_connected; };
        environment.isOffline = [this] { return m_offline; };
        environment.server = [this] { return m_server.get(); };
        environment.statsServer = [this] { return m_stats.get(); };
        environment.defaults = m_defaults.get();
        environment.presentError = [this](const VUKError &error) { m_presented.append(error); };
        environment.makeWebView = [this] {
            auto view = std::make_unique<VUKFakeWebView>();
            m_webViews.append(view.get());
            return view;
        };
        environment.urlOpener = &m_opener;
        environment.downloadEnvironment = [this] {
            VUKDownloadImageSetDialog::Environment download;
            download.services = {m_server.get(), m_stats.get(), User, [this] { return m_connected; }};
            download.preferences = m_defaults.get();
            download.makeWebView = [] { return std::make_unique<VUKFakeWebView>(); };
            download.urlOpener = &m_opener;
            download.presentError = [this](const VUKError &error) { m_presented.append(error); };
            download.preferredLanguages = {QStringLiteral("en-US")};
            return download;
        };
        m_mode = std::make_unique<VUKImageSetModeController>(environment);
        m_mode->setSession({&m_info, &m_data, nullptr, nullptr, &m_config});
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->addWidget(m_mode->view());
        m_window->resize(900, 600);
        m_window->show();
        rebuild();
        return *m_mode;
    }

    void rebuild()
    {
        QSignalSpy installed(m_mode.get(), &VUKImageSetModeController::listInstalled);
        m_mode->reloadData();
        ASSERT_TRUE(vukWaitFor([&] { return !installed.isEmpty(); }));
    }

    // Selects the named sets and clicks Return; the first reason sheet.
    VUKCancelReasonDialog *beginReturn(const QStringList &names)
    {
        m_mode->selectSetsNamed(names);
        m_returnEnded = std::make_unique<QSignalSpy>(m_mode.get(), &VUKImageSetModeController::returnEnded);
        m_mode->returnButton()->click();
        return visibleChild<VUKCancelReasonDialog>(m_window.get());
    }

    bool waitForReturnEnd()
    {
        return m_returnEnded && vukWaitFor([&] { return !m_returnEnded->isEmpty(); });
    }

    static Set set(qint64 id, bool finished, const QString &role = QStringLiteral("Keyer"))
    {
        Set set;
        set.batchId = id;
        set.name = QStringLiteral("Set %1").arg(id);
        set.role = role;
        set.batchFile = batchFile(2, finished);
        return set;
    }

    QStringList operations() const
    {
        QStringList names;
        for (const QJsonValue &request : s_service->requests()) {
            const QString body = request.toObject().value("body").toString();
            for (const char *operation : {"UploadBatchData", "CompleteBatch", "CancelBatch", "RejectBatch"}) {
                if (body.contains(QStringLiteral("%1 ").arg(operation))
                    || body.contains(QStringLiteral("%1>").arg(operation)))
                    names.append(operation);
            }
        }
        return names;
    }

    static bool isListed(qint64 id)
    {
        for (const VUKConfigBatchPtr &row : catalogueRows("P1"))
            if (row->batchId() == id)
                return true;
        return false;
    }

    bool m_connected = true;
    bool m_offline = false;
    VUKBatchInfo m_info;
    VUKDataManager m_data;
    VUKCConfigManager m_config;
    std::unique_ptr<VUKWOstrelWebServiceImpl> m_server;
    std::unique_ptr<VUKWOstrelStatsWebService> m_stats;
    std::unique_ptr<VUKUserDefaults> m_defaults;
    std::unique_ptr<VUKImageSetModeController> m_mode;
    std::unique_ptr<QWidget> m_window;
    QList<VUKError> m_presented;
    VUKRecordingURLOpener m_opener;
    // The web views the mode made, the getting-started page first.
    QList<VUKFakeWebView *> m_webViews;
    std::unique_ptr<QSignalSpy> m_returnEnded;
};

TEST_F(ImageSetModeTest, TheButtonsFollowTheSelection)
{
    addSet(set(1, true));
    addSet(set(2, false, "Reviewer"));
    addSet(set(3, false));
    VUKImageSetModeController &mode = start();
    ASSERT_EQ(mode.loadedBatches().size(), 3);
    EXPECT_FALSE(mode.gettingStartedPage()->isVisible());
    EXPECT_EQ(mode.instructionsLabel()->text(), text("SelectImageSetProjects"));

    struct Case {
        const char *fault;
        QStringList selected;
        bool offline;
        bool open, submit, returns;
        QString openTitle;
    };
    const Case cases[] = {
        {"nothing selected still enables the set buttons", {}, false, false, false, false, text("OpenBatchEdit")},
        {"a finished keying set cannot be submitted", {"Set 1"}, false, true, true, true, text("OpenBatchEdit")},
        {"an unfinished review can be submitted or is opened for keying", {"Set 2"}, false, true, false, true,
            text("OpenBatchReview")},
        {"two sets can be opened at once", {"Set 1", "Set 3"}, false, false, true, true, text("OpenBatchEdit")},
        {"offline, sets can be returned", {"Set 1"}, true, true, true, false, text("OpenBatchEdit")},
    };
    for (const Case &c : cases) {
        m_offline = c.offline;
        mode.selectSetsNamed(c.selected);
        EXPECT_EQ(mode.selectedSetNames().size(), c.selected.size()) << c.fault;
        EXPECT_TRUE(mode.downloadButton()->isEnabled()) << c.fault;
        EXPECT_EQ(mode.openButton()->isEnabled(), c.open) << c.fault;
        EXPECT_EQ(mode.submitButton()->isEnabled(), c.submit) << c.fault;
        EXPECT_EQ(mode.returnButton()->isEnabled(), c.returns) << c.fault;
        EXPECT_EQ(mode.openButton()->text(), c.openTitle) << c.fault;
    }
}

// Before every rebuild the mode prunes what no set claims: the pages of a
// download killed half way go, keyed work without its row is kept aside.
TEST_F(ImageSetModeTest, TheRebuildPrunesWhatNoSetClaimsAndKeepsKeyedWorkAside)
{
    addSet(set(1, false));
    ASSERT_TRUE(VUKTestFiles::writeFile(imageFolder("P1", 2) + "/0001.png", "page of a killed download"));
    const QByteArray keyed = batchFile(2, false);
    ASSERT_TRUE(VUKTestFiles::writeFile(batchFolder("P1", 3) + "/Batch.xml", keyed));

    start();
    EXPECT_EQ(m_mode->loadedBatches().keys(), QStringList{"Set 1"});
    EXPECT_FALSE(QFileInfo::exists(imageFolder("P1", 2)));
    EXPECT_FALSE(QFileInfo::exists(batchFolder("P1", 3)));
    const QDir kept(VUKExternalBatchUtils::keptSetsPath(User, "P1"));
    const QStringList keptSets = kept.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(keptSets.size(), 1);
    EXPECT_EQ(VUKTestFiles::contentsOf(kept.filePath(keptSets[0] + "/Batch.xml")), keyed);
    EXPECT_TRUE(QFileInfo::exists(batchFolder("P1", 1)));
}

TEST_F(ImageSetModeTest, WithoutSetsTheGettingStartedPageShows)
{
    VUKImageSetModeController &mode = start();
    EXPECT_TRUE(mode.gettingStartedPage()->isVisible());
    EXPECT_EQ(mode.instructionsLabel()->text(), text("SelectImageSetNoProjects"));
    EXPECT_TRUE(mode.downloadButton()->isEnabled());
    EXPECT_FALSE(mode.openButton()->isEnabled());
    EXPECT_FALSE(mode.submitButton()->isEnabled());
    EXPECT_FALSE(mode.returnButton()->isEnabled());
    ASSERT_NE(mode.panesHost(), nullptr);
    EXPECT_NE(mode.panesHost()->layout(), nullptr);
}

TEST_F(ImageSetModeTest, ClickedLinksLeaveOnlyForTheBrowser)
{
    VUKImageSetModeController &mode = start();
    ASSERT_FALSE(m_webViews.isEmpty());
    VUKFakeWebView &page = *m_webViews.first();
    struct Case {
        const char *fault;
        const char *url;
        bool opened;
    };
    const Case cases[] = {
        {"a web address is not handed to the browser", "https://example.org/help", true},
        {"a mail address is not handed on", "mailto:help@example.org", true},
        {"a file outside the page's folder is let through", "file:///etc/passwd", false},
        {"a script address is let through", "javascript:alert(1)", false},
        {"another scheme is let through", "ftp://example.org/file", false},
    };
    for (const Case &c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        const QList<QUrl> expected = c.opened ? QList<QUrl>{url} : QList<QUrl>{};
        m_opener.opened.clear();
        EXPECT_FALSE(page.navigate(url, VUKWebLinkPolicy::Navigation::LinkClicked)) << c.fault << " (page)";
        EXPECT_EQ(m_opener.opened, expected) << c.fault << " (page)";
        m_opener.opened.clear();
        Q_EMIT mode.instructionsLabel()->linkActivated(url.toString());
        EXPECT_EQ(m_opener.opened, expected) << c.fault << " (text)";
    }
}

TEST_F(ImageSetModeTest, TheExpirySheetWaitsUntilTheWindowIsActive)
{
    start();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(vukWaitFor([&] { return other.isActiveWindow() && !m_window->isActiveWindow(); }));
    Set expired = set(30, false);
    expired.expiration = QDateTime::currentDateTimeUtc().addDays(-1);
    addSet(expired);
    rebuild();
    EXPECT_FALSE(isListed(30)) << "an expired set stays on the computer";
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleChild<VUKExpiredBatchesDialog>(m_window.get()), nullptr) << "shown over an inactive window";

    m_window->activateWindow();
    VUKExpiredBatchesDialog *sheet = nullptr;
    ASSERT_TRUE(vukWaitFor([&] {
        sheet = visibleChild<VUKExpiredBatchesDialog>(m_window.get());
        return sheet != nullptr;
    })) << "the sheet never follows the window's activation";
    ASSERT_EQ(sheet->expiredBatches().size(), 1);
    EXPECT_EQ(sheet->expiredBatches().first().value("ImageSetId").toString(), QStringLiteral("Set 30"));
    sheet->closeDialog();
}

TEST_F(ImageSetModeTest, DownloadOpensTheDialogWithTheAllowanceLeft)
{
    // The test service allows five sets; the cases hold more and more.
    struct Case {
        const char *fault;
        int held;
        bool dialog;
        std::uint64_t remaining;
    };
    const Case cases[] = {
        {"the sets held are not taken from the allowance", 1, true, 4},
        {"the dialog opens with no allowance left", 5, false, 0},
    };
    qint64 id = 50;
    for (const Case &c : cases) {
        while (catalogueRows("P1").size() < c.held)
            addSet(set(++id, false));
        m_mode.reset();
        m_window.reset();
        VUKImageSetModeController &mode = start();
        ASSERT_EQ(mode.loadedBatches().size(), c.held) << c.fault;
        mode.downloadButton()->click();
        QMessageBox *notice = nullptr;
        ASSERT_TRUE(vukWaitFor([&] {
            notice = visibleChild<QMessageBox>(m_window.get(), "imageSetAlert");
            return notice || (mode.downloadDialog() && mode.downloadDialog()->isVisible());
        })) << c.fault;
        EXPECT_EQ(mode.downloadDialog() != nullptr, c.dialog) << c.fault;
        if (c.dialog) {
            EXPECT_EQ(mode.downloadDialog()->model().maxDownload(), c.remaining) << c.fault;
            mode.downloadDialog()->btnCancelClick();
            EXPECT_EQ(mode.downloadDialog(), nullptr) << c.fault;
        } else {
            ASSERT_NE(notice, nullptr) << c.fault;
            EXPECT_EQ(notice->text(), text("Information")) << c.fault;
            notice->accept();
        }
        EXPECT_TRUE(m_presented.isEmpty()) << c.fault;
        // Let the dialog's work end before the next window.
        QThreadPool::globalInstance()->waitForDone();
    }
}

TEST(ImageSetModeCommands, TheWindowFindsTheModesNextCommand)
{
    VUKImageSetModeController mode({});
    // The window asks the selected mode, held as a mode controller.
    VUKModeController *selected = &mode;
    auto *commands = dynamic_cast<VUKModeCommands *>(selected);
    ASSERT_NE(commands, nullptr) << "the next item keeps the title and state another mode left";
    const QString next = QStringLiteral("navigateNext:");
    EXPECT_TRUE(commands->handlesMenuCommand(next));
    EXPECT_FALSE(commands->isMenuItemEnabled(next));
    EXPECT_EQ(commands->menuItemTitleKey(next), QStringLiteral("NextImageMenuItem"));
}

TEST_F(ImageSetModeTest, CancelOnTheFirstReasonSheetSendsNothingAndTheSecondFollows)
{
    addSet(set(4, false));
    addSet(set(5, false));
    start();
    VUKCancelReasonDialog *first = beginReturn({"Set 4", "Set 5"});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->batch()->batchId(), 4);
    first->cancelButtonClick();
    VUKCancelReasonDialog *second = nullptr;
    ASSERT_TRUE(vukWaitFor([&] {
        second = visibleChild<VUKCancelReasonDialog>(m_window.get());
        return second && second->batch()->batchId() == 5;
    }));
    EXPECT_TRUE(operations().isEmpty());
    second->cancelButtonClick();
    ASSERT_TRUE(waitForReturnEnd());
    EXPECT_TRUE(operations().isEmpty());
    EXPECT_TRUE(isListed(4));
    EXPECT_TRUE(isListed(5));
    EXPECT_TRUE(m_presented.isEmpty());
}

TEST_F(ImageSetModeTest, ARefusedReturnStopsTheQueue)
{
    addSet(set(6, false));
    addSet(set(7, false));
    ASSERT_TRUE(s_service->script({{"behaviour", "unauthorized"}, {"operation", "CancelBatch"}, {"times", 1}}));
    VUKImageSetModeController &mode = start();
    VUKCancelReasonDialog *first = beginReturn({"Set 6", "Set 7"});
    ASSERT_NE(first, nullptr);
    first->okButtonClick();
    ASSERT_TRUE(waitForReturnEnd());
    ASSERT_EQ(m_presented.size(), 1);
    EXPECT_TRUE(m_presented[0].is(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized));
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleChild<VUKCancelReasonDialog>(m_window.get()), nullptr);
    EXPECT_EQ(operations(), QStringList{"CancelBatch"});
    EXPECT_TRUE(isListed(6));
    EXPECT_TRUE(isListed(7));
    EXPECT_TRUE(mode.returnButton()->isEnabled());
}

TEST_F(ImageSetModeTest, TheFinishedSetWithoutACatalogueRowIsNotSubmitted)
{
    addSet(set(8, true));
    m_info.setBatchName("Not listed");
    m_info.setBatchId(99);
    m_info.setIsBatchLoaded(true);
    m_info.setMarkedToSubmit(true);
    m_info.setRejected(true);
    VUKImageSetModeController &mode = start();
    // The rebuild's default selection (a finished set) must not be sent instead.
    EXPECT_EQ(mode.selectedSetNames(), QStringList{"Set 8"});
    EXPECT_FALSE(mode.isSubmitting());
    EXPECT_FALSE(m_info.isMarkedToSubmit());
    EXPECT_FALSE(m_info.isRejected());
    QCoreApplication::processEvents();
    EXPECT_TRUE(operations().isEmpty());
    EXPECT_TRUE(isListed(8));
}

TEST_F(ImageSetModeTest, TheFinishedSetIsSubmittedAndAnnounced)
{
    struct Case {
        const char *fault;
        bool rejected;
        bool noAlert;
        QString notice;
    };
    const Case cases[] = {
        {"a submitted set is not announced", false, false, text("Submitted")},
        {"a rejected set is announced as submitted", true, false, text("Rejected")},
        {"the notice ignores the user's choice", false, true, QString()},
    };
    qint64 id = 10;
    for (const Case &c : cases) {
        s_service->reset();
        ++id;
        addSet(set(id, true));
        m_defaults->setObject("NoAutosubmitAlert", c.noAlert);
        m_info.setBatchName(QStringLiteral("Set %1").arg(id));
        m_info.setBatchId(id);
        m_info.setIsBatchLoaded(true);
        m_info.setMarkedToSubmit(true);
        m_info.setRejected(c.rejected);
        m_mode.reset();
        m_window.reset();
        VUKImageSetModeController &mode = start();
        // The rebuild started the loop; its end clears the mark.
        ASSERT_TRUE(vukWaitFor([&] { return !mode.isSubmitting() && !m_info.isMarkedToSubmit(); })) << c.fault;
        EXPECT_EQ(operations(), (QStringList{"UploadBatchData", "CompleteBatch"})) << c.fault;
        EXPECT_FALSE(isListed(id)) << c.fault;
        EXPECT_FALSE(m_info.isBatchLoaded()) << c.fault;
        EXPECT_FALSE(m_info.isMarkedToSubmit()) << c.fault;
        auto *notice = visibleChild<QMessageBox>(m_window.get(), "submittedNotice");
        EXPECT_EQ(notice ? notice->text() : QString(), c.notice) << c.fault;
        // The list is rebuilt without the set.
        ASSERT_TRUE(vukWaitFor([&] {
            return !mode.isRebuilding() && !mode.loadedBatches().contains(m_info.batchName());
        })) << c.fault;
    }
}

TEST_F(ImageSetModeTest, SubmittingWithoutAConnectionOrSelectionTellsTheUser)
{
    addSet(set(20, true));
    VUKImageSetModeController &mode = start();
    struct Case {
        const char *fault;
        bool connected;
        QStringList selected;
        QString title;
    };
    const Case cases[] = {
        {"offline submission is tried", false, {"Set 20"}, text("UnableToSubmit")},
        {"an empty selection is submitted", true, {}, text("NoSelectionExplanationTitle")},
    };
    for (const Case &c : cases) {
        m_connected = c.connected;
        mode.selectSetsNamed(c.selected);
        mode.submitClose(true);
        auto *alert = visibleChild<QMessageBox>(m_window.get(), "imageSetAlert");
        ASSERT_NE(alert, nullptr) << c.fault;
        EXPECT_EQ(alert->text(), c.title) << c.fault;
        alert->accept();
        QCoreApplication::processEvents();
        EXPECT_FALSE(mode.isSubmitting()) << c.fault;
    }
    EXPECT_TRUE(operations().isEmpty());
}

TEST(RejectBatchDialog, ReviewHasOneFixedReasonArbitrationChoosesOne)
{
    QWidget window;
    window.show();
    QList<int> codes;
    auto *review = VUKRejectBatchDialogController::showRejectForDelegate(
        [&codes](int code) { codes.append(code); }, true, &window);
    EXPECT_FALSE(review->reasons()->isEnabled());
    EXPECT_EQ(review->reasons()->count(), 1);
    ASSERT_TRUE(review->okButton()->isEnabled());
    review->okButton()->click();
    EXPECT_EQ(codes, QList<int>{1});

    auto *arbitrate = VUKRejectBatchDialogController::showRejectForDelegate(
        [&codes](int code) { codes.append(code); }, false, &window);
    EXPECT_TRUE(arbitrate->reasons()->isEnabled());
    EXPECT_EQ(arbitrate->reasons()->count(), 3);
    arbitrate->reasons()->clearSelection();
    EXPECT_FALSE(arbitrate->okButton()->isEnabled());
    arbitrate->reasons()->setCurrentRow(2);
    EXPECT_TRUE(arbitrate->okButton()->isEnabled());
    arbitrate->cancel();
    EXPECT_EQ(codes, (QList<int>{1, 0}));
}

} // namespace
