#pragma once

#include "internal/VUKDRecordArena.h"

#include <cstddef>

// The allocator behind VUKDDataObject::make: std::allocate_shared places the
// control block and the record in one block, and this allocator makes that
// block longer by the room the record's column values need (its layout's
// storage size). The size asked for and the room made are handed over
// through `pending()` (set right before construction, on the same thread),
// so a record and its values cost one allocation, and emptying a large table
// frees as many blocks as it had records. The blocks come from
// VUKDRecordArena: carved out of its slabs while a document is being read,
// from the heap otherwise. The allocator itself is empty: the control block
// of every record stays as small as it can be.
struct VUKDTrailingStorage {
    std::byte *room = nullptr;
    std::size_t capacity = 0;

    // The room asked for (capacity) and then made for the record being
    // constructed on this thread.
    static VUKDTrailingStorage &pending();

    // Asks for `capacity` bytes of room; clears what is pending when it ends.
    struct HandOff {
        explicit HandOff(std::size_t capacity) { pending() = {nullptr, capacity}; }
        HandOff(const HandOff &) = delete;
        HandOff &operator=(const HandOff &) = delete;
        ~HandOff() { pending() = VUKDTrailingStorage(); }
    };
};

template<class Type> class VUKDTrailingAllocator {
public:
    using value_type = Type;

    // The room's alignment: that of every value a record keeps.
    static constexpr std::size_t Alignment = VUKDRecordArena::Alignment;

    VUKDTrailingAllocator() = default;
    template<class Other> VUKDTrailingAllocator(const VUKDTrailingAllocator<Other> &) { } // rebinding

    Type *allocate(std::size_t count)
    {
        VUKDTrailingStorage &pending = VUKDTrailingStorage::pending();
        const std::size_t head = roomOffset(count);
        auto *block = static_cast<std::byte *>(VUKDRecordArena::allocate(head + pending.capacity));
        pending.room = pending.capacity > 0 ? block + head : nullptr;
        return reinterpret_cast<Type *>(block);
    }
    void deallocate(Type *pointer, std::size_t) { VUKDRecordArena::deallocate(pointer); }

    template<class Other> bool operator==(const VUKDTrailingAllocator<Other> &) const { return true; }

private:
    static std::size_t roomOffset(std::size_t count)
    {
        static_assert(alignof(Type) <= Alignment);
        return (count * sizeof(Type) + Alignment - 1) / Alignment * Alignment;
    }
};
