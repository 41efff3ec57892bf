#include "VUKDRecordArena.h"

#include <algorithm>
#include <atomic>
#include <new>

// A slab's count of holders and its size, then its room. While its arena
// carves from it, the count stands at ArenaHold less the blocks freed since:
// the arena counts what it carves in a plain number and settles it when it
// lets go of the slab (one atomic operation per slab, not per block), after
// which the count is that of the blocks still held.
struct VUKDRecordArena::Slab {
    static constexpr std::size_t ArenaHold = std::size_t(1) << 40; // more than a slab's blocks

    std::atomic<std::size_t> holders{ArenaHold};
    std::size_t size;

    explicit Slab(std::size_t slabSize) : size(slabSize) { }

    // A slab of `size` bytes in all.
    static Slab *make(std::size_t size)
    {
        static_assert(sizeof(Slab) <= RoomOffset && RoomOffset % Alignment == 0);
        static_assert(ArenaHold > LargestSlab / Alignment);
        return new (::operator new(size)) Slab(size);
    }

    std::byte *room() { return reinterpret_cast<std::byte *>(this) + RoomOffset; }
    std::size_t roomSize() const { return size - RoomOffset; }
    // Lets go of `count` holds; the last frees the slab.
    void release(std::size_t count) noexcept
    {
        if (holders.fetch_sub(count, std::memory_order_acq_rel) != count)
            return;
        this->~Slab();
        ::operator delete(static_cast<void *>(this));
    }

    static constexpr std::size_t RoomOffset = 2 * sizeof(std::size_t);
};

namespace {

// Reached once per record made; the library is linked, never loaded later,
// so the cheapest way to thread-local storage is open to it.
[[gnu::tls_model("initial-exec")]] thread_local VUKDRecordArena *openArena = nullptr;

// The word in front of each block: the slab it was carved from, or null.
constexpr std::size_t kHeader = VUKDRecordArena::Alignment;
static_assert(sizeof(void *) <= kHeader);

std::size_t rounded(std::size_t size)
{
    return (size + VUKDRecordArena::Alignment - 1) / VUKDRecordArena::Alignment * VUKDRecordArena::Alignment;
}

} // namespace

VUKDRecordArena::VUKDRecordArena() : m_outer(openArena)
{
    openArena = this;
}

VUKDRecordArena::~VUKDRecordArena()
{
    openArena = m_outer;
    letGoOfSlab();
}

void VUKDRecordArena::letGoOfSlab() noexcept
{
    // Settles the arena's hold: the slab keeps one hold per block carved.
    if (m_slab)
        m_slab->release(Slab::ArenaHold - m_carved);
}

void *VUKDRecordArena::allocate(std::size_t size)
{
    if (openArena && size <= LargestCarved)
        return openArena->carve(size);
    auto *header = static_cast<std::byte *>(::operator new(kHeader + size));
    *reinterpret_cast<Slab **>(header) = nullptr;
    return header + kHeader;
}

void VUKDRecordArena::deallocate(void *block) noexcept
{
    if (!block)
        return;
    std::byte *header = static_cast<std::byte *>(block) - kHeader;
    if (Slab *slab = *reinterpret_cast<Slab **>(header))
        slab->release(1);
    else
        ::operator delete(static_cast<void *>(header));
}

void *VUKDRecordArena::carve(std::size_t size)
{
    const std::size_t needed = kHeader + rounded(size);
    if (!m_slab || m_used + needed > m_slab->roomSize()) {
        // Each slab twice the last, up to the largest: a small document
        // takes little room, a large one few slabs. A new slab first: should
        // it fail, the arena keeps the one it had.
        const std::size_t slabSize = m_slab ? std::min(m_slab->size * 2, LargestSlab) : FirstSlab;
        Slab *slab = Slab::make(slabSize);
        letGoOfSlab();
        m_slab = slab;
        m_used = 0;
        m_carved = 0;
    }
    std::byte *header = m_slab->room() + m_used;
    m_used += needed;
    ++m_carved;
    *reinterpret_cast<Slab **>(header) = m_slab;
    return header + kHeader;
}
