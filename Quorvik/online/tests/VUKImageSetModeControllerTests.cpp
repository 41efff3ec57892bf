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
#include "VUKFocusRound.h"
#include "VUKImageSetFixtures.h"
#include "VUKImageSetModeController.h"
#include "VUKImageSetOnline.h"
#include "VUKKeyboardWindow.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKOutlineView.h"
#include "VUKRecentlyUsedWords.h"
#include "VUKRecordingURLOpener.h"
#include "VUKRejectBatchDialogController.h"
#include "VUKSStatisticsManager.h"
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
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSplitter>
#include <QThreadPool>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace VUKImageSetFixtures;

namespace {

QString text(const char *key)
{
    return VUKImageSetList::localized(QString::fromLatin1(key));
}

// Searches all descendants, including dialogs that have the window as parent. Hidden ones are
// passed over, so a closed sheet that still exists is not taken for a new one. An empty name
// accepts the first visible widget of the type; null means that there is none.
template<typename T> T *visibleChild(QWidget *window, const QString &name = QString())
{
    for (T *child : window->findChildren<T *>()) {
        if (child->isVisible() && (name.isEmpty() || child->objectName() == name))
            return child;
    }
    return nullptr;
}

// The fixture is the mode's online service too: its user, connection and
// sign-ins are the fixture's fields.
class ImageSetModeTest : public VUKSharedTestServiceTest, public VUKImageSetOnline {
protected:
    // This is the name under which addSet files its sets, so the mode reads the same folders.
    QString userName() const override { return User; }
    QString userId() const override { return m_userId; }
    // The connection and the offline state are separate switches: a test can cut the connection
    // without putting the session offline, and the other way round.
    bool isConnectedToInternet() override { return m_connected; }
    bool isOffline() const override { return m_offline; }
    // The sign-in succeeds at once and sets the user id before it returns, so the mode can go on
    // straight away. The count tells a test whether it was asked for at all.
    void ensureUserOnline() override
    {
        ++m_signIns;
        m_userId = SignedInUserId;
    }
    // Keeps the condition and goes no further, so the session stays offline and a test can ask the
    // condition again after the view has changed.
    void resumeOnlineSession(std::function<bool()> stillWanted) override
    {
        ++m_resumes;
        m_resumeWanted = std::move(stillWanted);
    }
    VUKWOstrelWebService *keyingService() const override { return m_server.get(); }
    VUKWOstrelStatsWebService *statisticsService() const override { return m_stats.get(); }

    // Gives each test an empty home folder and fresh clients for the shared service. The folder is
    // emptied before the preferences object is made on a file inside it.
    void SetUp() override
    {
        VUKSharedTestServiceTest::SetUp();
        // A fatal failure in the base's SetUp returns just from that function, so it has to be
        // asked about here before the service is used.
        if (HasFatalFailure())
            return;
        QDir(VUKTestEnvironment::homePath()).removeRecursively();
        QDir().mkpath(VUKTestEnvironment::homePath());
        VUKServiceClients clients = VUKServiceClients::signedIn(*s_service, User);
        m_server = std::move(clients.server);
        m_stats = std::move(clients.stats);
        m_defaults = std::make_unique<VUKUserDefaults>(VUKTestEnvironment::homePath() + "/preferences.plist");
    }

    // The mode goes first, while the window that holds its view still exists. Work left in the
    // thread pool is then waited for, so that none runs on while the members and the base are
    // taken down.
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
        // The environment is copied into the mode when it is made, so a test that changes m_now
        // has to do so before it calls start().
        VUKImageSetModeController::Environment environment;
        environment.online = this;
        environment.defaults = m_defaults.get();
        // Errors are collected instead of shown, so a test can check both which ones came and that
        // none did.
        environment.presentError = [this](const VUKError &error) { m_presented.append(error); };
        environment.makeWebView = [this] {
            auto view = std::make_unique<VUKFakeWebView>();
            // The mode owns the view; the list keeps a plain pointer, which is good just as long
            // as the mode keeps the view.
            m_webViews.append(view.get());
            return view;
        };
        environment.urlOpener = &m_opener;
        environment.prompts = &m_prompter;
        environment.now = m_now;
        environment.downloadEnvironment = [this] {
            VUKDownloadImageSetDialog::Environment download;
            // The connection is given as a function and not as a value, so a later change of
            // m_connected also reaches a dialog that is already open.
            download.services = {m_server.get(), m_stats.get(), User, [this] { return m_connected; }};
            download.preferences = m_defaults.get();
            // The dialog's own web views are not recorded, which keeps the first entry of
            // m_webViews the mode's page.
            download.makeWebView = [] { return std::make_unique<VUKFakeWebView>(); };
            download.urlOpener = &m_opener;
            download.prompts = &m_prompter;
            download.presentError = [this](const VUKError &error) { m_presented.append(error); };
            download.preferredLanguages = {QStringLiteral("en-US")};
            return download;
        };
        // The session points at fields of the fixture. What a test writes into m_info before
        // start() is seen by the first rebuild, and it survives when the mode is made again.
        m_mode = std::make_unique<VUKImageSetModeController>(
            VUKModeSession{&m_info, &m_data, nullptr, nullptr, &m_config, &m_statistics}, environment);
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->addWidget(m_mode->view());
        m_window->resize(900, 600);
        // The window is shown before the first rebuild because visibleChild finds nothing in a
        // hidden window.
        m_window->show();
        rebuild();
        return *m_mode;
    }

    // Starts a rebuild and returns when the list is in place. A timeout fails the test but ends
    // just this function, so start() still hands back the mode.
    void rebuild()
    {
        // The spy comes before the call, so a signal sent during reloadData is counted too.
        QSignalSpy installed(m_mode.get(), &VUKImageSetModeController::listInstalled);
        m_mode->reloadData();
        ASSERT_TRUE(vukWaitFor([&] { return !installed.isEmpty(); }));
    }

    // The sets of project "P1" with these ids.
    static QList<VUKImageSetKey> inP1(const QList<qint64> &ids)
    {
        QList<VUKImageSetKey> keys;
        for (qint64 id : ids)
            keys.append({QStringLiteral("P1"), id});
        return keys;
    }

    // Selects the sets and clicks Return; the first reason sheet.
    VUKCancelReasonDialog *beginReturn(const QList<qint64> &ids)
    {
        m_mode->selectSets(inP1(ids));
        // The spy must listen before the click, since a return may end before anyone waits for it.
        // It belongs to the fixture so that waitForReturnEnd can use it later.
        m_returnEnded = std::make_unique<QSignalSpy>(m_mode.get(), &VUKImageSetModeController::returnEnded);
        m_mode->returnButton()->click();
        // The click runs its handler before it returns, so the sheet is looked for at once; null
        // means that no sheet came up.
        return visibleChild<VUKCancelReasonDialog>(m_window.get());
    }

    // Gives false on a timeout, and also when no return was begun with beginReturn.
    bool waitForReturnEnd()
    {
        return m_returnEnded && vukWaitFor([&] { return !m_returnEnded->isEmpty(); });
    }

    // Every set made here has a batch file, so it counts as keyed whether it is finished or not; a
    // test that needs an untouched set resets the file. The expiration is the default one, ten
    // days from the real time.
    static Set set(qint64 id, bool finished, const QString &role = QStringLiteral("Keyer"))
    {
        Set set;
        set.batchId = id;
        set.name = QStringLiteral("Set %1").arg(id);
        set.role = role;
        set.batchFile = batchFile(2, finished);
        return set;
    }

    // The set operations the service received, each with the set id it
    // named ("CompleteBatch:45").
    QStringList operationsWithIds() const
    {
        // Leaves out the start of the tag, so a namespace prefix does not matter: "batchID>45<"
        // gives 45. A request without such an element is listed with nothing after the colon.
        static const QRegularExpression id(QStringLiteral("batchID>(\\d+)<"));
        QStringList named;
        for (const QJsonValue &request : s_service->requests()) {
            const QString body = request.toObject().value("body").toString();
            for (const char *operation : {"UploadBatchData", "CompleteBatch", "CancelBatch", "RejectBatch"}) {
                // The name must be followed by a space or by the end of the tag. "CompleteBatch
                // xmlns" and "CompleteBatch>" both count, while a longer name such as
                // "CompleteBatchResult" does not.
                if (body.contains(QStringLiteral("%1 ").arg(operation))
                    || body.contains(QStringLiteral("%1>").arg(operation)))
                    named.append(QStringLiteral("%1:%2").arg(operation, id.match(body).captured(1)));
            }
        }
        return named;
    }
    // Cuts each entry at the colon, "CompleteBatch:45" to "CompleteBatch", and keeps the order in
    // which the requests came.
    QStringList operations() const
    {
        QStringList names;
        for (const QString &named : operationsWithIds())
            names.append(named.section(QLatin1Char(':'), 0, 0));
        return names;
    }

    // Asks the catalogue on disk and not the mode's list, so it holds before the list is rebuilt.
    // A catalogue that cannot be read counts as not listed.
    static bool isListed(qint64 id)
    {
        for (const VUKConfigBatchPtr &row : catalogueRows("P1"))
            if (row->batchId() == id)
                return true;
        return false;
    }

    static inline const QString SignedInUserId = QStringLiteral("9a0c1c1e-7a31-4a55-b8e2-3c4b6d1f0a11");
    bool m_connected = true;
    bool m_offline = false;
    // The online session's user id; empty while it is offline. Signing in sets it.
    QString m_userId = SignedInUserId;
    int m_signIns = 0;
    // Times the mode let an offline session go online by itself, and its
    // condition of the last time.
    int m_resumes = 0;
    std::function<bool()> m_resumeWanted;
    VUKBatchInfo m_info;
    VUKDataManager m_data;
    VUKCConfigManager m_config;
    VUKSStatisticsManager m_statistics;
    std::unique_ptr<VUKWOstrelWebServiceImpl> m_server;
    std::unique_ptr<VUKWOstrelStatsWebService> m_stats;
    std::unique_ptr<VUKUserDefaults> m_defaults;
    VUKMessageBoxPrompter m_prompter;
    // The clock of expiry; none: the computer's.
    std::function<QDateTime()> m_now;
    std::unique_ptr<VUKImageSetModeController> m_mode;
    std::unique_ptr<QWidget> m_window;
    QList<VUKError> m_presented;
    VUKRecordingURLOpener m_opener;
    // The web views the mode made, the getting-started page first.
    QList<VUKFakeWebView *> m_webViews;
    std::unique_ptr<QSignalSpy> m_returnEnded;
};

// Set 1 is a finished keying set, 2 an unfinished review and 3 unfinished keying, so that the
// cases can tell progress, role and number apart. Sets 1 and 3 together can be submitted although
// 3 is unfinished.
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
        QList<qint64> selected;
        bool offline;
        bool open, submit, returns;
        QString openTitle;
    };
    const Case cases[] = {
        {"nothing selected still enables the set buttons", {}, false, false, false, false, text("OpenBatchEdit")},
        {"a finished keying set cannot be submitted", {1}, false, true, true, true, text("OpenBatchEdit")},
        {"an unfinished review can be submitted or is opened for keying", {2}, false, true, false, true,
            text("OpenBatchReview")},
        {"two sets can be opened at once", {1, 3}, false, false, true, true, text("OpenBatchEdit")},
        {"offline, sets can be returned", {1}, true, true, true, false, text("OpenBatchEdit")},
    };
    for (const Case &c : cases) {
        // The offline state is set before the selection, so that the buttons are brought up to
        // date with it when the selection changes.
        m_offline = c.offline;
        mode.selectSets(inP1(c.selected));
        EXPECT_EQ(mode.selectedSetKeys(), inP1(c.selected)) << c.fault;
        EXPECT_TRUE(mode.downloadButton()->isEnabled()) << c.fault;
        EXPECT_EQ(mode.openButton()->isEnabled(), c.open) << c.fault;
        EXPECT_EQ(mode.submitButton()->isEnabled(), c.submit) << c.fault;
        EXPECT_EQ(mode.returnButton()->isEnabled(), c.returns) << c.fault;
        EXPECT_EQ(mode.openButton()->text(), c.openTitle) << c.fault;
    }
}

// The list shows its cells whole (the status column no wider than its
// clock), and the list and the panes share the height as the user left it,
// also after a restart.
TEST_F(ImageSetModeTest, TheListShowsItsTextsWholeAndItsDividerIsRemembered)
{
    // The long name makes a column that is too narrow show up as cut text.
    Set named = set(1, false);
    named.name = QStringLiteral("Parish registers of a long-named place, volume one");
    addSet(named);
    addSet(set(2, false));
    VUKImageSetModeController &mode = start();
    auto *outline = mode.view()->findChild<QTreeView *>(QStringLiteral("imageSetOutline"));
    ASSERT_NE(outline, nullptr);
    QHeaderView *header = outline->header();
    // The allowed width follows the font: with an indentation of 20 and a text height of 16 the
    // status column may take up to 52 pixels.
    EXPECT_LE(header->sectionSize(0), outline->indentation() + 2 * outline->fontMetrics().height())
        << "an empty status column takes the room of the names";
    const QAbstractItemModel *model = outline->model();
    int cells = 0;
    for (int group = 0; group < model->rowCount(); ++group) {
        const QModelIndex parent = model->index(group, 0);
        for (int row = 0; row < model->rowCount(parent); ++row) {
            // Starts after the status column, which is measured above, and leaves out the last
            // one. With eight columns it checks 1 to 6.
            for (int column = 1; column < header->count() - 1; ++column) {
                const QModelIndex index = model->index(row, column, parent);
                if (index.data().toString().isEmpty())
                    continue;
                ++cells;
                // Compares the room that a cell has on screen with the room its contents ask for;
                // less room would cut the text.
                EXPECT_GE(outline->visualRect(index).width(), outline->sizeHintForIndex(index).width())
                    << "cut: " << index.data().toString().toStdString();
            }
        }
    }
    // Guards the loop itself: with an empty model, or with cells that hold no text, it would pass
    // without having compared anything.
    EXPECT_GT(cells, 8);

    QSplitter *split = mode.splitView();
    const QList<int> sizes = split->sizes();
    ASSERT_EQ(sizes.size(), 2);
    const int total = sizes.at(0) + sizes.at(1);
    EXPECT_GT(sizes.at(1), total / 3) << "the panes start collapsed";
    split->setSizes({total - 220, 220});
    // QSplitter does not send this signal when its sizes are set from code, so the test sends it
    // as a drag by the user would.
    Q_EMIT split->splitterMoved(total - 220, 1);
    // Read back instead of reusing the numbers asked for, because the splitter may adjust them to
    // the size limits of its two parts.
    const QList<int> left = split->sizes();
    // The mode and the window are made anew while the preferences object stays, so the sizes can
    // come back just through the preferences.
    m_mode.reset();
    m_window.reset();
    start();
    EXPECT_EQ(m_mode->splitView()->sizes(), left);
}

// Before every rebuild the mode prunes what no set claims: the pages of a
// download killed half way go, keyed work without its row is kept aside.
// The rebuild's clean-up: a killed download's pages go; keyed work without
// its set is kept aside whole, and the user is told which set went where;
// the recently used words' interrupted saves go too.
TEST_F(ImageSetModeTest, TheRebuildPrunesWhatNoSetClaimsAndKeepsKeyedWorkAside)
{
    addSet(set(1, false));
    // Set 2 has pages but neither a row nor a batch file, so there is no keyed work to save and
    // its folder may go.
    ASSERT_TRUE(VUKTestFiles::writeFile(imageFolder("P1", 2) + "/0001.png", "page of a killed download"));
    const QByteArray keyed = batchFile(2, false);
    ASSERT_TRUE(VUKTestFiles::writeFile(batchFolder("P1", 3) + "/Batch.xml", keyed));
    // Set 3 has no row to give its name. The notice below still calls it "Parish 3", which can
    // come only from the name of this file.
    ASSERT_TRUE(VUKTestFiles::writeFile(batchFolder("P1", 3) + "/Parish 3-stats.xml", "<Statistics/>"));
    ASSERT_TRUE(VUKTestFiles::writeFile(imageFolder("P1", 3) + "/0001.png", "page of set 3"));
    const QString words = VUKRecentlyUsedWords::defaultPath();
    // The two endings are the two forms of leftover that the clean-up must recognise beside the
    // real file, which has to stay.
    const QStringList wordsLeftovers = {words + ".quorvik-save-AbC123", words + ".XyZ789"};
    for (const QString &path : QStringList{words} + wordsLeftovers)
        ASSERT_TRUE(VUKTestFiles::writeFile(path, "words"));

    start();
    // Checks the list first: set 3 was not taken in as a set again just because its files were
    // found.
    EXPECT_EQ(m_mode->loadedBatches().keys(), inP1({1}));
    EXPECT_FALSE(QFileInfo::exists(imageFolder("P1", 2)));
    EXPECT_FALSE(QFileInfo::exists(batchFolder("P1", 3)));
    EXPECT_FALSE(QFileInfo::exists(imageFolder("P1", 3)));
    const QDir kept(VUKExternalBatchUtils::keptSetsPath(User, "P1"));
    const QStringList keptSets = kept.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(keptSets.size(), 1);
    EXPECT_EQ(VUKTestFiles::contentsOf(kept.filePath(keptSets[0] + "/Batch.xml")), keyed);
    EXPECT_EQ(VUKTestFiles::contentsOf(kept.filePath(keptSets[0] + "/Images/0001.png")), "page of set 3");
    EXPECT_TRUE(QFileInfo::exists(batchFolder("P1", 1)));

    QMessageBox *notice = nullptr;
    // The notice may come after the list is in place, so it is waited for; its object name tells
    // it apart from other message boxes.
    ASSERT_TRUE(
        vukWaitFor([&] { return (notice = visibleChild<QMessageBox>(m_window.get(), "workKeptAsideNotice")); }));
    EXPECT_EQ(notice->text(), "Keyed work kept aside");
    EXPECT_TRUE(notice->informativeText().contains("“Parish 3” (image set 3 of project P1)"))
        << notice->informativeText().toStdString();
    EXPECT_TRUE(notice->informativeText().contains(kept.filePath(keptSets[0])));
    notice->accept();

    EXPECT_EQ(VUKTestFiles::contentsOf(words), "words");
    for (const QString &path : wordsLeftovers)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

// Download must stay usable on an empty list, since there is no other button here that could bring
// in a first set.
TEST_F(ImageSetModeTest, WithoutSetsTheGettingStartedPageShows)
{
    VUKImageSetModeController &mode = start();
    EXPECT_TRUE(mode.gettingStartedPage()->isVisible());
    EXPECT_EQ(mode.instructionsLabel()->text(), text("SelectImageSetNoProjects"));
    EXPECT_TRUE(mode.downloadButton()->isEnabled());
    EXPECT_FALSE(mode.openButton()->isEnabled());
    EXPECT_FALSE(mode.submitButton()->isEnabled());
    EXPECT_FALSE(mode.returnButton()->isEnabled());
    // The host for the panes and its layout exist even when there is no set to show.
    ASSERT_NE(mode.panesHost(), nullptr);
    EXPECT_NE(mode.panesHost()->layout(), nullptr);
}

// Each address is tried on both ways out, the page and the instructions text, which must treat it
// alike. Web and mail addresses go to the opener; the rest go nowhere.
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
        // The opener keeps what it was given, so it is emptied before each try.
        m_opener.opened.clear();
        // The page refuses the navigation even for an address that is opened, because the browser
        // shows it and the page stays as it is.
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
    // Both conditions are waited for, as the change of the active window takes effect only when
    // the platform reports it.
    ASSERT_TRUE(vukWaitFor([&] { return other.isActiveWindow() && !m_window->isActiveWindow(); }));
    Set expired = set(30, false);
    expired.expiration = QDateTime::currentDateTimeUtc().addDays(-1);
    // Added after start(), so the first list had nothing expired and the sheet can come just from
    // the rebuild below.
    addSet(expired);
    rebuild();
    EXPECT_FALSE(isListed(30)) << "an expired set stays on the computer";
    // Gives a sheet that was merely queued the chance to appear, so that finding none means that
    // it is held back.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleChild<VUKExpiredBatchesDialog>(m_window.get()), nullptr) << "shown over an inactive window";

    m_window->activateWindow();
    VUKExpiredBatchesDialog *sheet = nullptr;
    ASSERT_TRUE(vukWaitFor([&] {
        sheet = visibleChild<VUKExpiredBatchesDialog>(m_window.get());
        return sheet != nullptr;
    })) << "the sheet never follows the window's activation";
    ASSERT_EQ(sheet->expiredBatches().size(), 1);
    // The value under "ImageSetId" is the set's name and not its number.
    EXPECT_EQ(sheet->expiredBatches().first().value("ImageSetId").toString(), QStringLiteral("Set 30"));
    sheet->closeDialog();
}

// A clock five years ahead makes a keyed set due in four years look
// expired: the set leaves the list and is named in the expiry sheet, but its
// keyed work is kept aside, and the user is told where; a set nobody keyed
// goes.
TEST_F(ImageSetModeTest, AnExpiredSetsKeyedWorkIsKeptAsideAndTheUserToldWhere)
{
    const QDateTime clock = QDateTime::currentDateTimeUtc();
    // Both dates lie four years after the real time and the mode's clock five, so the sets look
    // one year overdue. The clock has to be in place before start() makes the first list.
    m_now = [clock] { return clock.addYears(5); };
    Set keyed = set(31, false);
    keyed.expiration = clock.addYears(4);
    addSet(keyed);
    Set untouched = set(32, false);
    // Without a batch file this set counts as untouched, which makes it the counterpart to set 31:
    // same date, different fate.
    untouched.batchFile.reset();
    untouched.expiration = clock.addYears(4);
    addSet(untouched);
    start();
    EXPECT_TRUE(m_mode->loadedBatches().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(batchFolder("P1", 32)));
    const QDir kept(VUKExternalBatchUtils::keptSetsPath(User, "P1"));
    const QStringList keptSets = kept.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(keptSets.size(), 1) << "the keyed work of the expired set was deleted";
    EXPECT_EQ(VUKTestFiles::contentsOf(kept.filePath(keptSets[0] + "/Batch.xml")), *keyed.batchFile);

    QMessageBox *notice = nullptr;
    ASSERT_TRUE(vukWaitFor([&] { return (notice = visibleChild<QMessageBox>(m_window.get(), "workKeptAsideNotice")); }))
        << "the user was not told where the work went";
    EXPECT_TRUE(notice->informativeText().contains("“Set 31” (image set 31 of project P1)"))
        << notice->informativeText().toStdString();
    EXPECT_TRUE(notice->informativeText().contains(kept.filePath(keptSets[0])));
    // The notice is about saved work, so a set that was simply removed must not appear in it.
    EXPECT_FALSE(notice->informativeText().contains("Set 32"));
    notice->accept();

    // The expiry sheet names both sets, the one kept aside and the one removed, in the order of
    // the list.
    VUKExpiredBatchesDialog *sheet = nullptr;
    ASSERT_TRUE(vukWaitFor([&] { return (sheet = visibleChild<VUKExpiredBatchesDialog>(m_window.get())); }));
    ASSERT_EQ(sheet->expiredBatches().size(), 2);
    EXPECT_EQ(sheet->expiredBatches().at(0).value("ImageSetId").toString(), QStringLiteral("Set 31"));
    EXPECT_EQ(sheet->expiredBatches().at(1).value("ImageSetId").toString(), QStringLiteral("Set 32"));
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
        // The sets of the first case stay for the second, so this adds one set at first and four
        // more later. With an allowance of five that leaves 4 and then 0.
        while (catalogueRows("P1").size() < c.held)
            addSet(set(++id, false));
        // The old mode and window go before start() makes new ones, in the same order as in
        // TearDown.
        m_mode.reset();
        m_window.reset();
        VUKImageSetModeController &mode = start();
        ASSERT_EQ(mode.loadedBatches().size(), c.held) << c.fault;
        mode.downloadButton()->click();
        QMessageBox *notice = nullptr;
        // Waits for either outcome. If the wrong one appears, the checks below fail with the
        // message of the case instead of running into the time limit.
        ASSERT_TRUE(vukWaitFor([&] {
            notice = visibleChild<QMessageBox>(m_window.get(), "imageSetAlert");
            return notice || (mode.downloadDialog() && mode.downloadDialog()->isVisible());
        })) << c.fault;
        EXPECT_EQ(mode.downloadDialog() != nullptr, c.dialog) << c.fault;
        if (c.dialog) {
            EXPECT_EQ(mode.downloadDialog()->model().maxDownload(), c.remaining) << c.fault;
            // Cancel must also make the mode let go of its dialog, which is checked at once.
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

// After the first download the list replaces the getting-started page only
// when its rebuild ends; a window manager gives the returning window's
// keyboard to its first control before that. The list takes it once it
// shows the new set, so Down and Return open it.
TEST_F(ImageSetModeTest, TheListTakesTheKeyboardOnceItShowsTheDownloadedSet)
{
    VUKImageSetModeController &mode = start();
    ASSERT_TRUE(mode.gettingStartedPage()->isVisible());
    auto *outline = mode.view()->findChild<VUKOutlineView *>(QStringLiteral("imageSetOutline"));
    ASSERT_NE(outline, nullptr);
    mode.downloadButton()->click();
    ASSERT_TRUE(vukWaitFor([&] { return mode.downloadDialog() && mode.downloadDialog()->isVisible(); }));
    // The set is written while the dialog is still open, as a finished download would leave it,
    // and is found by the rebuild that follows the dialog's end.
    addSet(set(7, false));
    // Listening starts before the dialog ends, since ending it is what starts the rebuild.
    QSignalSpy installed(&mode, &VUKImageSetModeController::listInstalled);
    mode.downloadDialog()->endWithCode(1);
    // The window comes back before the list: its first control has the keyboard.
    mode.downloadButton()->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(vukWaitFor([&] { return !installed.isEmpty(); }));
    EXPECT_TRUE(outline->isVisible());
    // The window is asked for its focus widget, because that holds even while the window itself is
    // not the active one.
    EXPECT_EQ(m_window->focusWidget(), outline)
        << "the keyboard stayed on "
        << (m_window->focusWidget() ? m_window->focusWidget()->metaObject()->className() : "nothing");
    // A rebuild of its own (no download) leaves the keyboard where it is.
    mode.downloadButton()->setFocus();
    // The keyboard must move just once after a download. If each rebuild took it, the user would
    // lose their place whenever the list is refreshed.
    rebuild();
    EXPECT_EQ(m_window->focusWidget(), mode.downloadButton());
    QThreadPool::globalInstance()->waitForDone();
}

// Shown with a session that started offline, the mode lets it go online
// by itself once the service answers (the welcome then follows).
TEST_F(ImageSetModeTest, ShowingTheModeLetsAnOfflineSessionGoOnlineByItself)
{
    // Cleared before start(), so that the session is already offline when the mode is first shown.
    m_userId.clear();
    start();
    // The mode may ask more than once while it is being shown; one request is enough.
    EXPECT_GE(m_resumes, 1) << "an offline session waits for a download to go online";
    // Calling an empty function would throw, so its presence is checked first.
    ASSERT_TRUE(m_resumeWanted);
    EXPECT_TRUE(m_resumeWanted());
    // Another mode shows now: going online would reload the list and take
    // its open set away.
    m_mode->view()->hide();
    // The condition looks at the view when it is called. The same function that agreed a moment
    // ago must now refuse.
    EXPECT_FALSE(m_resumeWanted()) << "the session went online under another mode";
}

// The mode is made with an empty session and environment, so answering for the menu must not need
// any of them.
TEST(ImageSetModeCommands, TheWindowFindsTheModesNextCommand)
{
    VUKImageSetModeController mode(VUKModeSession{}, {});
    // The window asks the selected mode, held as a mode controller.
    VUKModeController *selected = &mode;
    // A cast from one base class to the other. It gives null if the mode does not also implement
    // the menu commands, and the window would then leave the item as it was.
    auto *commands = dynamic_cast<VUKModeCommands *>(selected);
    ASSERT_NE(commands, nullptr) << "the next item keeps the title and state another mode left";
    const QString next = QStringLiteral("navigateNext:");
    EXPECT_TRUE(commands->handlesMenuCommand(next));
    // The command is known but disabled, which differs from not being handled: the mode still sets
    // the item's title.
    EXPECT_FALSE(commands->isMenuItemEnabled(next));
    EXPECT_EQ(commands->menuItemTitleKey(next), QStringLiteral("NextImageMenuItem"));
}

TEST_F(ImageSetModeTest, CancelOnTheFirstReasonSheetSendsNothingAndTheSecondFollows)
{
    addSet(set(4, false));
    addSet(set(5, false));
    start();
    VUKCancelReasonDialog *first = beginReturn({4, 5});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(m_mode->returningSet(), nullptr);
    // The sets are returned one at a time in the order of the selection, so the first sheet
    // belongs to set 4.
    EXPECT_EQ(m_mode->returningSet()->batchId(), 4);
    first->cancelButtonClick();
    VUKCancelReasonDialog *second = nullptr;
    // A visible sheet alone is not enough, since the first one could still be found; the set being
    // returned has to be 5 as well.
    ASSERT_TRUE(vukWaitFor([&] {
        second = visibleChild<VUKCancelReasonDialog>(m_window.get());
        return second && m_mode->returningSet() && m_mode->returningSet()->batchId() == 5;
    }));
    EXPECT_TRUE(operations().isEmpty());
    second->cancelButtonClick();
    // Cancelling each sheet in turn still brings the return to its end, so the mode does not stay
    // in the middle of it.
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
    // Refuses just one CancelBatch. Had the queue gone on to set 7, its request would be answered
    // as usual and show up as a second entry below.
    ASSERT_TRUE(s_service->script({{"behaviour", "unauthorized"}, {"operation", "CancelBatch"}, {"times", 1}}));
    VUKImageSetModeController &mode = start();
    VUKCancelReasonDialog *first = beginReturn({6, 7});
    ASSERT_NE(first, nullptr);
    first->okButtonClick();
    ASSERT_TRUE(waitForReturnEnd());
    ASSERT_EQ(m_presented.size(), 1);
    EXPECT_TRUE(m_presented[0].is(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized));
    // Lets queued events run first, so that a sheet for set 7 would have appeared by now.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleChild<VUKCancelReasonDialog>(m_window.get()), nullptr);
    EXPECT_EQ(operations(), QStringList{"CancelBatch"});
    // The service did not accept the return, so both sets must keep their rows: 6 because it was
    // refused and 7 because it was not tried.
    EXPECT_TRUE(isListed(6));
    EXPECT_TRUE(isListed(7));
    EXPECT_TRUE(mode.returnButton()->isEnabled());
}

TEST_F(ImageSetModeTest, TheFinishedSetWithoutACatalogueRowIsNotSubmitted)
{
    addSet(set(8, true));
    // The shared information names set 99 as finished, but the catalogue holds just set 8. The
    // marks must be in place before start(), whose first rebuild acts on them.
    m_info.setBatchName("Not listed");
    m_info.setBatchId(99);
    m_info.setIsBatchLoaded(true);
    m_info.setMarkedToSubmit(true);
    m_info.setRejected(true);
    VUKImageSetModeController &mode = start();
    // The rebuild's default selection (a finished set) must not be sent instead.
    EXPECT_EQ(mode.selectedSetKeys(), inP1({8}));
    EXPECT_FALSE(mode.isSubmitting());
    // Both marks are cleared even though nothing was sent; otherwise each later rebuild would look
    // for set 99 again.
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
        // Empties the list of received requests, so that each case counts its own operations.
        s_service->reset();
        ++id;
        addSet(set(id, true));
        m_defaults->setObject("NoAutosubmitAlert", c.noAlert);
        // The state in which a finished set arrives from the enter-data mode: still loaded and
        // marked. The project and the id must match the row added above, since together they name
        // the set.
        m_info.setBatchName(QStringLiteral("Set %1").arg(id));
        m_info.setProjectId(QStringLiteral("P1"));
        m_info.setBatchId(id);
        m_info.setIsBatchLoaded(true);
        m_info.setMarkedToSubmit(true);
        m_info.setRejected(c.rejected);
        m_mode.reset();
        m_window.reset();
        VUKImageSetModeController &mode = start();
        // The rebuild started the loop; its end clears the mark.
        ASSERT_TRUE(vukWaitFor([&] { return !mode.isSubmitting() && !m_info.isMarkedToSubmit(); })) << c.fault;
        // The data goes up before the set is completed. A rejected set takes the same two steps
        // and does not use RejectBatch; the difference is in the notice.
        EXPECT_EQ(operations(), (QStringList{"UploadBatchData", "CompleteBatch"})) << c.fault;
        EXPECT_FALSE(isListed(id)) << c.fault;
        EXPECT_FALSE(m_info.isBatchLoaded()) << c.fault;
        EXPECT_FALSE(m_info.isMarkedToSubmit()) << c.fault;
        // No notice gives an empty text, which equals the expected one in the case where the user
        // has turned the notice off.
        auto *notice = visibleChild<QMessageBox>(m_window.get(), "submittedNotice");
        EXPECT_EQ(notice ? notice->text() : QString(), c.notice) << c.fault;
        // The list is rebuilt without the set.
        ASSERT_TRUE(vukWaitFor([&] {
            return !mode.isRebuilding() && !mode.loadedBatches().contains(VUKImageSetKey{"P1", id});
        })) << c.fault;
    }
}

// The finished set's automatic submission failed while the service was down
// (its host answers, the service does not); Download then tells that the
// service cannot be reached, and that is all: the refreshed list does not try
// the set again to tell the same failure in a second box. The set stays
// marked, for the next rebuild.
TEST_F(ImageSetModeTest, ADownloadWhileTheServiceIsDownGivesOneBox)
{
    addSet(set(12, true));
    m_info.setBatchName(QStringLiteral("Set 12"));
    m_info.setProjectId(QStringLiteral("P1"));
    m_info.setBatchId(12);
    m_info.setIsBatchLoaded(true);
    m_info.setMarkedToSubmit(true);
    // Scripted before start(), because the first rebuild already tries to submit the set.
    ASSERT_TRUE(s_service->script({{"behaviour", "hang-up"}, {"operation", "*"}, {"times", -1}}));
    VUKImageSetModeController &mode = start();
    QMessageBox *box = nullptr;
    ASSERT_TRUE(vukWaitFor([&] { return (box = visibleChild<QMessageBox>(m_window.get(), "imageSetAlert")); }))
        << "the automatic submission told nothing";
    box->accept();
    // The first box has to be gone before Download is clicked; otherwise the next wait would find
    // it again under the same name.
    ASSERT_TRUE(vukWaitFor([&] { return !visibleChild<QMessageBox>(m_window.get(), "imageSetAlert"); }));
    // The number of tries so far. The end of the test compares with it instead of with a fixed
    // number.
    const qsizetype uploads = operations().count("UploadBatchData");

    mode.downloadButton()->setFocus(Qt::TabFocusReason);
    mode.downloadButton()->click();
    ASSERT_TRUE(vukWaitFor([&] { return (box = visibleChild<QMessageBox>(m_window.get(), "imageSetAlert")); }));
    EXPECT_EQ(box->text(), text("UnableToConnect"));
    // Closing the box is what leads to the refresh, so the spy has to listen before that.
    QSignalSpy installed(&mode, &VUKImageSetModeController::listInstalled);
    box->accept();
    ASSERT_TRUE(vukWaitFor([&] { return !installed.isEmpty(); })) << "the list was not refreshed";
    // The button, disabled while the allowance was asked, has the keyboard back.
    EXPECT_EQ(m_window->focusWidget(), mode.downloadButton());
    // Gives a second try or a second box that is waiting in the queue the chance to show itself
    // before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(mode.isSubmitting());
    box = visibleChild<QMessageBox>(m_window.get(), "imageSetAlert");
    EXPECT_EQ(box, nullptr) << "a second box: " << (box ? box->text().toStdString() : "");
    EXPECT_EQ(operations().count("UploadBatchData"), uploads) << "the set was tried again";
    EXPECT_TRUE(m_info.isMarkedToSubmit());
    QThreadPool::globalInstance()->waitForDone();
}

// Two sets named alike in two projects (ids 45 and 46, "Same name") are two
// rows acting on two sets: opening, submitting and the automatic submission
// take the set of the row, and both count against the allowance.
TEST_F(ImageSetModeTest, SetsNamedAlikeAreOpenedSubmittedAndCountedApart)
{
    Set first = set(45, true);
    // The names are alike on purpose, so code that looks a set up by name would take the same one
    // for both rows.
    first.name = "Same name";
    Set second = set(46, true);
    second.name = "Same name";
    second.projectId = "P2";
    addSet(first, Project{"P1"});
    addSet(second, Project{"P2"});
    // Turns off the question before a submission and the notice after it, so that no box stands
    // between the clicks below.
    m_defaults->setObject("NoConfirmSubmitAlertKey", true);
    m_defaults->setObject("NoAutosubmitAlert", true);
    VUKImageSetModeController &mode = start();
    ASSERT_EQ(mode.loadedBatches().size(), 2);
    const VUKImageSetKey p1{"P1", 45};
    const VUKImageSetKey p2{"P2", 46};

    // Opening the first opens the first.
    mode.selectSets({p1});
    ASSERT_EQ(mode.selectedSetKeys(), QList<VUKImageSetKey>{p1});
    mode.openButton()->click();
    EXPECT_EQ(m_info.batchId(), 45);
    EXPECT_EQ(m_info.projectId(), "P1");
    EXPECT_TRUE(m_presented.isEmpty());
    // Takes back what opening did to the shared information, so that the following steps run with
    // no set open.
    m_info.setIsBatchLoaded(false);

    // The download allowance (five) counts both.
    mode.downloadButton()->click();
    ASSERT_TRUE(vukWaitFor([&] { return mode.downloadDialog() && mode.downloadDialog()->isVisible(); }));
    // Five allowed less two held gives 3; counting by name would give 4.
    EXPECT_EQ(mode.downloadDialog()->model().maxDownload(), 3u);
    mode.downloadDialog()->btnCancelClick();
    QThreadPool::globalInstance()->waitForDone();
    // Drops the requests of the download dialog, so that the operations below are those of the
    // submission alone.
    s_service->reset();

    // Submitting the first sends the first; the second stays.
    mode.selectSets({p1});
    QSignalSpy ended(&mode, &VUKImageSetModeController::submitLoopEnded);
    mode.submitButton()->click();
    ASSERT_TRUE(vukWaitFor([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(operationsWithIds(), (QStringList{"UploadBatchData:45", "CompleteBatch:45"}));
    EXPECT_TRUE(catalogueRows("P1").isEmpty());
    ASSERT_EQ(catalogueRows("P2").size(), 1);
    // The list must have caught up before the next step, because that one starts a rebuild itself.
    ASSERT_TRUE(vukWaitFor([&] { return !mode.isRebuilding() && mode.loadedBatches().size() == 1; }));
    s_service->reset();

    // The second, finished in the enter-data mode, submits itself.
    addSet(first, Project{"P1"});
    m_info.setProjectId("P2");
    m_info.setBatchId(46);
    m_info.setBatchName("Same name");
    m_info.setIsBatchLoaded(true);
    m_info.setMarkedToSubmit(true);
    // The mode is already running, so the finished set is picked up by an ordinary rebuild and not
    // by a restart.
    rebuild();
    ASSERT_TRUE(vukWaitFor([&] { return !mode.isSubmitting() && !m_info.isMarkedToSubmit(); }));
    EXPECT_EQ(operationsWithIds(), (QStringList{"UploadBatchData:46", "CompleteBatch:46"}));
    EXPECT_TRUE(catalogueRows("P2").isEmpty());
    EXPECT_EQ(catalogueRows("P1").size(), 1) << "the set of the same name stays";
}

// The Submit button makes an offline session online first (the survey
// answers of a review need the user id).
TEST_F(ImageSetModeTest, SubmitMakesTheSessionOnlineFirst)
{
    addSet(set(24, true));
    m_defaults->setObject("NoConfirmSubmitAlertKey", true);
    VUKImageSetModeController &mode = start();
    mode.selectSets(inP1({24}));
    QSignalSpy ended(&mode, &VUKImageSetModeController::submitLoopEnded);
    mode.submitButton()->click();
    ASSERT_TRUE(vukWaitFor([&] { return !ended.isEmpty(); }));
    // The user id is already set in this test. The count shows that Submit asks for the sign-in
    // even then and leaves it to the session whether there is something to do.
    EXPECT_EQ(m_signIns, 1);
    EXPECT_EQ(operationsWithIds(), (QStringList{"UploadBatchData:24", "CompleteBatch:24"}));
}

TEST_F(ImageSetModeTest, SubmittingWithoutAConnectionOrSelectionTellsTheUser)
{
    addSet(set(20, true));
    VUKImageSetModeController &mode = start();
    struct Case {
        const char *fault;
        bool connected;
        QList<qint64> selected;
        QString title;
    };
    const Case cases[] = {
        {"offline submission is tried", false, {20}, text("UnableToSubmit")},
        {"an empty selection is submitted", true, {}, text("NoSelectionExplanationTitle")},
    };
    for (const Case &c : cases) {
        m_connected = c.connected;
        mode.selectSets(inP1(c.selected));
        // Called directly, since the Submit button is disabled while nothing is selected and a
        // click on it would do nothing.
        mode.submitClose(true);
        auto *alert = visibleChild<QMessageBox>(m_window.get(), "imageSetAlert");
        ASSERT_NE(alert, nullptr) << c.fault;
        EXPECT_EQ(alert->text(), c.title) << c.fault;
        // Closed within the case, so that the next one cannot find this alert in place of its own.
        alert->accept();
        QCoreApplication::processEvents();
        EXPECT_FALSE(mode.isSubmitting()) << c.fault;
    }
    EXPECT_TRUE(operations().isEmpty());
}

TEST_F(ImageSetModeTest, SubmitSignsAnOfflineSessionInBeforeItSendsAReviewsAnswers)
{
    Set review = set(30, true, QStringLiteral("Reviewer"));
    review.batchFile = batchFile(2, true, QStringLiteral("None"));
    addSet(review);
    // The answers lie in the set's batch folder beside its batch file, so they can be written only
    // after addSet has made the folder.
    QFile answers(batchFolder("P1", 30) + "/reviewfeedback.xml");
    ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
    answers.write("<Answers><ActualAnswerCodes><ActualAnswer AnswerCode=\"7\"/></ActualAnswerCodes></Answers>");
    answers.close();
    // Emptied before start(). The id can then come back just through ensureUserOnline, which is
    // what the check of the sent answers relies on.
    m_userId.clear(); // the session started offline
    m_defaults->setObject("NoConfirmSubmitAlertKey", true);
    VUKImageSetModeController &mode = start();
    mode.selectSets(inP1({30}));
    ASSERT_TRUE(mode.submitButton()->isEnabled());
    mode.submitButton()->click();
    // Waits for the row to go as well, since not submitting is also true before the loop has
    // begun.
    ASSERT_TRUE(vukWaitFor([&] { return !mode.isSubmitting() && !isListed(30); }))
        << "the set stays: " << operations().join(' ').toStdString();
    EXPECT_EQ(m_signIns, 1);
    QStringList userIds;
    for (const QJsonValue &request : s_service->requests()) {
        const QString body = request.toObject().value("body").toString();
        // Accepts any prefix before userID and also an empty value, so answers sent without a user
        // would appear in the list as an empty string.
        static const QRegularExpression user(QStringLiteral("<[^>]*userID>([^<]*)<"));
        if (body.contains(QStringLiteral("SubmitReview")))
            userIds.append(user.match(body).captured(1));
    }
    // Exactly one request is expected: the answers go once, and with the id that the sign-in gave.
    EXPECT_EQ(userIds, QStringList{SignedInUserId}) << "the answers went without the signed-in user";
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
    // The limit is one row plus the frame above and below: with a row of 18 and a frame of 1 the
    // box may be 20 pixels high.
    EXPECT_LE(review->reasons()->height(), review->reasons()->sizeHintForRow(0) + 2 * review->reasons()->frameWidth())
        << "the one reason shows in a box of two lines";
    ASSERT_TRUE(review->okButton()->isEnabled());
    review->okButton()->click();
    // The one reason of a review is reported as code 1 without the user having chosen anything.
    EXPECT_EQ(codes, QList<int>{1});

    auto *arbitrate = VUKRejectBatchDialogController::showRejectForDelegate(
        [&codes](int code) { codes.append(code); }, false, &window);
    EXPECT_TRUE(arbitrate->reasons()->isEnabled());
    EXPECT_EQ(arbitrate->reasons()->count(), 3);
    // A list with a choice may be left without one, and OK has to follow that in both directions.
    arbitrate->reasons()->clearSelection();
    EXPECT_FALSE(arbitrate->okButton()->isEnabled());
    arbitrate->reasons()->setCurrentRow(2);
    EXPECT_TRUE(arbitrate->okButton()->isEnabled());
    arbitrate->cancel();
    // Cancelling also calls back, with code 0, so the receiver has to tell 0 from a reason.
    EXPECT_EQ(codes, (QList<int>{1, 0}));
}

// Tab and Shift+Tab go round the mode, stopping once on each link of its
// texts and never on a text without one (the expiry warning).
TEST_F(ImageSetModeTest, TabAndShiftTabStopOnTheTextsLinksOnlyAndLeaveThemBothWays)
{
    struct Case {
        const char *fault;
        const char *instructions; // null: the mode's own
        QStringList links;
    };
    const Case cases[] = {
        {"the expiry warning, which holds no link, is a stop where Return does nothing", nullptr, {}},
        {"an instructions link out of the keyboard's reach, or Shift+Tab kept on it",
            "Select an image set, or read <a href=\"https://example.org/help\">the help</a>.", {"the help"}},
    };
    Set soon = set(1, false);
    // One day ahead is within the limit for expiring soon, which brings up the warning that the
    // first case is about.
    soon.expiration = QDateTime::currentDateTimeUtc().addDays(1);
    addSet(soon);
    VUKImageSetModeController &mode = start();
    ASSERT_TRUE(mode.expirationPane()->isVisible());
    m_window->activateWindow();
    // Key presses reach the controls just while their window has the keyboard, so this comes
    // before the rounds.
    ASSERT_TRUE(waitForKeyboardWindow(m_window.get()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // The text of the second case is put into the same running mode; null leaves the mode's
        // own text in place.
        if (c.instructions)
            mode.instructionsLabel()->setText(QString::fromUtf8(c.instructions));
        // Starts from the Download button, which is enabled in each state of the list, and expects
        // the given links as the only texts to stop on.
        vukExpectFocusRound(mode.downloadButton(), c.links);
    }
}

} // namespace
