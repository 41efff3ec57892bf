/*
 * Turns an Alert into a QMessageBox and returns without waiting for the answer. The answer arrives
 * later through the box's finished signal, as a number for the button and a flag for the
 * suppression box. The validation sheet takes the same asynchronous way through a shared
 * controller, and both paths stay silent once a given receiver is gone.
 */
#include "VUKMessageBoxPrompter.h"

#include "VUKBundle.h"
#include "VUKValidationInfoController.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(VUKPrompts::Icon icon)
{
    switch (icon) {
    case VUKPrompts::Icon::Information: return QMessageBox::Information;
    case VUKPrompts::Icon::Warning: return QMessageBox::Warning;
    case VUKPrompts::Icon::Question: return QMessageBox::Question;
    case VUKPrompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The window a new box belongs to: `window`, or the box (or sheet) already
// shown over it, newest first. Two boxes modal to one window would each
// block the other: the one on top would take no key.
QWidget *ownerFor(QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!window || !modal || modal == window->window())
        return window;
    // Only a modal widget that descends from the window becomes the owner; one that belongs to
    // another window is passed over and the box goes on the window asked for.
    for (const QWidget *owner = modal->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner == window->window())
            return modal;
    }
    return window;
}

} // namespace

QObject *VUKMessageBoxPrompter::beginAlert(QWidget *window, const Alert &alert, QObject *receiver, AlertEnd end)
{
    auto *box
        = new QMessageBox(boxIcon(alert.icon), alert.windowTitle, alert.text, QMessageBox::NoButton, ownerFor(window));
    if (!alert.objectName.isEmpty())
        box->setObjectName(alert.objectName);
    box->setInformativeText(alert.informativeText);
    if (alert.selectableText)
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton *defaultButton = box->addButton(QMessageBox::Ok);
    if (!alert.defaultButton.isEmpty())
        defaultButton->setText(alert.defaultButton);
    QPushButton *alternate = nullptr;
    // No value means no button at all, while an empty text keeps the standard caption.
    if (alert.alternateButton) {
        alternate = box->addButton(QMessageBox::Cancel);
        if (!alert.alternateButton->isEmpty())
            alternate->setText(*alert.alternateButton);
    }
    QPushButton *other = nullptr;
    if (alert.otherButton) {
        other = box->addButton(*alert.otherButton, QMessageBox::DestructiveRole);
        // Named explicitly because of the third button. Without an alternate button Escape presses
        // the default one, so the answer is then 1.
        box->setEscapeButton(alternate ? alternate : defaultButton);
    }
    box->setDefaultButton(defaultButton);
    if (alert.suppressionBox) {
        box->setCheckBox(new QCheckBox(VUKBundle::text(QStringLiteral("DoNotShowMessageAgain")), box));
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The receiver is the connection's context: if it is destroyed before the answer, the end is
    // not called. Without one the box itself serves.
    QObject::connect(
        box, &QMessageBox::finished, receiver ? receiver : box, [box, defaultButton, other, end = std::move(end)](int) {
            if (!end)
                return;
            const bool suppress = box->checkBox() && box->checkBox()->isChecked();
            const QAbstractButton *clicked = box->clickedButton();
            // 1 for the default button, -1 for the third, 0 for anything else, such as the
            // alternate.
            end(clicked == defaultButton ? 1 : (other && clicked == other ? -1 : 0), suppress);
        });
    // open() makes any box window-modal; an application-modal one is shown as it is.
    if (alert.modality == Modality::Application) {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    } else {
        box->open();
    }
    // The box deletes itself on closing, so a caller that keeps this pointer needs a guarded one.
    return box;
}

void VUKMessageBoxPrompter::beginValidationSheet(QWidget *window, QObject *receiver, std::function<void()> end)
{
    const QPointer<QObject> alive(receiver);
    // A guarded pointer is null both for no receiver and for a destroyed one. This flag tells them
    // apart: without a receiver the end is still called, after a destroyed one it is not.
    const bool watched = receiver != nullptr;
    VUKValidationInfoController::sharedController()->beginSheetModalForWindow(
        window, [alive, watched, end = std::move(end)](int) {
            if (end && (!watched || alive))
                end();
        });
}
