#include "VUKWaitLoginDialog.h"

#include "VUKAsyncWork.h"
#include "VUKProgressIndicator.h"

#include "ui_WaitLogin.h"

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

void VUKWaitLoginDialog::setShownHook(std::function<void(VUKWaitLoginDialog *)> hook)
{
    g_shownHook = std::move(hook);
}

void VUKWaitLoginDialog::showWaitLoginDialog(
    const QString &title, const std::function<void()> &work, const std::function<void()> &finish)
{
    VUKWaitLoginDialog dialog;
    dialog.setWindowTitle(title);
    VUKAsyncWork cycle;
    cycle.start(
        [work] {
            if (work)
                work();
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
