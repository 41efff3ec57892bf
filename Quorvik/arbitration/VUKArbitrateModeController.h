#pragma once

#include "VUKArbitrateModeModel.h"
#include "VUKArbitrationModeServices.h"
#include "VUKModeCommands.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class VUKArbitrateRecordsViewController;
class VUKArbitrationHelpView;
class VUKArbitrationImagePane;
class VUKGettingStartedTooltip;
class VUKMatchRecordsViewController;

// The arbitrate mode: the page image beside the two steps "MatchRecords" and
// "ArbitrateRecords" in tabs, the document caption with the previous and next
// image buttons and the image pop-up, the restore button of the matching and
// the next button whose title follows the step. The selected field's
// rectangle of keyer A or keyer B is highlighted on the page. Beside the steps
// the help panel warns of a mismatched pairing on the matching, and shows the
// selected field's help with a link to the form type's example page while
// arbitrating. Getting-started tips explain the step shown. What it decides
// is VUKArbitrateModeModel's.
class VUKArbitrateModeController : public QWidget, public VUKModeCommands {
    Q_OBJECT

public:
    explicit VUKArbitrateModeController(const VUKArbitrationModeServices &services = {}, QWidget *parent = nullptr);
    ~VUKArbitrateModeController() override;

    void setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKDataManager *batchDataA,
        VUKDataManager *batchDataB, VUKCConfigManager *configData);

    // Shows the mode: the current document's page and its matching.
    void displayContent();
    // Leaves the mode: the image viewer window closes, the guides go off.
    void hideContent();
    // The next button: from the matching to the records, then record by
    // record.
    void navigateNext();
    // Rebuilds the matching from the keyers' data.
    void restore();
    // The see-example button: the form type's example page in the browser.
    void goToURL();
    // The help panel for the step and the selected field.
    void updateFieldHelp();
    // VUKModeCommands: "navigateNext:" (titled by the step), "restore:"
    // (on the matching only) and the arbitrator's commands on the selected
    // field (VUKArbitrateRecordsViewController::commands(), the handwriting
    // samples aside: Help's item opens them), enabled while the records are
    // arbitrated, with the grid's keys. The grid offers the window's context
    // menu.
    bool handlesMenuCommand(const QString &action) const override;
    bool isMenuItemEnabled(const QString &action) const override;
    QString menuItemTitleKey(const QString &action) const override;
    QKeySequence menuItemShortcut(const QString &action) const override;
    void perform(const QString &action) override;
    void setContextMenu(ContextMenu popUp) override;
    void selectStep(VUKArbitrateModeModel::Step step);

    VUKArbitrateModeModel *model() const { return m_model.get(); }
    QTabWidget *tabs() const { return m_tabs; }
    VUKMatchRecordsViewController *matchRecords() const { return m_match; }
    VUKArbitrateRecordsViewController *arbitrateRecords() const { return m_records; }
    QPushButton *nextButton() const { return m_next; }
    QLabel *caption() const { return m_caption; }
    VUKArbitrationImagePane *imagePane() const { return m_image; }
    QSplitter *splitView() const { return m_split; }
    QWidget *helpPanel() const { return m_helpPanel; }
    QLabel *helpTitle() const { return m_helpTitle; }
    VUKArbitrationHelpView *helpView() const { return m_help.get(); }
    QPushButton *seeExampleButton() const { return m_seeExample; }
    QPushButton *restoreButton() const { return m_restore; }
    // The tips: matching records, arbitrating, moving to what needs
    // attention, the keyers' highlights.
    VUKGettingStartedTooltip *matchRecordsTip() const { return m_tips[0]; }
    VUKGettingStartedTooltip *arbitrateTip() const { return m_tips[1]; }
    VUKGettingStartedTooltip *navigateTip() const { return m_tips[2]; }
    VUKGettingStartedTooltip *highlightsTip() const { return m_tips[3]; }
    // The key of the no-data notice last shown; empty when none.
    QString lastNoDataKey() const { return m_lastNoDataKey; }

Q_SIGNALS:
    // Ask the main window for the previous or the next document.
    void previousDocumentRequested();
    void nextDocumentRequested();
    // The set was submitted: back to the image sets.
    void setSubmitted();

protected:
    // A tip whose width changed takes the height its text needs.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tabChanged(int index);
    // `tip` as high as its text, within the bound the model sets.
    static void fitTip(VUKGettingStartedTooltip *tip);
    VUKArbitrateModeModel::Step step() const;
    // One of the arbitrator's commands on the selected field.
    bool isFieldCommand(const QString &action) const;
    void updateTips();
    // The step's own view takes the keyboard.
    void focusStep();
    void updateNavigation();
    void documentFinished(int step);

    VUKArbitrationModeServices m_services;
    std::unique_ptr<VUKArbitrateModeModel> m_model;
    std::unique_ptr<VUKArbitrationHelpView> m_help;
    QWidget *m_helpPanel;
    QLabel *m_helpTitle;
    QPushButton *m_seeExample;
    QUrl m_seeExampleUrl;
    VUKArbitrationImagePane *m_image;
    QSplitter *m_split = nullptr;
    QTabWidget *m_tabs;
    VUKMatchRecordsViewController *m_match;
    VUKArbitrateRecordsViewController *m_records;
    QLabel *m_caption;
    QToolButton *m_previous;
    QToolButton *m_nextImage;
    QPushButton *m_restore;
    QPushButton *m_next;
    VUKGettingStartedTooltip *m_tips[4] = {};
    QString m_lastNoDataKey;
    int m_shownTab = 0;
};
