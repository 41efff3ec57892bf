#pragma once

#include "VUKSheetDialog.h"

#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
namespace Ui {
class WaitLogin;
}

// A modal wait window with a title and a moving indicator, for work the
// whole application must wait for (signing in). It closes when the work is
// done. Given a cancel step, it shows a Cancel button: the button (or
// Escape) runs that step once, which is to make the work end early, and the
// window then waits for the work's end as before; without one it cannot be
// dismissed.
class VUKWaitLoginDialog : public VUKSheetDialog {
    Q_OBJECT

public:
    // Shows the window titled `title`, runs `work` on the worker pool and
    // then, on the main thread, closes the window and runs `finish`; returns
    // only after `finish` has run. The main thread keeps handling events all
    // the while. Any step may be empty; `cancel` runs on the main thread.
    static void showWaitLoginDialog(const QString &title, const std::function<void()> &work,
        const std::function<void()> &finish, const std::function<void()> &cancel = {});

    explicit VUKWaitLoginDialog(QWidget *parent = nullptr);
    ~VUKWaitLoginDialog() override;

    QProgressBar *waitIndicator() const;
    // Stops the indicator and ends the modal run with 1.
    void closeDialog();
    // Shows the Cancel button, which runs `cancel` (see above).
    void setCancelStep(std::function<void()> cancel);
    // Null without a cancel step.
    QPushButton *cancelButton() const { return m_cancelButton; }
    // Runs the cancel step, once; the window stays until its work is done.
    void reject() override;

    // Called with each dialog as it is shown (for tests and screenshots).
    static void setShownHook(std::function<void(VUKWaitLoginDialog *)> hook);

private:
    std::unique_ptr<Ui::WaitLogin> m_ui;
    std::function<void()> m_cancel;
    QPushButton *m_cancelButton = nullptr;
};
