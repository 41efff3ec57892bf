/*
 * Mirrors the data source's display items in a tree of nodes that Qt views walk through model
 * indexes. reload() rebuilds the tree; a valid index carries a raw pointer to its node, so
 * index(), parent(), data() and flags() reach the node without a search. Those pointers hold only
 * until the next reload() frees the nodes. Values and columns are not kept here but asked of the
 * source at each call.
 */
#include "VUKOutlineViewModel.h"

#include "VUKOutlineViewDataSource.h"

VUKOutlineViewModel::VUKOutlineViewModel(const VUKOutlineViewDataSource *source, QObject *parent)
    : QAbstractItemModel(parent), m_source(source)
{
}

VUKOutlineViewModel::~VUKOutlineViewModel() = default;

void VUKOutlineViewModel::build(Node &node, const VUKOutlineViewItem::Items &items)
{
    node.children.clear();
    int row = 0;
    for (const VUKOutlineViewItem::Pointer &item : items) {
        // Null items are skipped before a row is counted, so the row stays the node's position in
        // children: A, null, B give rows 0 and 1.
        if (!item)
            continue;
        // Each node has its own allocation, so parent pointers and index pointers survive the
        // growth of the children vector.
        auto child = std::make_unique<Node>();
        child->item = item;
        child->parent = &node;
        child->row = row++;
        // Only groups show children; a leaf has none to show.
        if (item->isGroup())
            build(*child, item->subitems());
        node.children.push_back(std::move(child));
    }
}

void VUKOutlineViewModel::reload()
{
    // build() frees the old nodes, so the reset must enclose it: views and persistent indexes let
    // go of pointers that would otherwise dangle.
    beginResetModel();
    build(m_root, m_source ? m_source->displayItems() : VUKOutlineViewItem::Items());
    endResetModel();
}

const VUKOutlineViewModel::Node *VUKOutlineViewModel::nodeFor(const QModelIndex &index) const
{
    // The invalid index stands for the root, which has no item of its own; callers that need an
    // item rule it out first.
    return index.isValid() ? static_cast<const Node *>(index.internalPointer()) : &m_root;
}

VUKOutlineViewItem *VUKOutlineViewModel::itemForIndex(const QModelIndex &index) const
{
    return index.isValid() ? nodeFor(index)->item.get() : nullptr;
}

const VUKOutlineViewModel::Node *VUKOutlineViewModel::findNode(const Node &from, const VUKOutlineViewItem *item) const
{
    for (const std::unique_ptr<Node> &child : from.children) {
        if (child->item.get() == item)
            return child.get();
        // The search goes depth first, so an item present twice is found at its first place in
        // display order.
        if (const Node *found = findNode(*child, item))
            return found;
    }
    return nullptr;
}

QModelIndex VUKOutlineViewModel::indexForItem(const VUKOutlineViewItem *item) const
{
    const Node *node = item ? findNode(m_root, item) : nullptr;
    return node ? createIndex(node->row, 0, node) : QModelIndex();
}

QModelIndex VUKOutlineViewModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeFor(parent);
    if (row < 0 || row >= int(node->children.size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, node->children[row].get());
}

QModelIndex VUKOutlineViewModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const Node *parent = nodeFor(child)->parent;
    // Top-level nodes point to m_root, which must appear to views as the invalid index.
    if (!parent || parent == &m_root)
        return {};
    return createIndex(parent->row, 0, parent);
}

int VUKOutlineViewModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children. The invalid index has column -1 and so still gets the top-level
    // rows.
    if (parent.column() > 0)
        return 0;
    return int(nodeFor(parent)->children.size());
}

int VUKOutlineViewModel::columnCount(const QModelIndex &) const
{
    return m_source ? std::max<int>(1, int(m_source->columns().size())) : 1;
}

QVariant VUKOutlineViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_source || role != Qt::DisplayRole)
        return {};
    const VUKOutlineViewItem &item = *nodeFor(index)->item;
    if (m_source->isGroupItem(item)) {
        // A group row is one cell across the whole width.
        return index.column() == 0 ? m_source->objectValueForTableColumn(std::nullopt, item) : QVariant();
    }
    // columnCount() answers 1 even when the source has no columns, so column 0 can be asked for
    // with an empty list here.
    const QList<VUKOutlineViewDataSource::Column> columns = m_source->columns();
    if (index.column() >= columns.size())
        return {};
    return m_source->objectValueForTableColumn(columns[index.column()].identifier, item);
}

QVariant VUKOutlineViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_source || section < 0 || section >= m_source->columns().size())
        return {};
    const VUKOutlineViewDataSource::Column column = m_source->columns()[section];
    if (role == Qt::DisplayRole)
        return column.title;
    if (role == IdentifierRole)
        return column.identifier;
    return {};
}

Qt::ItemFlags VUKOutlineViewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_source)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (m_source->shouldSelectItem(*nodeFor(index)->item))
        flags |= Qt::ItemIsSelectable;
    return flags;
}
