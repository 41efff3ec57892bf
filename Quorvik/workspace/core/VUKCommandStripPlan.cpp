#include "VUKCommandStripPlan.h"

#include <algorithm>

namespace VUKCommandStripPlan {

namespace {

// The buttons flowed into rows (the first opened by `leading`): the row of
// each, and whether they took no more than `maxRows` rows.
bool flow(int available, int leading, int spacing, const QList<int> &widths, int maxRows, QList<int> &rows)
{
    rows.clear();
    int row = 0;
    int x = leading > 0 ? leading + spacing : 0;
    for (const int width : widths) {
        const bool opensRow = x == 0;
        if (!opensRow && x + width > available) {
            ++row;
            x = 0;
        }
        rows.append(row);
        x += width + spacing;
    }
    const bool lastFits = widths.isEmpty() || x - spacing <= available;
    return row < maxRows && lastFits
        && std::all_of(widths.cbegin(), widths.cend(), [&](int w) { return w <= available; });
}

} // namespace

Plan plan(int available, int leading, int spacing, const QList<Button> &buttons, int maxRows)
{
    maxRows = std::max(maxRows, 1);
    QList<int> full;
    QList<int> shorter;
    for (const Button &button : buttons) {
        full.append(button.fullWidth);
        shorter.append(std::min(button.shortWidth > 0 ? button.shortWidth : button.fullWidth, button.fullWidth));
    }
    const struct {
        const QList<int> &widths;
        bool isShort;
        int rows;
    } tries[] = {{full, false, 1}, {shorter, true, 1}, {full, false, maxRows}, {shorter, true, maxRows}};
    Plan result;
    for (const auto &attempt : tries) {
        if (flow(available, leading, spacing, attempt.widths, attempt.rows, result.row)) {
            result.shortTitle = QList<bool>(buttons.size(), false);
            for (qsizetype i = 0; i < buttons.size(); ++i)
                result.shortTitle[i] = attempt.isShort && shorter.at(i) < full.at(i);
            result.rows = result.row.isEmpty() ? 1 : result.row.last() + 1;
            return result;
        }
    }
    // Nothing fits: the shorter titles, the rows past the last one folded into it.
    flow(available, leading, spacing, shorter, maxRows, result.row);
    for (int &row : result.row)
        row = std::min(row, maxRows - 1);
    result.shortTitle = QList<bool>(buttons.size(), false);
    for (qsizetype i = 0; i < buttons.size(); ++i)
        result.shortTitle[i] = shorter.at(i) < full.at(i);
    result.rows = result.row.isEmpty() ? 1 : result.row.last() + 1;
    result.fits = false;
    return result;
}

} // namespace VUKCommandStripPlan
