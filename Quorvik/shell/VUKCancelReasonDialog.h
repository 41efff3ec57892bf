#pragma once

#include "VUKSheetDialog.h"

#include <QString>

#include <cstdint>
#include <memory>

class QButtonGroup;
class QFrame;
class QLabel;
class QPlainTextEdit;
namespace Ui {
class CancelReasonDialog;
}

// Asks why the user returns an image set: no time (reason 0, "NoTime") or a
// problem with the set (reason 1, "BatchProblem"), which takes a free text.
// Return ends the sheet with 1, Cancel (and Escape) with 0. The set's
// project name heads the dialog, followed by a line when the name fits.
class VUKCancelReasonDialog : public VUKSheetDialog {
    Q_OBJECT

public:
    // `projectName`: the project of the set being returned ("" for none).
    explicit VUKCancelReasonDialog(const QString &projectName, QWidget *parent = nullptr);
    ~VUKCancelReasonDialog() override;

    // 1 while the problem reason is chosen, otherwise 0.
    std::int64_t cancelReasonEnum() const;
    // The typed text, whichever reason is chosen.
    QString reason() const;

    // The text can be typed only for the problem reason.
    void cancelReasonChanged();
    void okButtonClick() { endWithCode(1); }
    void cancelButtonClick() { endWithCode(0); }
    void reject() override { cancelButtonClick(); }

    // Narrows the name's label to its text and lets the line run from there
    // to the row's end; a name too long for the label hides the line.
    void fitProjectName();

    QLabel *projectNameLabel() const;
    QFrame *breakLine() const;
    QPlainTextEdit *cancelReasonTextView() const;
    QButtonGroup *cancelReasonSwitchMatrix() const { return m_reasons; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::CancelReasonDialog> m_ui;
    QButtonGroup *m_reasons = nullptr;
};
