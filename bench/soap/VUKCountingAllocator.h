#pragma once

#include <cstddef>

// Counts the heap the benchmark program holds: it stands in for the C
// library's malloc family, which C++ allocations and libxml2 both go through,
// so a benchmark can report the peak one operation needed.
namespace VUKCountingAllocator {

// Starts a new measurement: the peak becomes the current figure.
void resetPeak();
std::size_t current();
std::size_t peak();

} // namespace VUKCountingAllocator
