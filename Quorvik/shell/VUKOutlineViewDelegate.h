#pragma once

#include <QString>

#include <optional>

class QMenu;
class VUKOutlineView;
class VUKOutlineViewItem;

// What an outline view asks of its delegate. Each operation has a default
// that stands for "the delegate does not implement it".
class VUKOutlineViewDelegate {
public:
    virtual ~VUKOutlineViewDelegate() = default;

    // The menu for a right click on visual row `row` (-1: below the rows) in
    // the column of `columnIdentifier` (empty: no column); nothing: the view's
    // own menu.
    virtual std::optional<QMenu *> contextMenuForOutlineView(
        VUKOutlineView *view, int row, const QString &columnIdentifier)
    {
        return std::nullopt;
    }
    // Whether the item may be selected; nothing: no opinion.
    virtual std::optional<bool> outlineViewShouldSelectItem(VUKOutlineView *view, const VUKOutlineViewItem *item)
    {
        return std::nullopt;
    }
    virtual void outlineViewSelectionDidChange(VUKOutlineView *view) { }
    virtual void outlineViewSortDescriptorsDidChange(VUKOutlineView *view) { }
    // The forward-delete key; false: not handled, the view handles the key.
    virtual bool handleDeleteKeyInOutlineView(VUKOutlineView *view) { return false; }
};
