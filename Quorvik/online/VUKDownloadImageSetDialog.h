#pragma once

#include "VUKDownloadImageSetDialogModel.h"
#include "VUKDownloadImagesSetFilter.h"
#include "VUKImageSetDownload.h"
#include "VUKImageSetKey.h"
#include "VUKNotificationCenter.h"
#include "VUKProjectsProgress.h"
#include "VUKProjectsProgressDelegate.h"
#include "VUKSheetDialog.h"
#include "VUKTabViewDelegate.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class VUKDownloadImageSetDialogDelegate;
class VUKDownloadProjectsTableModel;
class VUKExternalURLOpener;
class VUKGettingStartedTooltipDelegate;
class VUKOnlineServiceLinks;
class VUKPrompts;
class QProgressBar;
class VUKTabView;
class VUKTableHeader;
class VUKTooltip;
class VUKUserDefaults;
class VUKViewController;
class VUKWebView;

// The sheet in which the user chooses image sets to download: the projects
// that have sets for the user (a keying tab, and for a reviewer a review
// tab), each list with filters in its header, a sort order and the selected
// project's description, a count and the download button. The image-set mode
// makes one dialog per opening:
//
//     auto *dialog = new VUKDownloadImageSetDialog(environment, mainWindow);
//     dialog->showSheetForWindow(mainWindow, this, remainingSets);
//     ... dialogDidEndWithCode(1): dialog->downloadedImageSet(), then deleteLater()
//
// It asks the keying service for the user's role and the projects on a
// worker thread; a failure closes it (code 0) and presents the error. The
// download button (or a double click on a row) checks the count against the
// allowance and runs the download (VUKImageSetDownload) on a worker thread
// under the progress sheet (VUKProjectsProgress), in the dialog's place; when
// it ends the dialog comes back, and after sets arrived a notice ends it with
// code 1. What it decides is VUKDownloadImageSetDialogModel's.
class VUKDownloadImageSetDialog : public VUKSheetDialog,
                                  public VUKTabViewDelegate,
                                  public VUKProjectsProgressDelegate,
                                  public VUKDownloadImagesSetFilterCellDelegate {
    Q_OBJECT

public:
    // The code the dialog's sheet ends with while a download runs in its place.
    static constexpr int DownloadRunCode = 10000;

    struct Environment {
        // The keying and statistics services (signed in) and the user.
        VUKImageSetDownload::Services services;
        QString userId;
        VUKUserDefaults *preferences = nullptr; // lent
        // Makes the description views (tests give a fake).
        std::function<std::unique_ptr<VUKWebView>()> makeWebView;
        VUKExternalURLOpener *urlOpener = nullptr; // lent; the description's links
        // The help pages of the online service (lent); none: the help link beeps.
        VUKOnlineServiceLinks *links = nullptr;
        // Presents an error to the user (the application's presenter).
        std::function<void(const VUKError &error)> presentError;
        // The program's prompts (lent): the notices that end a download.
        VUKPrompts *prompts = nullptr;
        // The user's preferred languages, first first (QLocale::uiLanguages()).
        QStringList preferredLanguages;
        VUKImageSetDownload::Pacing pacing;
    };

    explicit VUKDownloadImageSetDialog(Environment environment, QWidget *parent = nullptr);
    ~VUKDownloadImageSetDialog() override;

    // Begins the dialog as a sheet on `window` with the user's remaining
    // allowance; `delegate` (not owned) hears how it ended.
    void showSheetForWindow(QWidget *window, VUKDownloadImageSetDialogDelegate *delegate, std::uint64_t remainingSets);
    // After code 1: the first set downloaded (its project and id).
    VUKImageSetKey downloadedImageSet() const;

    // Actions.
    void btnDownloadClick();
    void btnCancelClick();
    void btnClearFiltersClick();
    // The help link of a tab: opens the help page on projects that are not
    // listed ("LinkMissingProjects") through the online service.
    void learnWhyClick();

    // For the windows around it and tests.
    VUKDownloadImageSetDialogModel &model() { return m_model; }
    bool listsShown() const { return m_loaded; }
    VUKTabView *tabView() const { return m_tabView; }
    QTableView *tableView(VUKDownloadImageSetDialogModel::Tab tab) const;
    VUKTableHeader *tableHeader(VUKDownloadImageSetDialogModel::Tab tab) const;
    VUKWebView *descriptionView(VUKDownloadImageSetDialogModel::Tab tab) const;
    QPushButton *downloadButton() const { return m_downloadButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QSpinBox *countField() const { return m_countField; }
    QLabel *zeroResultLabel(VUKDownloadImageSetDialogModel::Tab tab) const;
    QLabel *learnWhyLink(VUKDownloadImageSetDialogModel::Tab tab) const;
    // The getting-started tip ("downloadImageSetDialog"), shown beside the
    // count field once the lists appear and again when the tips are reset.
    VUKTooltip *gettingStartedTip() const { return m_tip; }
    VUKProjectsProgress *progressSheet() const { return m_progress; }
    // The description page's file, once written.
    QString descriptionPath() const { return m_descriptionPath; }

    // Delegates.
    void filterDidChange(const VUKNotification &notification) override;
    void tabViewDidSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier) override;
    void dialogEnededWithResult(std::int64_t result) override;
    void cancel() override;

Q_SIGNALS:
    // The lists are shown (after the service answered).
    void listsAppeared();
    // A download run ended (after its notice, if any, was put up).
    void runEnded();

protected:
    void sheetDidEnd(int code) override;
    void reject() override { btnCancelClick(); }

private:
    struct TabPage;
    class Progress;

    void loadProjects();
    void showLists(const VUKError &error);
    void addTab(VUKDownloadImageSetDialogModel::Tab tab);
    void reloadTab(VUKDownloadImageSetDialogModel::Tab tab);
    void handleSelectionChange(VUKDownloadImageSetDialogModel::Tab tab);
    void showDescription(VUKDownloadImageSetDialogModel::Tab tab);
    void updateControls();
    void showGettingStartedTip();
    void growToListsSize(const QRect &waitingFrame);
    // The window's size with the lists: the model's (VUKDownloadImageSetDialogModel::listsSize) on this screen.
    QSize listsSize() const;
    void keepListsInSight();
    void focusSelectedList();
    void startRun();
    void runFinished(const VUKImageSetDownload::Result &result);
    void showNotice(const QString &title, const QString &message, std::function<void()> done);
    VUKDownloadImageSetDialogModel::Tab selectedTab() const { return m_model.selectedTab(); }

    Environment m_environment;
    VUKDownloadImageSetDialogModel m_model;
    VUKDownloadImageSetDialogDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_parentWindow;
    std::array<std::unique_ptr<TabPage>, 2> m_pages;
    VUKTabView *m_tabView = nullptr;
    QLabel *m_waitLabel = nullptr;
    QProgressBar *m_spinner = nullptr;
    QWidget *m_countArea = nullptr;
    QSpinBox *m_countField = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QPushButton *m_clearFiltersButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPointer<VUKProjectsProgress> m_progress;
    std::unique_ptr<VUKGettingStartedTooltipDelegate> m_tipDelegate;
    VUKTooltip *m_tip = nullptr;
    VUKObserverToken m_tipResetObserver;
    std::shared_ptr<VUKImageSetDownload> m_download;
    QString m_runProjectId;
    VUKDownloadImageSetDialogModel::Tab m_runTab = VUKDownloadImageSetDialogModel::Tab::Keying;
    VUKImageSetKey m_downloadedImageSet;
    QString m_descriptionPath;
    QSize m_startSize;
    bool m_loaded = false;
    bool m_cancelled = false;
    bool m_runActive = false;
};
