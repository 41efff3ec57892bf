#pragma once

#include "VUKOutlineView.h"
#include "VUKOutlineViewDataSource.h"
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
class VUKOutlineViewController : public VUKViewController,
                                 public VUKOutlineViewDataSource,
                                 public VUKOutlineViewDelegate {
    Q_OBJECT

public:
    using Column = VUKOutlineViewDataSource::Column;

    explicit VUKOutlineViewController(QObject *parent = nullptr);
    ~VUKOutlineViewController() override;

    // The top level of the tree, in display order.
    VUKOutlineViewItem::Items &displayItems() { return m_displayItems; }
    const VUKOutlineViewItem::Items &displayItems() const override { return m_displayItems; }

    QList<Column> columns() const override { return m_columns; }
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

    // VUKOutlineViewDataSource, for the list's model.
    // A group row shows its "title" across the row.
    QVariant objectValueForTableColumn(
        const std::optional<QString> &columnIdentifier, const VUKOutlineViewItem &item) const override;
    // Group items are group rows while groups are shown and not expandable.
    bool isGroupItem(const VUKOutlineViewItem &item) const override;
    // Only items that are not groups can be selected.
    bool shouldSelectItem(const VUKOutlineViewItem &item) const override;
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
