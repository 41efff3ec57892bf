#pragma once

#include "VUKAsyncWork.h"
#include "VUKSheetDialog.h"

#include <memory>

class QLabel;
class QProgressBar;
namespace Ui {
class WaitSheet;
}

// A wait sheet with a moving indicator and a caption on a window, for work
// that may stop half way to ask the user something. The work runs on the
// worker pool and answers true when it is done (the sheet closes and the
// finishing step runs on the main thread) or false to pause (the sheet stays
// until the caller hides it with hideWindow(), and resumes it with new work
// through showModalWithDelegate()).
//
// The dialog belongs to itself: it is deleted (after the current event, so a
// finishing step may still use it) once its sheet ends with any code but
// HideCode; hidden, it stays. Keep it in a QPointer.
class VUKWaitSheetDialog : public VUKSheetDialog {
    Q_OBJECT

public:
    static constexpr int HideCode = 10000;
    using Work = VUKAsyncWork::Work;
    using Finish = VUKAsyncWork::Finish;

    // Makes a dialog, shows it on `window` with `caption` and starts `work`.
    static VUKWaitSheetDialog *showWaitDialogForWindow(
        QWidget *window, Work work, Finish finish, const QString &caption);

    explicit VUKWaitSheetDialog(QWidget *parent = nullptr);
    ~VUKWaitSheetDialog() override;

    void showModalForWindow(QWidget *window, Work work, Finish finish, const QString &caption);
    // Shows the hidden sheet again on the same window, with the same caption, for new work.
    void showModalWithDelegate(Work work, Finish finish);
    // Hides the sheet without finishing; the dialog stays for a resume.
    void hideWindow();
    // Stops the indicator and ends the sheet with 1.
    void closeDialog();
    // The sheet stays until its work is done or the caller hides it.
    void reject() override { }

    QProgressBar *waitIndicator() const;
    QLabel *waitText() const;
    bool isFinishPending() const { return m_cycle.isFinishPending(); }

protected:
    void sheetDidEnd(int code) override;

private:
    void start(Work work, Finish finish);

    std::unique_ptr<Ui::WaitSheet> m_ui;
    VUKAsyncWork m_cycle;
};
