/*
 * Connects a subclass's two buttons to the codes that end the dialog.
 */
#include "VUKInformationController.h"

#include <QAbstractButton>
#include <QPushButton>

VUKInformationController::VUKInformationController(QWidget *parent) : VUKSheetDialog(parent)
{
}

// Either button may be null. Call it once, as a second call adds connections without removing the
// earlier ones.
void VUKInformationController::setButtons(QAbstractButton *defaultButton, QAbstractButton *alternateButton)
{
    m_defaultButton = defaultButton;
    m_alternateButton = alternateButton;
    if (defaultButton) {
        connect(defaultButton, &QAbstractButton::clicked, this, &VUKInformationController::defaultClicked);
        // Only a QPushButton can be made the default.
        if (auto *push = qobject_cast<QPushButton *>(defaultButton))
            push->setDefault(true);
    }
    if (alternateButton)
        connect(alternateButton, &QAbstractButton::clicked, this, &VUKInformationController::alternateClicked);
}
