#include "VUKCountingAllocator.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>

// glibc's own entry points, which the stand-ins below forward to.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *block);
}

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void *counted(void *block)
{
    if (!block)
        return block;
    const std::size_t size = malloc_usable_size(block);
    const std::size_t now = heldBytes.fetch_add(size) + size;
    std::size_t peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a figure at
    // least as high.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) { }
    return block;
}

void uncount(void *block)
{
    // The size is read from the block itself, so this has to run before the block is freed.
    if (block)
        heldBytes.fetch_sub(malloc_usable_size(block));
}

} // namespace

extern "C" {

void *malloc(std::size_t size) noexcept
{
    return counted(__libc_malloc(size));
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    return counted(__libc_calloc(count, size));
}

void *realloc(void *block, std::size_t size) noexcept
{
    const std::size_t before = block ? malloc_usable_size(block) : 0;
    void *moved = __libc_realloc(block, size);
    // A null result for a nonzero size means the old block is still held, so its count stays.
    // Otherwise the old size goes first: growing from 100 to 200 usable bytes raises the peak by
    // at most 100, not 200.
    if (moved || size == 0) {
        heldBytes.fetch_sub(before);
        counted(moved);
    }
    return moved;
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size) noexcept
{
    void *block = counted(__libc_memalign(alignment, size));
    if (!block)
        return ENOMEM;
    *result = block;
    return 0;
}

void free(void *block) noexcept
{
    uncount(block);
    __libc_free(block);
}

} // extern "C"

namespace VUKCountingAllocator {

void resetPeak()
{
    peakBytes.store(heldBytes.load());
}

std::size_t current()
{
    return heldBytes.load();
}

std::size_t peak()
{
    return peakBytes.load();
}

} // namespace VUKCountingAllocator
