#pragma once

#include "VUKArbitrationModeServices.h"
#include "VUKModeCommands.h"
#include "VUKSetFormTypeModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class VUKCellSelectableTableView;
class VUKArbitrationHelpView;
class VUKArbitrationImagePane;
class VUKPrompts;
class VUKUserDefaults;

// The set-form-type mode: the page image of the selected image beside one
// row per image with keyer A's and keyer B's form type (red and marked where
// they disagree) and the arbitrator's choice in a drop-down list; a click on a
// keyer's form type takes it. The selected row's marker tells whether the
// arbitrator chose its form type in the list. Beside the table the form-type panel names and
// describes the selected image's form type, with a button to its example
// page. Leaving an image whose form types disagree tells whose choice was
// not kept, until the user asks not to be told again. The next button
// closes the set or goes on to the arbitration of records, as
// VUKSetFormTypeModel decides.
class VUKSetFormTypeModeController : public QWidget, public VUKModeCommands {
    Q_OBJECT

public:
    enum Column {
        SelectionColumn = 0,
        ImageColumn = 1,
        MismatchColumn = 2,
        KeyerAColumn = 3,
        KeyerBColumn = 4,
        ArbitratorColumn = 5
    };

    explicit VUKSetFormTypeModeController(const VUKArbitrationModeServices &services = {}, QWidget *parent = nullptr);
    ~VUKSetFormTypeModeController() override;

    void setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKDataManager *batchDataA,
        VUKDataManager *batchDataB, VUKCConfigManager *configData);
    // The rejection notice last shown on leaving an image; empty when none.
    QString lastRejection() const { return m_lastRejection; }
    // The preference that silences the rejection notice.
    static const QString DontShowRejectionKey; // "Don'tShowBatchRejectionDialog"

    // Fills the table (pre-filling the arbitrator's form types) and shows the
    // first image.
    void displayContent();
    // Leaves the mode: the image viewer window closes.
    void hideContent();
    // The example button: the form type's example page in the browser.
    void goToURL();
    // The next button's action: leaves the step for the next mode.
    void navigateNext();

    // VUKModeCommands: "navigateNext:", titled "ArbitrateMenuItem", enabled
    // once every image has a form type.
    bool handlesMenuCommand(const QString &action) const override;
    bool isMenuItemEnabled(const QString &action) const override;
    QString menuItemTitleKey(const QString &action) const override;
    void perform(const QString &action) override;

    VUKSetFormTypeModel *model() const { return m_model.get(); }
    // The images' rows: a click on a keyer's cell takes that keyer's form type.
    VUKCellSelectableTableView *table() const { return m_table; }
    QStandardItemModel *rows() const { return m_rows; }
    QPushButton *nextButton() const { return m_next; }
    VUKArbitrationImagePane *imagePane() const { return m_image; }
    QSplitter *splitView() const { return m_split; }
    QLabel *formTypeLabel() const { return m_formTypeLabel; }
    VUKArbitrationHelpView *helpView() const { return m_help.get(); }
    QPushButton *exampleButton() const { return m_example; }

Q_SIGNALS:
    // The arbitrate mode may be entered (every image has a form type and
    // some need records arbitrated).
    void arbitrateModeEnabled(bool enabled);
    // The step is left for the next mode (0 image sets, 2 arbitrate).
    void nextModeSelected(int mode);

private:
    // Return, Enter, Space, F4 or Alt+Down on a row of the table opens the
    // row's form-type choice, so that the arbitrator chooses it with the
    // arrows and Return.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showRows();
    void showSelectionMarks();
    void updateNextButton();
    void cellClicked(int row, int column);
    void rowLeft(int previousRow);
    void rowEntered(int row);
    void updateFieldHelp(const QString &type);

    VUKArbitrationModeServices m_services;
    VUKUserDefaults &m_defaults;
    VUKPrompts &m_prompts;
    std::unique_ptr<VUKSetFormTypeModel> m_model;
    std::unique_ptr<VUKArbitrationHelpView> m_help;
    QLabel *m_formTypeLabel;
    QPushButton *m_example;
    QUrl m_exampleUrl;
    VUKArbitrationImagePane *m_image;
    QSplitter *m_split = nullptr;
    VUKCellSelectableTableView *m_table;
    QStandardItemModel *m_rows; // a child of the controller
    QPushButton *m_next;
    QString m_lastRejection;
};
