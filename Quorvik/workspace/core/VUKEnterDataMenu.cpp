#include "VUKEnterDataMenu.h"

namespace VUKEnterDataMenu {

bool handles(const QString &action)
{
    return action == NavigatePrevious || action == NavigateNext || action == ShowChooseBatchType;
}

bool isMenuItemEnabled(const QString &action, const Situation &situation)
{
    if (action == NavigatePrevious || action == NavigateNext)
        return !situation.pickerOpen;
    if (action == ShowChooseBatchType)
        return situation.formTypeButtonEnabled;
    return true;
}

QString titleKey(const QString &action, const Situation &situation)
{
    if (action != NavigateNext)
        return {};
    return situation.lastSection ? QStringLiteral("NextImageMenuItem") : QStringLiteral("NextSectionMenuItem");
}

} // namespace VUKEnterDataMenu
