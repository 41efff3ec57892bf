/*
 * Builds the alert the prompts show from a struct that holds mostly string-table keys, looking
 * each text up in the main bundle.
 */
#include "VUKEnterDataAlert.h"

#include "VUKBundle.h"
#include "VUKStringFormat.h"

VUKPrompts::Alert VUKEnterDataAlert::prompt() const
{
    const auto text = [](const QString &key) { return VUKBundle::text(key, VUKBundle::MissingKey::EmptyText); };
    VUKPrompts::Alert alert;
    alert.objectName = messageKey;
    alert.icon = alternateButtonKey.isEmpty() ? VUKPrompts::Icon::Warning : VUKPrompts::Icon::Question;
    alert.windowTitle = VUKBundle::mainBundle().bundleName();
    alert.text = text(titleKey);
    const QString message = text(messageKey);
    // A message without an argument skips the formatter, so a percent sign in it is shown as
    // written.
    alert.informativeText = argument.isNull() ? message : VUKStringFormat::format(message, {argument});
    alert.defaultButton = text(defaultButtonKey);
    if (!alternateButtonKey.isEmpty())
        alert.alternateButton = text(alternateButtonKey);
    alert.suppressionBox = suppressionBox;
    return alert;
}
