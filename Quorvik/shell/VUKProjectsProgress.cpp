/*
 * Turns a download's state numbers into three progress bars and tells the delegate how the sheet
 * ended. Both ways out go through endWithCode(), the finished state with 1 and a cancel with 0;
 * the base class hides the sheet and then runs dowloadImageSetSheetDidEnd(), which hands the code
 * to the delegate.
 */
#include "VUKProjectsProgress.h"

#include "VUKProgressIndicator.h"
#include "VUKProjectsProgressDelegate.h"
#include "VUKProjectsProgressStates.h"

#include "ui_ProjectsProgress.h"

VUKProjectsProgress::VUKProjectsProgress(QWidget *parent)
    : VUKSheetDialog(parent), m_ui(std::make_unique<Ui::ProjectsProgress>())
{
    m_ui->setupUi(this);
    // Queued: the delegate may delete the dialog, and with it the button, when the sheet ends.
    connect(
        m_ui->cancelProject, &QPushButton::clicked, this, &VUKProjectsProgress::cancelProgress, Qt::QueuedConnection);
    // As an auto-default button it could become the dialog's default, and Return would then cancel
    // the download.
    m_ui->cancelProject->setAutoDefault(false);
}

VUKProjectsProgress::~VUKProjectsProgress() = default;

void VUKProjectsProgress::showProgressWithDelegate(VUKProjectsProgressDelegate *delegate, QWidget *window)
{
    m_delegate = delegate;
    beginSheetModalForWindow(window, [this](int code) { dowloadImageSetSheetDidEnd(code); });
}

void VUKProjectsProgress::setCurrentState(std::int64_t state)
{
    if (state == VUKProjectsProgressStates::Finished) {
        endWithCode(1);
        return;
    }
    const auto bars = VUKProjectsProgressStates::barsForState(state);
    if (!bars)
        return;
    // The same index picks the widget and its entry from barsForState(), so the two orders must
    // agree.
    QProgressBar *widgets[] = {m_ui->projectFiles, m_ui->projectImages, m_ui->projectDictionaries};
    for (int bar = 0; bar < 3; ++bar) {
        if (bars->at(bar).running)
            VUKProgressIndicator::startAnimation(widgets[bar]);
        else
            VUKProgressIndicator::stopAnimation(widgets[bar], bars->at(bar).value);
    }
}

void VUKProjectsProgress::cancelProgress()
{
    // A queued click can arrive after the sheet has ended; without this check the delegate would
    // hear cancel() for a finished download.
    if (!isSheet())
        return;
    if (m_delegate)
        m_delegate->cancel();
    endWithCode(0);
}

void VUKProjectsProgress::dowloadImageSetSheetDidEnd(int returnCode)
{
    if (m_delegate)
        m_delegate->dialogEnededWithResult(returnCode);
}

QProgressBar *VUKProjectsProgress::projectFiles() const
{
    return m_ui->projectFiles;
}

QProgressBar *VUKProjectsProgress::projectImages() const
{
    return m_ui->projectImages;
}

QProgressBar *VUKProjectsProgress::projectDictionaries() const
{
    return m_ui->projectDictionaries;
}

QPushButton *VUKProjectsProgress::cancelProject() const
{
    return m_ui->cancelProject;
}
