#pragma once

#include "VUKSetFormTypeModel.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QTableWidget;

// The set-form-type mode: one row per image with keyer A's and keyer B's
// form type (red where they disagree) and the arbitrator's choice in a
// drop-down list; a click on a keyer's form type takes it. The next button
// closes the set or goes on to the arbitration of records, as
// VUKSetFormTypeModel decides.
class VUKSetFormTypeModeController : public QWidget {
    Q_OBJECT

public:
    enum Column { ImageColumn = 0, MismatchColumn = 1, KeyerAColumn = 3, KeyerBColumn = 4, ArbitratorColumn = 5 };

    explicit VUKSetFormTypeModeController(QWidget *parent = nullptr);
    ~VUKSetFormTypeModeController() override;

    void setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKDataManager *batchDataA,
        VUKDataManager *batchDataB, VUKCConfigManager *configData);
    void setReviewMatchingForms(bool on) { m_reviewMatchingForms = on; }
    // The preference that silences the rejection notice.
    void setShowRejectionNotice(bool on) { m_showRejectionNotice = on; }
    // The rejection notice last shown on leaving an image; empty when none.
    QString lastRejection() const { return m_lastRejection; }

    // Fills the table (pre-filling the arbitrator's form types).
    void displayContent();

    VUKSetFormTypeModel *model() const { return m_model.get(); }
    QTableWidget *table() const { return m_table; }
    QPushButton *nextButton() const { return m_next; }

Q_SIGNALS:
    // The arbitrate mode may be entered (every image has a form type and
    // some need records arbitrated).
    void arbitrateModeEnabled(bool enabled);
    // The step is left for the next mode (0 image sets, 2 arbitrate).
    void nextModeSelected(int mode);

private:
    void showRows();
    void updateNextButton();
    void cellClicked(int row, int column);
    void rowLeft(int previousRow);

    std::unique_ptr<VUKSetFormTypeModel> m_model;
    QTableWidget *m_table;
    QPushButton *m_next;
    bool m_reviewMatchingForms = false;
    bool m_showRejectionNotice = true;
    QString m_lastRejection;
};
