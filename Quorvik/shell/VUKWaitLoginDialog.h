#pragma once

#include "VUKSheetDialog.h"

#include <functional>
#include <memory>

class QProgressBar;
namespace Ui {
class WaitLogin;
}

// A modal wait window with a title and a moving indicator, for work the
// whole application must wait for (signing in). The window cannot be
// dismissed: it closes when the work is done.
class VUKWaitLoginDialog : public VUKSheetDialog {
    Q_OBJECT

public:
    // Shows the window titled `title`, runs `work` on the worker pool and
    // then, on the main thread, closes the window and runs `finish`; returns
    // only after `finish` has run. The main thread keeps handling events all
    // the while. Either step may be empty.
    static void showWaitLoginDialog(
        const QString &title, const std::function<void()> &work, const std::function<void()> &finish);

    explicit VUKWaitLoginDialog(QWidget *parent = nullptr);
    ~VUKWaitLoginDialog() override;

    QProgressBar *waitIndicator() const;
    // Stops the indicator and ends the modal run with 1.
    void closeDialog();
    // The window stays until its work is done.
    void reject() override { }

    // Called with each dialog as it is shown (for tests and screenshots).
    static void setShownHook(std::function<void(VUKWaitLoginDialog *)> hook);

private:
    std::unique_ptr<Ui::WaitLogin> m_ui;
};
