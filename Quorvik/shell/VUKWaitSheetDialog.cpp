/*
 * Shows a self-deleting sheet while work runs, with a way to hide it and resume. Both show methods
 * begin the sheet and then go through start(), whose finishing step closes the dialog before
 * calling the caller's finish. The end code decides the dialog's fate: closeDialog() ends with 1,
 * hideWindow() with HideCode.
 */
#include "VUKWaitSheetDialog.h"

#include "VUKProgressIndicator.h"

#include "ui_WaitSheet.h"

#include <QPointer>

VUKWaitSheetDialog *VUKWaitSheetDialog::showWaitDialogForWindow(
    QWidget *window, Work work, Finish finish, const QString &caption)
{
    auto *dialog = new VUKWaitSheetDialog(window ? window->window() : nullptr);
    dialog->showModalForWindow(window, std::move(work), std::move(finish), caption);
    return dialog;
}

VUKWaitSheetDialog::VUKWaitSheetDialog(QWidget *parent)
    : VUKSheetDialog(parent), m_ui(std::make_unique<Ui::WaitSheet>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

VUKWaitSheetDialog::~VUKWaitSheetDialog() = default;

QProgressBar *VUKWaitSheetDialog::waitIndicator() const
{
    return m_ui->waitIndicator;
}

QLabel *VUKWaitSheetDialog::waitText() const
{
    return m_ui->waitText;
}

void VUKWaitSheetDialog::showModalForWindow(QWidget *window, Work work, Finish finish, const QString &caption)
{
    m_ui->waitText->setText(caption);
    VUKProgressIndicator::startAnimation(m_ui->waitIndicator);
    beginSheetModalForWindow(window);
    start(std::move(work), std::move(finish));
}

void VUKWaitSheetDialog::showModalWithDelegate(Work work, Finish finish)
{
    VUKProgressIndicator::startAnimation(m_ui->waitIndicator);
    beginSheetModalForWindow(sheetParentWindow());
    start(std::move(work), std::move(finish));
}

void VUKWaitSheetDialog::start(Work work, Finish finish)
{
    // Guarded, so that finish can still run without touching a dialog destroyed in the meantime.
    QPointer<VUKWaitSheetDialog> self(this);
    m_cycle.start(std::move(work), [self, finish = std::move(finish)] {
        if (self)
            self->closeDialog();
        if (finish)
            finish();
    });
}

void VUKWaitSheetDialog::hideWindow()
{
    // Cancelled before the sheet ends, so the hidden dialog is not closed by the paused work's
    // finishing step.
    m_cycle.cancelFinish();
    endWithCode(HideCode);
}

void VUKWaitSheetDialog::closeDialog()
{
    VUKProgressIndicator::stopAnimation(m_ui->waitIndicator);
    // A dialog that is no sheet (hidden, or shown without a window) goes all the same.
    const bool sheet = isSheet();
    endWithCode(1);
    // Deletes only what was no sheet; for a sheet, sheetDidEnd() schedules the deletion.
    if (!sheet)
        deleteLater();
}

void VUKWaitSheetDialog::sheetDidEnd(int code)
{
    VUKProgressIndicator::stopAnimation(m_ui->waitIndicator);
    // Code 1 schedules deletion, while 10000 keeps the dialog for showModalWithDelegate().
    if (code != HideCode)
        deleteLater();
}
