#include "VUKMessageBoxPrompts.h"

#include "VUKBundle.h"
#include "VUKStringFormat.h"
#include "VUKValidationInfoController.h"

#include <QAbstractButton>
#include <QWidget>

namespace {

QString localized(const QString &key)
{
    return VUKBundle::mainBundle().localizedString(key, QString(), VUKBundle::MissingKey::Key);
}

} // namespace

VUKMessageBoxPrompts::VUKMessageBoxPrompts(QWidget *window, VUKPrompts &prompts) : m_window(window), m_prompts(prompts)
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
    VUKPrompts::Alert prompt;
    prompt.objectName = alert.messageKey;
    prompt.icon = VUKPrompts::Icon::Warning;
    prompt.windowTitle = localized(alert.titleKey);
    prompt.text = localized(alert.titleKey);
    prompt.informativeText = message;
    prompt.defaultButton = localized(alert.defaultButtonKey);
    if (!alert.alternateButtonKey.isEmpty())
        prompt.alternateButton = localized(alert.alternateButtonKey);
    prompt.suppressionBox = alert.suppressionBox;
    m_prompts.beginAlert(m_window, prompt, nullptr, std::move(end));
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
