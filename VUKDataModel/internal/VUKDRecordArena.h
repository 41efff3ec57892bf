#pragma once

#include <cstddef>

// Where the records of a document being read are made. Reading a large file
// makes hundreds of thousands of records at once; asked of the heap one by
// one, each costs a search of the heap's free lists, which after a large
// table was emptied are long and cold. While an arena is open on a thread,
// the blocks of the records made there (see VUKDTrailingAllocator) are
// carved one after the other out of slabs instead, and lie in the order they
// were made.
//
// Records stay shared as before: a slab lives as long as any record carved
// from it (or the arena still carving from it), whichever thread lets go of
// them last. The room of a record freed early is only given back with its
// slab; a document's records are made once and usually go together.
//
// Every block carries one word in front of it naming its slab (null for a
// block of the heap), so that freeing needs nothing but the block.
//
//     {
//         const VUKDRecordArena arena; // records made on this thread now share slabs
//         ... read the document ...
//     } // the arena lets go of its last slab; the records keep theirs
class VUKDRecordArena {
public:
    // The sizes of an arena's first and largest slabs, and the largest
    // block carved from one: a larger block is asked of the heap.
    static constexpr std::size_t FirstSlab = 16 * 1024;
    static constexpr std::size_t LargestSlab = 64 * 1024;
    static constexpr std::size_t LargestCarved = FirstSlab / 8;
    // The alignment of every block.
    static constexpr std::size_t Alignment = alignof(void *);

    // Opens an arena on this thread; the arena it opened within (if any)
    // comes back when it closes.
    VUKDRecordArena();
    ~VUKDRecordArena();
    VUKDRecordArena(const VUKDRecordArena &) = delete;
    VUKDRecordArena &operator=(const VUKDRecordArena &) = delete;

    // A block of `size` bytes: from the arena open on this thread, or from
    // the heap. Throws std::bad_alloc when there is no memory.
    static void *allocate(std::size_t size);
    // Frees a block `allocate` made, on any thread.
    static void deallocate(void *block) noexcept;

private:
    struct Slab;

    void *carve(std::size_t size);
    void letGoOfSlab() noexcept;

    VUKDRecordArena *m_outer;
    Slab *m_slab = nullptr; // carved from now; the arena holds it too
    std::size_t m_used = 0; // bytes of m_slab's room given out
    std::size_t m_carved = 0; // blocks carved from m_slab
};
