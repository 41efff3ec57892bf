#pragma once

#include "VUKOutlineView.h"
#include "VUKOutlineViewDelegate.h"
#include "VUKOutlineViewItem.h"
#include "VUKOutlineViewItemGroupCell.h"
#include "VUKViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class VUKOutlineViewModel;

// The base of every list shown as an outline: the data source and delegate of
// a VUKOutlineView over a tree of outline items, with group rows, sorting by
// the list's sort descriptor within each group, and the selection.
class VUKOutlineViewController : public VUKViewController, public VUKOutlineViewDelegate {
    Q_OBJECT

public:
    // A column of the list: the identifier its values are asked by, and its title.
    struct Column {
        QString identifier;
        QString title;
    };

    explicit VUKOutlineViewController(QObject *parent = nullptr);
    ~VUKOutlineViewController() override;

    // The top level of the tree, in display order.
    VUKOutlineViewItem::Items &displayItems() { return m_displayItems; }
    const VUKOutlineViewItem::Items &displayItems() const { return m_displayItems; }

    QList<Column> columns() const { return m_columns; }
    void setColumns(const QList<Column> &columns);

    VUKOutlineView *outlineView();

    bool showGroups() const { return m_showGroups; }
    void setShowGroups(bool show) { m_showGroups = show; }
    bool groupsExpandable() const { return m_allowExpand; }
    // Expandable groups are indented by 16 points; fixed ones are not.
    void setGroupsExpandable(bool expandable);

    // Sorts by the list's first sort descriptor: within each top-level group
    // when there is one (the top level keeps its order), else the top level.
    void sortUsingCurrentDescriptors();
    // Sorts, reloads, expands every group unless groups are expandable, and
    // selects row 1 alone (the first row below a leading group row).
    virtual void updateStorage();
    void reloadOutline();

    QList<VUKOutlineViewItem *> selectedItems() const;
    VUKOutlineViewItem *selectedItem() const;

    // Data-source answers, for the list's model.
    // The value of a column (`columnIdentifier`), or of the full-width cell
    // of a group row (nothing): a group row shows its "title" across the row.
    virtual QVariant objectValueForTableColumn(
        const std::optional<QString> &columnIdentifier, const VUKOutlineViewItem &item) const;
    // Whether the item is drawn as a group row.
    bool isGroupItem(const VUKOutlineViewItem &item) const;
    // Only items that are not groups can be selected.
    virtual bool shouldSelectItem(const VUKOutlineViewItem &item) const;
    // The cell a group row is drawn with; nothing for other rows.
    virtual std::optional<VUKOutlineViewItemGroupCell> groupCellForItem(const VUKOutlineViewItem &item, int row) const;

    // VUKOutlineViewDelegate.
    std::optional<bool> outlineViewShouldSelectItem(VUKOutlineView *view, const VUKOutlineViewItem *item) override;
    void outlineViewSelectionDidChange(VUKOutlineView *view) override;
    void outlineViewSortDescriptorsDidChange(VUKOutlineView *view) override;

protected:
    QWidget *makeView() override;
    // Uses `view` as the list (for subclasses that build their own view).
    void setOutlineView(VUKOutlineView *view);
    // Hook: the selection changed.
    virtual void outlineSelectionChanged() { }

private:
    void spanGroupRows();

    VUKOutlineViewItem::Items m_displayItems;
    QList<Column> m_columns;
    bool m_showGroups = true;
    bool m_allowExpand = false;
    QPointer<VUKOutlineView> m_outlineView;
    VUKOutlineViewModel *m_model = nullptr;
};
