#pragma once

#include "VUKSheetDialog.h"

class QLabel;
class QProgressBar;

// The sheet with a progress bar that covers the building of the arbitration
// records: shown once per rebuild, advanced from the main thread, hidden when
// the rebuild ends.
class VUKWaitArbitrationRecordsDialog : public VUKSheetDialog {
    Q_OBJECT
public:
    explicit VUKWaitArbitrationRecordsDialog(QWidget *parent = nullptr);

    // Shows the text of "LoadProgress" and begins the sheet on `window`.
    void showSheetForWindow(QWidget *window);
    void setProgressMaximum(double maximum);
    void setProgress(double progress);
    // Ends the sheet with 1.
    void hideDialog();

    QProgressBar *progress() const { return m_progress; }
    QLabel *label() const { return m_label; }

    // The progress has no way to be cancelled: Escape and close do nothing.
    void reject() override { }

    double progressMaximum() const { return m_maximum; }
    double progressValue() const { return m_value; }

private:
    void updateBar();

    double m_maximum = 0;
    double m_value = 0;
    QProgressBar *m_progress;
    QLabel *m_label;
};
