#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Values added at the back and taken from the front, kept in chunks of many
// values each. A reader queues a million records this way between reading a
// file and handing them over: the heap is asked for a few hundred chunks
// instead of tens of thousands of small nodes, and each chunk goes back to it
// as soon as its last value has been taken.
template<class Value, std::size_t ChunkSize = 2048> class VUKDChunkedQueue {
public:
    VUKDChunkedQueue() = default;
    VUKDChunkedQueue(VUKDChunkedQueue &&other) noexcept
        : m_chunks(std::move(other.m_chunks)),
          m_front(std::exchange(other.m_front, 0)),
          m_size(std::exchange(other.m_size, 0))
    {
    }
    VUKDChunkedQueue &operator=(VUKDChunkedQueue &&) = delete;
    VUKDChunkedQueue(const VUKDChunkedQueue &) = delete;
    VUKDChunkedQueue &operator=(const VUKDChunkedQueue &) = delete;
    ~VUKDChunkedQueue()
    {
        while (!empty())
            pop_front();
    }

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }

    void push_back(Value value)
    {
        const std::size_t at = m_front + m_size;
        if (at / ChunkSize == m_chunks.size()) {
            Chunk chunk(std::allocator<Value>().allocate(ChunkSize));
            m_chunks.push_back(std::move(chunk));
        }
        std::construct_at(slot(at), std::move(value));
        ++m_size;
    }
    Value &front() { return *slot(m_front); }
    // The value `index` places behind the front one; `index` < size().
    const Value &at(std::size_t index) const { return *slot(m_front + index); }
    void pop_front()
    {
        std::destroy_at(slot(m_front));
        --m_size;
        ++m_front;
        if (m_front % ChunkSize == 0 || m_size == 0)
            m_chunks[(m_front - 1) / ChunkSize].reset();
        if (m_size == 0) {
            m_chunks.clear();
            m_front = 0;
        }
    }

private:
    struct Free {
        void operator()(Value *chunk) const { std::allocator<Value>().deallocate(chunk, ChunkSize); }
    };
    using Chunk = std::unique_ptr<Value[], Free>;

    Value *slot(std::size_t at) const { return m_chunks[at / ChunkSize].get() + at % ChunkSize; }

    std::vector<Chunk> m_chunks; // those before the front one are freed already
    std::size_t m_front = 0; // the front value's place, counted from the first chunk's start
    std::size_t m_size = 0;
};
