#pragma once

#include "VUKDownloadImageSetDialog.h"
#include "VUKDownloadImageSetDialogDelegate.h"
#include "VUKImageSetList.h"
#include "VUKImageSetModeCore.h"
#include "VUKImageSetOpening.h"
#include "VUKModeCommands.h"
#include "VUKModeController.h"
#include "VUKOutlineViewController.h"
#include "VUKSubmitLoop.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class VUKExpiredBatchesDialog;
class VUKExternalURLOpener;
class VUKImageSetOnline;
class VUKPrompts;
class VUKMainWindowControlling;
class VUKProjectInstructionsDialog;
class VUKUserDefaults;
class VUKWaitSheetDialog;
class VUKWebView;
class VUKWOstrelStatsWebService;
class VUKWOstrelWebService;

// The image-set mode, the main window's first tab: the sets the user holds
// (grouped by kind and state, with progress and expiry), the buttons
// Download, Open, Submit and Return, the getting-started page while there are
// none, and a host area for the statistics, news and votes panes.
//
// What it decides is in the headless classes it drives: VUKImageSetList (the
// list, rebuilt on a worker thread and installed whole), VUKImageSetOpening,
// VUKSubmitLoop (submitting one set at a time on a worker thread behind a
// wait sheet, with the confirmation sheets), VUKReturnQueue (one reason
// sheet per returned set; each return is sent on a worker thread) and
// VUKImageSetModeCore. It hands the confirmations, notices and error
// presentation to sheets on its window.
class VUKImageSetModeController : public VUKOutlineViewController,
                                  public VUKImageSetMode,
                                  public VUKModeCommands,
                                  public VUKDownloadImageSetDialogDelegate,
                                  public VUKSubmitConfirmer {
    Q_OBJECT

public:
    // What the mode needs of the program; every member may be left out.
    struct Environment {
        // The main window (lent): opening a set shows its keying tab there;
        // none: opening a set shows nothing more.
        VUKMainWindowControlling *window = nullptr;
        // The online service: the signed-in user, the connection, the
        // keying and statistics services (lent); none: nobody is signed in,
        // the list is empty and nothing can be reached.
        VUKImageSetOnline *online = nullptr;
        VUKUserDefaults *defaults = nullptr; // lent; required
        // Presents an error through the application's error presentation.
        std::function<void(const VUKError &error)> presentError;
        // The download dialog's environment (services, preferences, web views).
        std::function<VUKDownloadImageSetDialog::Environment()> downloadEnvironment;
        // Web views (the getting-started page, project instructions); empty: Qt WebEngine.
        std::function<std::unique_ptr<VUKWebView>()> makeWebView;
        // The clock of expiry.
        std::function<QDateTime()> now;
        // Where clicked links go (lent); required.
        VUKExternalURLOpener *urlOpener = nullptr;
        // The questions and notices (lent): the program's prompts.
        VUKPrompts *prompts = nullptr;
    };

    // `session`: the open set's objects (lent), which opening a set fills.
    VUKImageSetModeController(const VUKModeSession &session, Environment environment, QObject *parent = nullptr);
    ~VUKImageSetModeController() override;

    // VUKImageSetMode
    void displayContent() override { reloadData(); }
    void hideContent() override { }
    QObject *viewController() override { return this; }
    // Unloads the open set unless it waits to be submitted, then rebuilds
    // the list (removing orphan files first) on a worker thread.
    void reloadData() override;

    // VUKModeCommands: "navigateNext:", disabled (the mode has no next
    // document) and titled "NextImageMenuItem"; "downloadImageSets:", the
    // Download button's command, enabled as the button is.
    bool handlesMenuCommand(const QString &action) const override;
    bool isMenuItemEnabled(const QString &action) const override;
    QString menuItemTitleKey(const QString &action) const override;
    void perform(const QString &action) override;

    // Rebuilds the list on a worker thread; `select` (not null) is selected
    // afterwards. `reason` decides whether the open set marked to submit goes
    // and whether the list takes the keyboard (VUKImageSetModeCore).
    void refreshBatchListWithDownloadedImageSet(
        const VUKImageSetKey &select = {}, VUKImageSetModeCore::Rebuild reason = VUKImageSetModeCore::Rebuild::Other);
    // The buttons.
    void downloadImageSets();
    void openImageSetForKeying();
    // The Submit button: online, the session is made online first (the
    // survey answers of a review go with the user's id), then the selected
    // sets are submitted with a confirmation each; offline, an alert.
    void submitFinishedImageSet();
    void submitClose(bool useConfirm = true);
    void cancelImageSet();
    // Submits the set finished in the enter-data mode (after a rebuild).
    void performAutosubmit();

    // VUKDownloadImageSetDialogDelegate
    void dialogDidEndWithCode(std::int64_t code) override;
    // VUKSubmitConfirmer
    void confirmSubmit(const VUKConfigBatch &batch, Answer answer) override;

    // Where the statistics, news and votes panes go (an empty container
    // with a vertical layout).
    QWidget *panesHost();

    // For the window and tests.
    const VUKImageSetList::Result &list() const { return m_list; }
    const QHash<VUKImageSetKey, VUKConfigBatchPtr> &loadedBatches() const { return m_list.loadedBatches; }
    bool isRebuilding() const { return m_rebuilding; }
    bool isSubmitting() const { return m_loop && m_loop->isRunning(); }
    QPushButton *downloadButton() const { return m_downloadButton; }
    QPushButton *openButton() const { return m_openButton; }
    QPushButton *submitButton() const { return m_submitButton; }
    QPushButton *returnButton() const { return m_returnButton; }
    // The set whose reason sheet is shown while sets are returned; none
    // otherwise.
    VUKConfigBatchPtr returningSet() const;
    QLabel *instructionsLabel() const { return m_label; }
    QWidget *expirationPane() const { return m_expirationPane; }
    QWidget *gettingStartedPage() const { return m_gettingStarted; }
    // The list above, the panes' host below.
    QSplitter *splitView() const { return m_splitView; }
    VUKDownloadImageSetDialog *downloadDialog() const { return m_downloadDialog; }
    // Selects these listed sets (alone, in list order).
    void selectSets(const QList<VUKImageSetKey> &keys);
    QList<VUKImageSetKey> selectedSetKeys() const;

    // The values shown: the expiry column as "dd MMMM yyyy".
    QVariant objectValueForTableColumn(
        const std::optional<QString> &columnIdentifier, const VUKOutlineViewItem &item) const override;

Q_SIGNALS:
    // A list rebuild was installed (after its follow-up steps were started).
    void listInstalled();
    // A submit loop ended (after its end was shown).
    void submitLoopEnded();
    // A return ended its queue or stopped.
    void returnEnded();
    // The statistics, news and votes panes should reload (after every
    // sign-in and whenever the mode is shown).
    void panesReloadRequested();
    // The statistics pane should reload (after sets went back).
    void statisticsReloadRequested();

protected:
    QWidget *makeView() override;
    void outlineSelectionChanged() override { updateControlsStates(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Rebuild;

    void updateControlsStates();
    // Lets an offline session go online by itself while the mode shows.
    void resumeOnlineSession();
    VUKExternalURLOpener &urlOpener() const;
    VUKPrompts &prompts() const;
    // A link clicked in the mode's texts: an http, https or mailto address
    // goes to the desktop, anything else is refused.
    void textLinkClicked(const QString &link);
    void installList(const VUKImageSetList::Result &result, bool submitMarkedSet);
    // Gives the list the keyboard when the rebuild asked for it calls for it.
    void focusListIfAsked();
    // Gives the list's columns the widths their titles and cells need.
    void fitColumns();
    void configBatchesHaveExpired(const QList<VUKConfigBatchPtr> &rows);
    void displayExpirationDialogIfMain();
    void startLoop(const QList<VUKConfigBatchPtr> &rows, bool useConfirm);
    void finishSubmitLoop(const VUKSubmitLoop::Outcome &outcome);
    void showNextReasonSheet();
    void reasonSheetEnded(int code, qint32 reasonEnum, const QString &reason);
    void returnStep(const VUKReturnQueue::Step &step);
    void showAlert(const QString &title, const QString &message, std::function<void()> done = {});
    // The open set's batch file lacks the latest work: its last save failed.
    bool openSetUnsaved() const;
    // Opens the listed set for keying (its first steps, as Open does).
    void openImageSet(const VUKImageSetKey &key);
    void presentError(const VUKError &error);
    void performSuspend();
    QWidget *window() const;
    QString userName() const;
    bool isConnected() const;
    VUKUserDefaults &defaults() const;
    VUKImageSetOpening opening() const;
    VUKImageSetOpening::Options openingOptions() const;
    std::shared_ptr<VUKImageSetSubmission> makeSubmission() const;

    Environment m_environment;
    const VUKModeSession m_session;
    VUKImageSetList::Result m_list;
    std::shared_ptr<Rebuild> m_rebuild;
    bool m_rebuilding = false;
    // Why the list may take the keyboard once a rebuild shows (a download
    // outranks the mode being shown); none: it stays where it is.
    std::optional<VUKImageSetModeCore::Rebuild> m_keyboardAsked;
    bool m_rebuildAgain = false;
    QString m_rebuildAgainName;
    std::unique_ptr<VUKSubmitLoop> m_loop;
    QPointer<VUKWaitSheetDialog> m_waitDialog;
    std::unique_ptr<VUKReturnQueue> m_returnQueue;
    QPointer<VUKDownloadImageSetDialog> m_downloadDialog;
    QPointer<VUKExpiredBatchesDialog> m_expirationDialog;
    QPointer<QWidget> m_observedWindow;
    std::unique_ptr<VUKProjectInstructionsDialog> m_projectInstructionsDialog;
    std::unique_ptr<VUKWebView> m_gettingStartedView;

    QWidget *m_view = nullptr;
    QPointer<VUKOutlineView> m_outline;
    QLabel *m_label = nullptr;
    QWidget *m_expirationPane = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QWidget *m_gettingStarted = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_submitButton = nullptr;
    QPushButton *m_returnButton = nullptr;
    QSplitter *m_splitView = nullptr;
    QWidget *m_panesHost = nullptr;
    bool m_columnsFitted = false;
};
