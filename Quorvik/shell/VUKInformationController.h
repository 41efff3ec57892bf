#pragma once

#include "VUKSheetDialog.h"

#include <QPointer>

class QAbstractButton;

// A small information window with a default button (ends with 1) and an
// alternate button (ends with 0), run application-modally (runModal()) or as
// a sheet (beginSheetModalForWindow()). Escape and the window's close button
// act as the alternate button. Subclasses lay the window out and hand their
// two buttons to setButtons().
class VUKInformationController : public VUKSheetDialog {
    Q_OBJECT

public:
    explicit VUKInformationController(QWidget *parent = nullptr);

    QAbstractButton *defaultButton() const { return m_defaultButton; }
    QAbstractButton *alternateButton() const { return m_alternateButton; }

    void defaultClicked() { endWithCode(1); }
    void alternateClicked() { endWithCode(0); }
    void reject() override { alternateClicked(); }

protected:
    void setButtons(QAbstractButton *defaultButton, QAbstractButton *alternateButton);

private:
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_alternateButton;
};
