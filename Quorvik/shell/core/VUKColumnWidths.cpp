#include "VUKColumnWidths.h"

#include <algorithm>

namespace VUKColumnWidths {

namespace {

int leastOf(const Column &column)
{
    return std::clamp(column.least, 0, std::max(column.asked, 0));
}

} // namespace

int minimumWidth(const QList<Column> &columns)
{
    int sum = 0;
    for (const Column &column : columns)
        sum += leastOf(column);
    return sum;
}

QList<int> fit(const QList<Column> &columns, int filling, int available)
{
    QList<int> widths;
    int asked = 0;
    for (const Column &column : columns) {
        widths.append(std::max(column.asked, 0));
        asked += widths.last();
    }
    const bool hasFilling = filling >= 0 && filling < columns.size();
    if (asked <= available) {
        // Room for every column whole: the filling column takes the rest.
        if (hasFilling)
            widths[filling] += available - asked;
        return widths;
    }
    int deficit = asked - available;
    if (hasFilling) {
        const int giving = std::min(deficit, widths[filling] - leastOf(columns[filling]));
        widths[filling] -= giving;
        deficit -= giving;
    }
    // The others give what is still missing, each in proportion to what it
    // has above its least width; the rounding's remainder from the first.
    int surplus = 0;
    for (int i = 0; i < columns.size(); ++i) {
        if (i != filling)
            surplus += widths[i] - leastOf(columns[i]);
    }
    if (deficit <= 0 || surplus <= 0)
        return widths;
    const int given = std::min(deficit, surplus);
    int left = given;
    for (int i = 0; i < columns.size(); ++i) {
        if (i == filling)
            continue;
        const int share = int(qint64(widths[i] - leastOf(columns[i])) * given / surplus);
        widths[i] -= share;
        left -= share;
    }
    for (int i = 0; i < columns.size() && left > 0; ++i) {
        if (i != filling && widths[i] > leastOf(columns[i])) {
            --widths[i];
            --left;
        }
    }
    return widths;
}

} // namespace VUKColumnWidths
