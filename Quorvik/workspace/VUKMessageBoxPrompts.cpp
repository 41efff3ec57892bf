/*
 * Looks up an alert's string keys in VUKBundle, fills a VUKPrompts alert with the texts and passes
 * it on with the caller's end callback, which both calls run at once when the window is gone.
 */
#include "VUKMessageBoxPrompts.h"

#include "VUKBundle.h"
#include "VUKStringFormat.h"

#include <QAbstractButton>
#include <QWidget>

VUKMessageBoxPrompts::VUKMessageBoxPrompts(QWidget *window, VUKPrompts &prompts) : m_window(window), m_prompts(prompts)
{
}

void VUKMessageBoxPrompts::beginAlert(const Alert &alert, AlertEnd end)
{
    // No window, no box: the caller still gets an answer, 0 and false, before this call returns.
    if (!m_window) {
        if (end)
            end(0, false);
        return;
    }
    QString message = VUKBundle::text(alert.messageKey);
    // The test is isNull, so an empty but non-null argument still goes through format.
    if (!alert.argument.isNull())
        message = VUKStringFormat::format(message, {alert.argument});
    VUKPrompts::Alert prompt;
    prompt.objectName = alert.messageKey;
    prompt.icon = VUKPrompts::Icon::Warning;
    prompt.windowTitle = VUKBundle::text(alert.titleKey);
    prompt.text = VUKBundle::text(alert.titleKey);
    prompt.informativeText = message;
    prompt.defaultButton = VUKBundle::text(alert.defaultButtonKey);
    if (!alert.alternateButtonKey.isEmpty())
        prompt.alternateButton = VUKBundle::text(alert.alternateButtonKey);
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
    m_prompts.beginValidationSheet(m_window, nullptr, std::move(end));
}
