#pragma once

#include "VUKArbitrateRecordsModel.h"

#include <QWidget>

#include <memory>

class QAction;
class QKeySequence;
class QTableWidget;
class QTreeView;
class VUKArbitrationRecordListModel;
class VUKWaitArbitrationRecordsDialog;

// The arbitrate records step: the list of matched sections and their record
// pairs with statuses on the left, the selected pair's field grid (label,
// keyer A, keyer B, arbitrator) on the right. Everything it decides is
// VUKArbitrateRecordsModel's; the view shows the model's list and rows,
// passes edits, clicks and keys back, and shows the notices the model asks
// for as window-modal message boxes.
class VUKArbitrateRecordsViewController : public QWidget {
    Q_OBJECT

public:
    explicit VUKArbitrateRecordsViewController(QWidget *parent = nullptr);
    ~VUKArbitrateRecordsViewController() override;

    // The open set's state, the arbitrator's and both keyers' data and the
    // configuration (lent).
    void setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKDataManager *batchDataA,
        VUKDataManager *batchDataB, VUKCConfigManager *configData);
    // The preferences the step follows.
    void setReviewMatchingFields(bool on);
    void setSubmitWithoutAsking(bool on);

    // Builds the list in slices behind the progress sheet and shows it.
    void displayContent();
    // Empties the list and the grid (leaving the step).
    void hideContent();
    // The "next" button: the next record needing attention, else the end of
    // the document.
    VUKArbitrateRecordsModel::NextStep navigateNext();
    // The next and the previous field needing attention.
    void goToNextInvalidField();
    void goToPrevInvalidField();
    bool isLastSelectedRecord() const;
    QString contextHelpForSelectedCell() const;

    VUKArbitrateRecordsModel *model() const { return m_model.get(); }
    QTreeView *recordList() const { return m_list; }
    VUKArbitrationRecordListModel *recordListModel() const { return m_listModel; }
    QTableWidget *fieldsGrid() const { return m_grid; }
    // The arbitrator's commands on the selected field (the grid's context
    // menu): accept as it stands, take keyer A's or B's value, mark blank or
    // illegible, the next and previous field needing attention, and the edit
    // commands through the clipboard.
    QList<QAction *> commands() const { return m_commands; }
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

    // The key of the last notice shown ("ReachedEnd", …); empty when none.
    QString lastNoticeKey() const { return m_lastNoticeKey; }

    // Shows the model's list and grid again.
    void showList();
    void showGrid();

Q_SIGNALS:
    // The field under the cursor may have changed.
    void fieldHelpChanged();
    // Keyer A's and keyer B's focus rectangles of the arbitrator's cell
    // clicked.
    void focusRectsChanged(const QRectF &rectA, const QRectF &rectB);
    // The document is complete: the mode moves to the next document, or
    // the set was submitted.
    void documentFinished(VUKArbitrateRecordsModel::NextStep step);

private:
    void listSelectionChanged();
    void listReset();
    void cellClicked(int row, int column);
    void cellChanged(int row, int column);
    void showNavigation(const VUKArbitrateRecordsModel::NavigationResult &result);
    void showNotice(const QString &key);
    void selectModelCell();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void addCommand(const QString &title, const QKeySequence &keys, void (VUKArbitrateRecordsViewController::*run)());
    QList<QAction *> m_commands;

    std::unique_ptr<VUKArbitrateRecordsModel> m_model;
    VUKArbitrationRecordListModel *m_listModel;
    QTreeView *m_list;
    QTableWidget *m_grid;
    VUKWaitArbitrationRecordsDialog *m_wait = nullptr;
    QString m_lastNoticeKey;
    bool m_reviewMatchingFields = false;
    bool m_submitWithoutAsking = false;
    bool m_updating = false;
};
