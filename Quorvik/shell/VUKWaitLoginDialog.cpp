/*
 * Runs a piece of work behind a modal window and returns when both are over. showWaitLoginDialog()
 * starts the work first and then enters the modal run; the finishing step, back on the main
 * thread, closes the dialog and calls the caller's finish. Cancelling only signals the work, so
 * the window still closes by that same path.
 */
#include "VUKWaitLoginDialog.h"

#include "VUKAsyncWork.h"
#include "VUKBundle.h"
#include "VUKProgressIndicator.h"

#include "ui_WaitLogin.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace {
std::function<void(VUKWaitLoginDialog *)> g_shownHook;
}

VUKWaitLoginDialog::VUKWaitLoginDialog(QWidget *parent)
    : VUKSheetDialog(parent), m_ui(std::make_unique<Ui::WaitLogin>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    VUKProgressIndicator::startAnimation(m_ui->waitIndicator);
}

VUKWaitLoginDialog::~VUKWaitLoginDialog() = default;

QProgressBar *VUKWaitLoginDialog::waitIndicator() const
{
    return m_ui->waitIndicator;
}

void VUKWaitLoginDialog::closeDialog()
{
    VUKProgressIndicator::stopAnimation(m_ui->waitIndicator);
    endWithCode(1);
}

void VUKWaitLoginDialog::setCancelStep(std::function<void()> cancel)
{
    m_cancel = std::move(cancel);
    // A later call replaces or clears the step but keeps the one button; an empty first step adds
    // none.
    if (!m_cancel || m_cancelButton)
        return;
    auto *buttons = new QDialogButtonBox(this);
    m_cancelButton = buttons->addButton(VUKBundle::text(QStringLiteral("CancelButton")), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &VUKWaitLoginDialog::reject);
    m_ui->mainLayout->addWidget(buttons);
}

void VUKWaitLoginDialog::reject()
{
    // Without a step, or after it was used, Escape and the button do nothing; the base reject() is
    // not called.
    if (!m_cancel)
        return;
    // Once: the work is told to end; the window goes when it has.
    const std::function<void()> cancel = std::exchange(m_cancel, {});
    if (m_cancelButton)
        m_cancelButton->setEnabled(false);
    cancel();
}

void VUKWaitLoginDialog::setShownHook(std::function<void(VUKWaitLoginDialog *)> hook)
{
    g_shownHook = std::move(hook);
}

void VUKWaitLoginDialog::showWaitLoginDialog(const QString &title, const std::function<void()> &work,
    const std::function<void()> &finish, const std::function<void()> &cancel)
{
    VUKWaitLoginDialog dialog;
    dialog.setWindowTitle(title);
    dialog.setCancelStep(cancel);
    // Declared after the dialog, so it is destroyed before the dialog that its finishing step
    // refers to.
    VUKAsyncWork cycle;
    cycle.start(
        [work] {
            if (work)
                work();
            // Reports the work as done even when it is empty, so the finishing step runs and ends
            // the wait.
            return true;
        },
        [&dialog, finish] {
            // Inside the modal run: it ends once this step has returned.
            dialog.closeDialog();
            if (finish)
                finish();
        });
    if (g_shownHook)
        VUKAsyncWork::later(&dialog, [&dialog] { g_shownHook(&dialog); });
    dialog.runModal();
}
