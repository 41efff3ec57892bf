#pragma once

#include <QList>

// How the data-entry section's command buttons share the line under the
// records grids: after the invalid-fields line (`leading`), the buttons in
// their order, `spacing` apart. Preferred, in this order, as long as every
// title shows whole in the width there is:
//   1. one row of the full titles;
//   2. one row with the shorter titles (each button's full title stays its
//      tooltip): a second row would take a line of the records from a
//      laptop's screen;
//   3. up to `maxRows` rows of the full titles, then of the shorter titles.
// When nothing fits, the shorter titles fill `maxRows` rows and the last row
// is squeezed (its titles cut, their tooltips whole).
namespace VUKCommandStripPlan {

struct Button {
    int fullWidth = 0;
    int shortWidth = 0; // the width with the shorter title; the full width when it has none
};

struct Plan {
    int rows = 1;
    QList<int> row; // per button, from 0
    QList<bool> shortTitle; // per button: shows its shorter title
    bool fits = true; // false: the last row is squeezed
};

Plan plan(int available, int leading, int spacing, const QList<Button> &buttons, int maxRows);

} // namespace VUKCommandStripPlan
