#pragma once

#include "VUKOutlineViewItem.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// What an outline list's item model asks of whoever feeds it: the tree of
// items, the columns, each cell's value and which rows are group rows or may
// be selected. VUKOutlineViewController answers for every list; tests answer
// with a plain object.
class VUKOutlineViewDataSource {
public:
    // A column of the list: the identifier its values are asked by, and its title.
    struct Column {
        QString identifier;
        QString title;
    };

    virtual ~VUKOutlineViewDataSource() = default;

    // The top level of the tree, in display order.
    virtual const VUKOutlineViewItem::Items &displayItems() const = 0;
    virtual QList<Column> columns() const = 0;
    // The value of a column (`columnIdentifier`), or of the full-width cell of
    // a group row (nothing).
    virtual QVariant objectValueForTableColumn(
        const std::optional<QString> &columnIdentifier, const VUKOutlineViewItem &item) const = 0;
    // Whether the item is drawn as a group row (one cell across the row).
    virtual bool isGroupItem(const VUKOutlineViewItem &item) const = 0;
    virtual bool shouldSelectItem(const VUKOutlineViewItem &item) const = 0;
};
