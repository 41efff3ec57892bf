/*
 * Feeds an outline view from a tree of items and answers its questions about selection, sorting
 * and group rows. setOutlineView ties the view to the model, the cell painter and this object, so
 * it has to run before selection or header changes can arrive. New content goes through
 * updateStorage, which sorts, reloads and then selects; a header click only sorts and reloads.
 * Both paths reorder the stored items in place, so their earlier order is not kept.
 */
#include "VUKOutlineViewController.h"

#include "VUKOutlineSortDescriptor.h"
#include "VUKOutlineView.h"
#include "VUKOutlineViewCellDelegate.h"
#include "VUKOutlineViewModel.h"

#include <QItemSelectionModel>

VUKOutlineViewController::VUKOutlineViewController(QObject *parent)
    : VUKViewController(parent), m_model(new VUKOutlineViewModel(this, this))
{
}

VUKOutlineViewController::~VUKOutlineViewController()
{
    // The view can outlive this object or be gone already. If it remains, it must let go of the
    // delegate and of the model, which is a child of this object.
    if (m_outlineView) {
        m_outlineView->setOutlineDelegate(nullptr);
        m_outlineView->setModel(nullptr);
    }
}

QWidget *VUKOutlineViewController::makeView()
{
    auto *view = new VUKOutlineView;
    setOutlineView(view);
    return view;
}

void VUKOutlineViewController::setOutlineView(VUKOutlineView *view)
{
    m_outlineView = view;
    if (!view)
        return;
    view->setModel(m_model);
    view->setOutlineDelegate(this);
    view->setItemDelegate(new VUKOutlineViewCellDelegate(this, view));
    view->setIndentation(m_allowExpand ? 16 : 0);
    view->setRootIsDecorated(m_allowExpand);
    // setModel creates a new selection model, so connecting any earlier would listen to one that
    // is no longer used.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { outlineViewSelectionDidChange(m_outlineView); });
}

VUKOutlineView *VUKOutlineViewController::outlineView()
{
    view();
    return m_outlineView;
}

void VUKOutlineViewController::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    reloadOutline();
}

void VUKOutlineViewController::setGroupsExpandable(bool expandable)
{
    m_allowExpand = expandable;
    if (VUKOutlineView *view = outlineView()) {
        view->setIndentation(expandable ? 16 : 0);
        view->setRootIsDecorated(expandable);
    }
}

void VUKOutlineViewController::sortUsingCurrentDescriptors()
{
    VUKOutlineView *view = outlineView();
    if (!view || view->sortDescriptors().isEmpty())
        return;
    const VUKOutlineSortDescriptor descriptor = view->sortDescriptors().first();
    const VUKOutlineViewItem::Comparator compare
        = [descriptor](const VUKOutlineViewItem &a, const VUKOutlineViewItem &b) {
              // The returned shared pointers last until the whole call ends, which keeps the raw
              // pointers valid during the comparison.
              return descriptor.compareObject(a.representedObject().get(), b.representedObject().get());
          };
    bool hasGroup = false;
    for (const VUKOutlineViewItem::Pointer &item : std::as_const(m_displayItems)) {
        if (item && item->isGroup()) {
            hasGroup = true;
            item->sortUsingFunction(compare);
        }
    }
    // One group is enough to keep the top level as it is: [group, leaf] sorts inside the group and
    // leaves the leaf second.
    if (!hasGroup)
        std::stable_sort(m_displayItems.begin(), m_displayItems.end(),
            [&compare](const VUKOutlineViewItem::Pointer &a, const VUKOutlineViewItem::Pointer &b) {
                return compare(*a, *b) < 0;
            });
}

void VUKOutlineViewController::spanGroupRows()
{
    VUKOutlineView *view = m_outlineView;
    for (QModelIndex index = m_model->index(0, 0); index.isValid(); index = view->indexBelow(index)) {
        const VUKOutlineViewItem *item = m_model->itemForIndex(index);
        // Other rows are set to false, which clears a span left from an earlier layout. The row
        // number counts within the parent, not down the view.
        view->setFirstColumnSpanned(index.row(), index.parent(), item && isGroupItem(*item));
    }
}

void VUKOutlineViewController::reloadOutline()
{
    m_model->reload();
    if (m_outlineView) {
        // Expansion comes before the spanning, whose walk reaches only rows that are not hidden in
        // a collapsed branch.
        if (!m_allowExpand)
            m_outlineView->expandAll();
        spanGroupRows();
    }
}

void VUKOutlineViewController::updateStorage()
{
    sortUsingCurrentDescriptors();
    reloadOutline();
    if (VUKOutlineView *view = outlineView()) {
        // selectOnlyRow does nothing when row 1 is absent or not selectable, so clearing first
        // keeps an old selection from surviving. A list of one row ends with none selected.
        view->selectionModel()->clearSelection();
        view->selectOnlyRow(1);
    }
}

QList<VUKOutlineViewItem *> VUKOutlineViewController::selectedItems() const
{
    QList<VUKOutlineViewItem *> items;
    if (!m_outlineView)
        return items;
    for (int row : m_outlineView->selectedRows())
        items.append(m_outlineView->itemAtRow(row));
    return items;
}

VUKOutlineViewItem *VUKOutlineViewController::selectedItem() const
{
    const QList<VUKOutlineViewItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

QVariant VUKOutlineViewController::objectValueForTableColumn(
    const std::optional<QString> &columnIdentifier, const VUKOutlineViewItem &item) const
{
    if (isGroupItem(item))
        return columnIdentifier ? QVariant() : item.valueByIdentifier(QStringLiteral("title"));
    return columnIdentifier ? item.valueByIdentifier(*columnIdentifier) : QVariant();
}

bool VUKOutlineViewController::isGroupItem(const VUKOutlineViewItem &item) const
{
    return m_showGroups && !m_allowExpand && item.isGroup();
}

bool VUKOutlineViewController::shouldSelectItem(const VUKOutlineViewItem &item) const
{
    // This asks isGroup() and not isGroupItem(), so a group stays unselectable even when groups
    // are expandable or not shown.
    return !item.isGroup();
}

std::optional<VUKOutlineViewItemGroupCell> VUKOutlineViewController::groupCellForItem(
    const VUKOutlineViewItem &item, int row) const
{
    if (!isGroupItem(item))
        return std::nullopt;
    return VUKOutlineViewItemGroupCell(row == 0);
}

std::optional<bool> VUKOutlineViewController::outlineViewShouldSelectItem(
    VUKOutlineView *, const VUKOutlineViewItem *item)
{
    return item ? shouldSelectItem(*item) : false;
}

void VUKOutlineViewController::outlineViewSelectionDidChange(VUKOutlineView *)
{
    outlineSelectionChanged();
}

void VUKOutlineViewController::outlineViewSortDescriptorsDidChange(VUKOutlineView *)
{
    sortUsingCurrentDescriptors();
    reloadOutline();
}
