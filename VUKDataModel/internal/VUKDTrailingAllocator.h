#pragma once

#include <QVariant>

#include <cstddef>
#include <new>

// The allocator behind VUKDDataObject::make: std::allocate_shared places the
// control block and the record in one block, and this allocator makes that
// block `trailingValues` QVariants longer. The room at the end is handed to the
// record's constructor through `pending()` (set right before construction, on
// the same thread), so a record and its column values cost one allocation, and
// emptying a large table frees half as many blocks.
struct VUKDTrailingStorage {
    QVariant *values = nullptr;
    qsizetype capacity = 0;

    // The room made for the record being constructed on this thread.
    static VUKDTrailingStorage &pending();

    // Clears what is pending when it ends.
    struct HandOff {
        HandOff() = default;
        HandOff(const HandOff &) = delete;
        HandOff &operator=(const HandOff &) = delete;
        ~HandOff() { pending() = VUKDTrailingStorage(); }
    };
};

template<class Type> class VUKDTrailingAllocator {
public:
    using value_type = Type;

    explicit VUKDTrailingAllocator(qsizetype trailingValues) : m_trailingValues(trailingValues) { }
    template<class Other>
    VUKDTrailingAllocator(const VUKDTrailingAllocator<Other> &other) // rebinding, as allocators do
        : m_trailingValues(other.trailingValues())
    {
    }

    Type *allocate(std::size_t count)
    {
        const std::size_t head = valuesOffset(count);
        auto *block = static_cast<char *>(::operator new(head + std::size_t(m_trailingValues) * sizeof(QVariant)));
        VUKDTrailingStorage::pending() = {reinterpret_cast<QVariant *>(block + head), m_trailingValues};
        return reinterpret_cast<Type *>(block);
    }
    void deallocate(Type *pointer, std::size_t) { ::operator delete(pointer); }

    qsizetype trailingValues() const { return m_trailingValues; }

    template<class Other> bool operator==(const VUKDTrailingAllocator<Other> &other) const
    {
        return m_trailingValues == other.trailingValues();
    }

private:
    static std::size_t valuesOffset(std::size_t count)
    {
        constexpr std::size_t alignment = alignof(QVariant);
        return (count * sizeof(Type) + alignment - 1) / alignment * alignment;
    }

    qsizetype m_trailingValues;
};
