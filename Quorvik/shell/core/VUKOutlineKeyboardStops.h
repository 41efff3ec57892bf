#pragma once

#include <functional>

// Where a key that moves through an outline list (the arrows, Page Up and
// Down, Home, End) stops: only on rows that can be selected, never on a group
// row. The list proposes a row as for any list; a proposal that is no stop
// goes on, the way the key moves, to the next row that is one, or, when there
// is none that way, back towards the current row; with no stop between them
// the current row stays. Rows are counted from the top of the shown list.
namespace VUKOutlineKeyboardStops {

// The row to go to from `current` (-1: none) when the list proposes
// `proposed` among `rowCount` rows; `isStop` says whether a row can be
// selected. -1 when there is no row to go to.
int rowFor(int current, int proposed, int rowCount, const std::function<bool(int row)> &isStop);

} // namespace VUKOutlineKeyboardStops
