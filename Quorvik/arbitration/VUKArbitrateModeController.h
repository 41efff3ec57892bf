#pragma once

#include "VUKArbitrateModeModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class VUKArbitrateRecordsViewController;
class VUKMatchRecordsViewController;

// The arbitrate mode: the two steps "MatchRecords" and "ArbitrateRecords" in
// tabs, the document caption with the previous and next image buttons, the
// restore button of the matching and the next button whose title follows the
// step. What it decides is VUKArbitrateModeModel's.
class VUKArbitrateModeController : public QWidget {
    Q_OBJECT

public:
    explicit VUKArbitrateModeController(QWidget *parent = nullptr);
    ~VUKArbitrateModeController() override;

    void setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKDataManager *batchDataA,
        VUKDataManager *batchDataB, VUKCConfigManager *configData);

    // Shows the mode: the first document's matching.
    void displayContent();
    // The next button: from the matching to the records, then record by
    // record.
    void navigateNext();
    // Rebuilds the matching from the keyers' data.
    void restore();
    void selectStep(VUKArbitrateModeModel::Step step);

    VUKArbitrateModeModel *model() const { return m_model.get(); }
    QTabWidget *tabs() const { return m_tabs; }
    VUKMatchRecordsViewController *matchRecords() const { return m_match; }
    VUKArbitrateRecordsViewController *arbitrateRecords() const { return m_records; }
    QPushButton *nextButton() const { return m_next; }
    QLabel *caption() const { return m_caption; }
    // The key of the no-data notice last shown; empty when none.
    QString lastNoDataKey() const { return m_lastNoDataKey; }

Q_SIGNALS:
    // Ask the main window for the previous or the next document.
    void previousDocumentRequested();
    void nextDocumentRequested();
    // The set was submitted: back to the image sets.
    void setSubmitted();

private:
    void tabChanged(int index);
    void updateNavigation();
    void documentFinished(int step);

    std::unique_ptr<VUKArbitrateModeModel> m_model;
    QTabWidget *m_tabs;
    VUKMatchRecordsViewController *m_match;
    VUKArbitrateRecordsViewController *m_records;
    QLabel *m_caption;
    QToolButton *m_previous;
    QToolButton *m_nextImage;
    QPushButton *m_restore;
    QPushButton *m_next;
    QString m_lastNoDataKey;
    int m_shownTab = 0;
};
