/*
 * Splits rows into nearly equal bands and waits on a latch that each band but the caller's counts
 * down.
 */
#include "VUKParallelRows.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <latch>

namespace VUKParallelRows {

namespace {
// Small pictures are not worth the hand-over.
constexpr int MinimumRowsPerBand = 128;
constexpr int MaximumBands = 8;
} // namespace

void forEachBand(int rowCount, const std::function<void(int first, int end)> &work)
{
    if (rowCount <= 0)
        return;
    const int bands = std::clamp(std::min(QThread::idealThreadCount(), rowCount / MinimumRowsPerBand), 1, MaximumBands);
    if (bands == 1) {
        work(0, rowCount);
        return;
    }
    // The product is 64-bit so that it cannot overflow. Neighbouring bands share a boundary: 1000
    // rows in 3 bands split at 333 and 666.
    const auto bandStart = [&](int band) { return int(std::int64_t(rowCount) * band / bands); };
    std::latch done(bands - 1);
    for (int band = 1; band < bands; ++band) {
        auto task = [&, band] {
            work(bandStart(band), bandStart(band + 1));
            done.count_down();
        };
        if (!QThreadPool::globalInstance()->tryStart(task))
            task();
    }
    work(0, bandStart(1));
    // The tasks refer to this frame's variables, so it must outlive them.
    done.wait();
}

} // namespace VUKParallelRows
