#pragma once

#include "VUKArbitrateRecordsModel.h"
#include "VUKArbitrationModeServices.h"
#include "VUKGridViewDelegate.h"
#include "VUKModeCommands.h"
#include "VUKPrompts.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QKeySequence;
class QSplitter;
class QTreeView;
class VUKAdvancedEntryControlCell;
class VUKArbitrationGridModel;
class VUKArbitrationRecordListModel;
class VUKDataSectionDesktop;
class VUKDictionaryKeyProvider;
class VUKGridView;
class VUKUserDefaults;
class VUKWaitArbitrationRecordsDialog;

// The arbitrate records step: the list of matched sections and their record
// pairs with statuses on the left, the selected pair's field grid (label,
// keyer A, keyer B, arbitrator) on the right. Everything it decides is
// VUKArbitrateRecordsModel's; the list and the grid are item models over it
// (VUKArbitrationRecordListModel, VUKArbitrationGridModel) shown in a tree
// view and a keying grid (VUKGridView, the arbitrator's column edited with
// the field editor set up from the field's configuration). The view passes
// edits, clicks and keys back and shows the notices and questions the model
// asks for as window-modal message boxes.
//
// Preferences are read from `defaults` (the application's when none):
// "isReviewMatchingFields" at every build of the list, "ARSubmitClose"
// (submit the finished set without asking) and "NoChangeRecShow" (no notice
// when the next field needing attention is in another record), the last
// two also set by their questions' "do not show again" boxes.
class VUKArbitrateRecordsViewController : public QWidget, private VUKGridViewDelegate {
    Q_OBJECT

public:
    static const QString SubmitCloseKey; // "ARSubmitClose"
    static const QString NoChangeRecShowKey; // "NoChangeRecShow"

    // The preferences, the dictionary key and the online help come from `services`.
    explicit VUKArbitrateRecordsViewController(
        const VUKArbitrationModeServices &services = {}, QWidget *parent = nullptr);
    ~VUKArbitrateRecordsViewController() override;

    // The open set's state, the arbitrator's and both keyers' data and the
    // configuration (lent).
    void setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKDataManager *batchDataA,
        VUKDataManager *batchDataB, VUKCConfigManager *configData);
    // The clipboard and the handwriting palette (lent; none: the
    // application's).
    void setDesktop(VUKDataSectionDesktop *desktop);

    // Builds the list in slices behind the progress sheet and shows it.
    void displayContent();
    // Empties the list and the grid (leaving the step).
    void hideContent();
    // The "next" button: the next record needing attention, else the end of
    // the document (on the last one, the submit question unless the
    // preference says to submit at once).
    VUKArbitrateRecordsModel::NextStep navigateNext();
    // The next and the previous field needing attention.
    void goToNextInvalidField();
    void goToPrevInvalidField();
    bool isLastSelectedRecord() const;
    QString contextHelpForSelectedCell() const;

    VUKArbitrateRecordsModel *model() const { return m_model.get(); }
    QTreeView *recordList() const { return m_list; }
    VUKArbitrationRecordListModel *recordListModel() const { return m_listModel; }
    VUKGridView *fieldsGrid() const { return m_grid; }
    VUKArbitrationGridModel *fieldsGridModel() const { return m_gridModel; }
    // The field editor's cell of the arbitrator's column.
    VUKAdvancedEntryControlCell *arbitratorCell() const { return m_cell; }
    // The arbitrator's commands on the selected field (the grid's context
    // menu): accept as it stands, take keyer A's or B's value, mark blank or
    // illegible, the next and previous field needing attention, the edit
    // commands through the clipboard, the reviewer's revert and the
    // handwriting samples. Each is enabled while it can act. Keys, while the
    // grid has the focus: Ctrl+Return accepts as it stands, Ctrl+1 and Ctrl+2
    // take keyer A's and B's value, Ctrl+B and Ctrl+I mark blank and
    // illegible, F8 and Shift+F8 the next and previous field needing
    // attention, the platform's cut, copy and paste keys, Delete (or
    // Backspace) clears the field and Ctrl+Shift+Delete the column of the
    // record. Each command is named as the main window's menus name it
    // ("acceptField:", "acceptFieldA:", "cut:" …).
    QList<QAction *> commands() const { return m_commands; }
    // The command of that name; null for none.
    QAction *command(const QString &name) const;
    // Whether the command can act on the selected cell now.
    bool isCommandEnabled(const QString &name) const;
    // The grid's own key of the command; empty for none.
    QKeySequence commandShortcut(const QString &name) const;
    // Runs the command as the window's menus do: an edit in progress ends
    // first (unless that asks whether to keep an invalid value), then the
    // command runs when it can act. False when it did not run.
    bool performCommand(const QString &name);
    // The window's menu of the cell and record commands, which then serves
    // these commands: the grid offers that menu as its context menu and its
    // own actions give up their keys, so that each key has one holder. None:
    // the grid offers its own actions, with their keys.
    void setContextMenu(VUKModeCommands::ContextMenu popUp);
    void acceptField();
    void acceptFieldA();
    void acceptFieldB();
    void markFieldBlank();
    void markFieldIllegible();
    void copy();
    void cut();
    void paste();
    void clearField();
    void clearRecord();
    void revertToOriginalValue();
    // Opens the handwriting palette and moves on to the next field needing
    // attention.
    void showHandwritingSample();
    // Enables the commands for the selected cell.
    void validateCommands();

    // The key of the last notice shown ("ReachedEnd", …); empty when none.
    QString lastNoticeKey() const { return m_lastNoticeKey; }
    // What shows the question or notice open now; none when none is.
    QObject *openQuestion() const { return m_question.data(); }

    // Shows the model's list and grid again.
    void showList();
    void showGrid();

Q_SIGNALS:
    // The field under the cursor may have changed.
    void fieldHelpChanged();
    // Keyer A's and keyer B's focus rectangles of the selected field, as the
    // selection moves and when the arbitrator's cell is clicked.
    void focusRectsChanged(const QRectF &rectA, const QRectF &rectB);
    // The document is complete: the mode moves to the next document
    // (NextDocument), or the set was marked to submit (Submitted).
    void documentFinished(VUKArbitrateRecordsModel::NextStep step);

private:
    // VUKGridViewDelegate
    bool navigateToNextFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool navigateToPrevFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool clearFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool navigateOnDidEndEditWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    std::optional<bool> shouldEditCell(VUKGridView *grid, std::uint64_t row, std::uint64_t column) override;
    void selectionDidChange(VUKGridView *grid) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void listSelectionChanged();
    void listReset();
    // Until the user moves the divider, the record list is as wide as its
    // titles and states (at most half the width) and the grid takes the rest.
    void fitList();
    void gridClicked();
    // The field under the cursor changed: its help and its place on the page.
    void selectedFieldChanged();
    void applyKeyMove(VUKArbitrateRecordsModel::KeyMove move);
    void askToKeepInvalid(int row);
    void askToSubmit();
    void showNavigation(const VUKArbitrateRecordsModel::NavigationResult &result);
    // Shows the list and grid after a decision, and the notice of the move
    // that ended it.
    void afterDecision();
    void showNotice(const QString &key, const QString &suppressionKey = QString());
    // Puts `alert` through the prompts on this view; what shows it is the open question.
    void openPrompt(const VUKPrompts::Alert &alert, VUKPrompts::QuestionEnd end);
    void selectModelCell();
    QAction *addCommand(const QString &name, const QString &title, const QKeySequence &keys,
        void (VUKArbitrateRecordsViewController::*run)(), std::function<bool()> enabled);

    VUKUserDefaults *m_defaults;
    VUKPrompts &m_prompts;
    const VUKDictionaryKeyProvider *m_keyProvider;
    std::unique_ptr<VUKDataSectionDesktop> m_ownDesktop;
    VUKDataSectionDesktop *m_desktop;
    std::unique_ptr<VUKArbitrateRecordsModel> m_model;
    VUKArbitrationRecordListModel *m_listModel;
    VUKArbitrationGridModel *m_gridModel;
    QTreeView *m_list;
    VUKGridView *m_grid;
    QSplitter *m_split = nullptr;
    bool m_splitMoved = false;
    VUKAdvancedEntryControlCell *m_cell;
    QList<QAction *> m_commands;
    QList<std::function<bool()>> m_commandRules;
    QList<QKeySequence> m_commandKeys;
    VUKModeCommands::ContextMenu m_contextMenu;
    QAction *m_clearField = nullptr;
    VUKWaitArbitrationRecordsDialog *m_wait = nullptr;
    QPointer<QObject> m_question;
    QString m_lastNoticeKey;
    bool m_updating = false;
    bool m_updatingBeforeReset = false;
    // The label cell given way to keyer A's: the click that follows is not
    // a decision.
    bool m_skipClick = false;
    // An edit is being ended by a key that moves on.
    bool m_navigateAfterEdit = false;
    // The question whether to keep a typed invalid value is open.
    bool m_askingToKeep = false;
};
