#pragma once

#include "VUKSheetDialog.h"

#include <functional>

class QListWidget;
class QPushButton;

// Asks whether to reject the open image set, and why: for a review the one
// reason (the keying is too poor) stands chosen and cannot be changed; for
// an arbitration one of three reasons is chosen. OK is enabled while a reason
// is chosen and ends the sheet with 1 (VUKImageSetModeCore::rejectReturnCode);
// Cancel and Escape end it with 0.
//
// The dialog belongs to itself while it is shown: it is deleted once its
// sheet has ended and `didEnd` has run.
class VUKRejectBatchDialogController : public VUKSheetDialog {
    Q_OBJECT

public:
    using DidEnd = std::function<void(int returnCode)>;

    // Makes the dialog and begins it as a sheet on `window` (the main
    // window); `didEnd` hears the code.
    static VUKRejectBatchDialogController *showRejectForDelegate(
        DidEnd didEnd, bool isInReviewMod, QWidget *window = nullptr);

    VUKRejectBatchDialogController(bool forReview, QWidget *parent = nullptr);

    void reasonChanged();
    void ok();
    void cancel() { endWithCode(0); }
    void reject() override { cancel(); }

    QListWidget *reasons() const { return m_reasons; }
    QPushButton *okButton() const { return m_ok; }

private:
    QListWidget *m_reasons = nullptr;
    QPushButton *m_ok = nullptr;
};
