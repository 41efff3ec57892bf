#include "internal/VUKDChunkedQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <utility>

namespace {

using Value = std::shared_ptr<int>;
// Small chunks, so that values cross chunks every few steps.
using Queue = VUKDChunkedQueue<Value, 4>;

// Random runs of additions and removals, emptying the queue now and then,
// checked after each step against a std::deque: the same values in the same
// order, and a value taken out is no longer held by the queue.
TEST(VUKDChunkedQueueTest, KeepsValuesInOrderAcrossChunks)
{
    std::mt19937 random(7);
    Queue queue;
    std::deque<Value> expected;
    int next = 0;
    for (int step = 0; step < 2000; ++step) {
        // Growing for 500 steps, then shrinking (and emptying) for 500.
        const unsigned addingInFive = (step / 500) % 2 == 0 ? 3 : 1;
        if (expected.empty() || random() % 5 < addingInFive) {
            auto value = std::make_shared<int>(next++);
            expected.push_back(value);
            queue.push_back(std::move(value));
        } else {
            const Value taken = std::move(queue.front());
            ASSERT_EQ(taken, expected.front());
            queue.pop_front();
            expected.pop_front();
            EXPECT_EQ(taken.use_count(), 1) << "the queue still holds a value it gave up";
        }
        ASSERT_EQ(queue.size(), expected.size());
        ASSERT_EQ(queue.empty(), expected.empty());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(queue.at(i), expected[i]) << "at " << i << " of " << expected.size();
    }
}

// What a queue holds when it ends, or is moved away, is let go of once.
TEST(VUKDChunkedQueueTest, LetsGoOfWhatItHoldsWhenItEnds)
{
    auto value = std::make_shared<int>(1);
    {
        Queue queue;
        for (int i = 0; i < 9; ++i)
            queue.push_back(value);
        queue.pop_front();
        Queue moved(std::move(queue));
        EXPECT_EQ(moved.size(), 8u);
        EXPECT_EQ(value.use_count(), 9);
    }
    EXPECT_EQ(value.use_count(), 1);
}

} // namespace
