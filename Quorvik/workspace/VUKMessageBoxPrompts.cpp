#include "VUKMessageBoxPrompts.h"

#include "VUKBundle.h"
#include "VUKStringFormat.h"
#include "VUKValidationInfoController.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString localized(const QString &key)
{
    return VUKBundle::mainBundle().localizedString(key, QString(), VUKBundle::MissingKey::Key);
}

} // namespace

VUKMessageBoxPrompts::VUKMessageBoxPrompts(QWidget *window) : m_window(window)
{
}

void VUKMessageBoxPrompts::beginAlert(const Alert &alert, AlertEnd end)
{
    if (!m_window) {
        if (end)
            end(0, false);
        return;
    }
    QString message = localized(alert.messageKey);
    if (!alert.argument.isNull())
        message = VUKStringFormat::format(message, {alert.argument});
    auto *box = new QMessageBox(
        QMessageBox::Warning, localized(alert.titleKey), localized(alert.titleKey), QMessageBox::NoButton, m_window);
    box->setInformativeText(message);
    box->setObjectName(alert.messageKey);
    QPushButton *defaultButton = box->addButton(localized(alert.defaultButtonKey), QMessageBox::AcceptRole);
    if (!alert.alternateButtonKey.isEmpty())
        box->addButton(localized(alert.alternateButtonKey), QMessageBox::RejectRole);
    box->setDefaultButton(defaultButton);
    if (alert.suppressionBox)
        box->setCheckBox(new QCheckBox(localized(QStringLiteral("DoNotShowMessageAgain")), box));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, defaultButton, end = std::move(end)](int) {
        if (!end)
            return;
        const bool suppress = box->checkBox() && box->checkBox()->isChecked();
        end(box->clickedButton() == defaultButton ? 1 : 0, suppress);
    });
    box->open();
}

void VUKMessageBoxPrompts::beginValidationRequest(std::function<void()> end)
{
    if (!m_window) {
        if (end)
            end();
        return;
    }
    VUKValidationInfoController::sharedController()->beginSheetModalForWindow(m_window, [end = std::move(end)](int) {
        if (end)
            end();
    });
}
