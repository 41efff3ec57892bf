#pragma once

#include <QList>

// How wide the columns of a list are in the width its view has: each as wide
// as its title and cells ask, and one column (the list's title, say) taking
// what is left, so that the list neither scrolls sideways nor leaves a gap.
// Where the width cannot hold every column whole, that column gives way
// first, down to its least width (its text elided); then the other columns,
// each in proportion to what it has above its own least width. Below the sum
// of the least widths (minimumWidth) every column keeps its least width and
// the list is wider than its view.
namespace VUKColumnWidths {

struct Column {
    int asked = 0; // for its title and cells whole
    int least = 0; // what it never gives below (at most `asked`)
};

// The widths for a view `available` wide; `filling` is the column that takes
// what is left (none when it is not one of the columns: the others keep what
// they ask).
QList<int> fit(const QList<Column> &columns, int filling, int available);

// The width in which every column has its least width.
int minimumWidth(const QList<Column> &columns);

} // namespace VUKColumnWidths
