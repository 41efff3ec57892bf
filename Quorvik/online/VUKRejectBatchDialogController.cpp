/*
 * Builds a sheet with a list of reasons and turns the selected row into the code the sheet ends
 * with. The constructor fills the list according to the kind of rejection, reasonChanged keeps the
 * OK button in step with the selection, and ok ends the sheet. Both slots write "no reason" as row
 * -1 before they ask VUKImageSetModeCore.
 */
#include "VUKRejectBatchDialogController.h"

#include "VUKImageSetList.h"
#include "VUKImageSetModeCore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString rejectText(const char *key)
{
    return VUKImageSetList::localized(QString::fromLatin1(key));
}

} // namespace

VUKRejectBatchDialogController *VUKRejectBatchDialogController::showRejectForDelegate(
    DidEnd didEnd, bool isInReviewMod, QWidget *window)
{
    auto *dialog = new VUKRejectBatchDialogController(isInReviewMod, window);
    dialog->beginSheetModalForWindow(window, [dialog, didEnd](int code) {
        if (didEnd)
            didEnd(code);
        // deleteLater waits for the event loop, so code of the dialog still running around this
        // callback keeps a live object.
        dialog->deleteLater();
    });
    // Without a sheet the deletion is scheduled here. Should the callback have scheduled it too,
    // Qt still deletes the object once. The pointer returned below is then good only until the
    // event loop takes over.
    if (!dialog->isSheet())
        dialog->deleteLater();
    return dialog;
}

VUKRejectBatchDialogController::VUKRejectBatchDialogController(bool forReview, QWidget *parent) : VUKSheetDialog(parent)
{
    setObjectName(forReview ? QStringLiteral("RejectBatchReviewDialog") : QStringLiteral("RejectBatchArbitrateDialog"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(rejectText("RejectBatchTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *explanation
        = new QLabel(rejectText(forReview ? "RejectBatchReviewExplanation" : "RejectBatchArbitrateExplanation"), this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_reasons = new QListWidget(this);
    m_reasons->setObjectName(QStringLiteral("rejectReasons"));
    if (forReview) {
        m_reasons->addItem(rejectText("RejectReasonKeyer"));
    } else {
        m_reasons->addItems(
            {rejectText("RejectReasonImages"), rejectText("RejectReasonProject"), rejectText("RejectReasonKeying")});
    }
    m_reasons->setCurrentRow(0);
    m_reasons->setEnabled(!forReview);
    // Measured after the items are in, because an empty list has no row 0 and would give a size
    // hint of -1.
    m_reasons->setFixedHeight(VUKImageSetModeCore::rejectReasonsHeight(
        m_reasons->count(), m_reasons->sizeHintForRow(0), m_reasons->frameWidth()));
    layout->addWidget(m_reasons);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancelButton = new QPushButton(rejectText("CancelButton"), this);
    m_ok = new QPushButton(rejectText("RejectButton"), this);
    m_ok->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    connect(m_reasons, &QListWidget::itemSelectionChanged, this, &VUKRejectBatchDialogController::reasonChanged);
    connect(m_ok, &QPushButton::clicked, this, &VUKRejectBatchDialogController::ok);
    connect(cancelButton, &QPushButton::clicked, this, &VUKRejectBatchDialogController::cancel);
    // Row 0 was selected before the signal was connected, so the button's first state has to be
    // set by hand.
    reasonChanged();
}

void VUKRejectBatchDialogController::reasonChanged()
{
    // The current row can outlive its selection: Ctrl+click on row 1 deselects it but leaves it
    // current. Asking for the selection first gives -1 there, not 1.
    const bool chosen = !m_reasons->selectedItems().isEmpty();
    m_ok->setEnabled(VUKImageSetModeCore::rejectOkEnabled(chosen ? m_reasons->currentRow() : -1));
}

void VUKRejectBatchDialogController::ok()
{
    const int row = m_reasons->selectedItems().isEmpty() ? -1 : m_reasons->currentRow();
    endWithCode(VUKImageSetModeCore::rejectReturnCode(row));
}
