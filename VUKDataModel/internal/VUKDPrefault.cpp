#include "VUKDPrefault.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

void VUKDPrefault(void *block, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t kWorthIt = std::size_t(1) << 20;
    if (!block || size < kWorthIt)
        return;
    // Only the pages that lie wholly inside the block: its neighbours on the
    // heap are not touched.
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto from = (std::uintptr_t(block) + page - 1) / page * page;
    const auto to = (std::uintptr_t(block) + size) / page * page;
    if (to <= from)
        return;
    // Memory the heap hands out again is usually mapped in whole already.
    std::vector<unsigned char> mapped((to - from) / page);
    if (::mincore(reinterpret_cast<void *>(from), to - from, mapped.data()) == 0
        && std::all_of(mapped.cbegin(), mapped.cend(), [](unsigned char state) { return (state & 1) != 0; }))
        return;
    ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE); // a hint: failure changes nothing
#else
    (void)block;
    (void)size;
#endif
}
