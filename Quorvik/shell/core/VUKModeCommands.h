#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QString>

#include <functional>

// The menu commands a mode serves, by the action names the window's menus
// give them ("navigateNext:", "showChooseBatchType:" …). A mode offering them
// implements this beside VUKModeController; the window finds it by asking the
// selected mode, enables each such menu item by the mode's answer, retitles it
// and gives it another key when the mode asks, and leaves it disabled while no
// selected mode serves it.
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
    // The item's key while the mode is selected; empty: the menu's own key.
    virtual QKeySequence menuItemShortcut(const QString &action) const
    {
        Q_UNUSED(action)
        return {};
    }
    // Runs the command (the menu has checked it is enabled).
    virtual void perform(const QString &action) = 0;

    // Pops up the window's menu of the cell and record commands at a point
    // on the screen, its items enabled as the menu bar's are.
    using ContextMenu = std::function<void(const QPoint &globalPosition)>;
    // The mode's record grids offer that menu as their context menu; none:
    // they offer no context menu.
    virtual void setContextMenu(ContextMenu popUp) { Q_UNUSED(popUp) }
};
