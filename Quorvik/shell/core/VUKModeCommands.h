#pragma once

#include <QString>

// The menu commands a mode serves, by the action names the window's menus
// give them ("navigateNext:", "showChooseBatchType:" …). A mode offering them
// implements this beside VUKModeController; the window finds it by asking the
// selected mode, enables each such menu item by the mode's answer, retitles it
// when the mode gives a title, and leaves it disabled while no selected mode
// serves it.
class VUKModeCommands {
public:
    virtual ~VUKModeCommands() = default;

    virtual bool handlesMenuCommand(const QString &action) const = 0;
    virtual bool isMenuItemEnabled(const QString &action) const = 0;
    // The strings-table key of the item's title now; empty: the title stays.
    virtual QString menuItemTitleKey(const QString &action) const
    {
        Q_UNUSED(action)
        return {};
    }
    // Runs the command (the menu has checked it is enabled).
    virtual void perform(const QString &action) = 0;
};
