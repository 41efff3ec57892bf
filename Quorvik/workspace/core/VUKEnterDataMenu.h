#pragma once

#include <QString>

// The enter-data mode's menu commands: which are enabled and how the next
// item reads in the mode's present state. The widgets read these answers.
namespace VUKEnterDataMenu {

inline const QString NavigatePrevious = QStringLiteral("navigatePrevious:");
inline const QString NavigateNext = QStringLiteral("navigateNext:");
inline const QString ShowChooseBatchType = QStringLiteral("showChooseBatchType:");

struct Situation {
    bool pickerOpen = false; // the form-type picker is shown
    bool formTypeButtonEnabled = true; // the form-type button takes clicks
    bool lastSection = true; // the selected section is the last tab
};

// The commands the mode serves (the three above).
bool handles(const QString &action);
// Moving between documents waits while the picker is open; opening the picker
// follows its button; any other command of the mode is enabled.
bool isMenuItemEnabled(const QString &action, const Situation &situation);
// "NextSectionMenuItem" or "NextImageMenuItem" for the next command; empty
// (the title stays) for the others.
QString titleKey(const QString &action, const Situation &situation);

} // namespace VUKEnterDataMenu
