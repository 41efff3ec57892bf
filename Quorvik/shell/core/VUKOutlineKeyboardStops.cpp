#include "VUKOutlineKeyboardStops.h"

namespace VUKOutlineKeyboardStops {

int rowFor(int current, int proposed, int rowCount, const std::function<bool(int row)> &isStop)
{
    if (proposed < 0 || proposed >= rowCount)
        return current;
    if (isStop(proposed))
        return proposed;
    // The way the key moves; a key that proposes the current row itself (a
    // list whose current row is no stop) looks down first.
    const int step = proposed < current ? -1 : 1;
    for (int row = proposed + step; row >= 0 && row < rowCount; row += step) {
        if (isStop(row))
            return row;
    }
    for (int row = proposed - step; row >= 0 && row < rowCount && row != current; row -= step) {
        if (isStop(row))
            return row;
    }
    return current;
}

} // namespace VUKOutlineKeyboardStops
