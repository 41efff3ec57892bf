#pragma once

#include <cstddef>

// Maps in at once the pages of a large block that is about to be written
// whole (a table of a million records being filled). Fresh from the system,
// each page would otherwise be mapped in by its first write, one trap per
// page: tens of thousands for such a table, which on a virtual machine can
// cost more than filling the table. Where every page is mapped already
// (memory the heap had before and hands out again, as when a file is read
// again) it only asks whether they are, which costs far less than the walk
// that maps them in. A block under a megabyte, or a system without the call,
// is left as it is.
void VUKDPrefault(void *block, std::size_t size);
