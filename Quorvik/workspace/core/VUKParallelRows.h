#pragma once

#include <functional>

// Runs work over the rows of a picture in bands on the global thread pool,
// the calling thread taking the first band, and returns when every band is
// done. A band the pool cannot take at once runs on the calling thread, so a
// busy pool never blocks the caller.
namespace VUKParallelRows {

// `work(first, end)` handles rows [first, end); bands do not overlap.
void forEachBand(int rowCount, const std::function<void(int first, int end)> &work);

} // namespace VUKParallelRows
