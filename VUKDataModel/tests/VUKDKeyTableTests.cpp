#include "VUKDDataObject.h"
#include "internal/VUKDKeyTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// A record that is nothing but its key.
class KeyedRecord : public VUKDDataObject {
public:
    explicit KeyedRecord(int key) : key(key) { }
    QString tableName() const override { return QStringLiteral("Keyed"); }
    const int key;
};

struct HashCase {
    const char *name;
    std::function<std::size_t(int key)> hash;
};

class VUKDKeyTableTest : public testing::TestWithParam<HashCase> { };

// Random additions (replacing the record of the same key), removals (also of
// records not held, or named under another key's hash), lookups and
// reservations, checked after each step against a plain map of key to record.
TEST_P(VUKDKeyTableTest, AnswersAsAMapOfKeyToRecordDoes)
{
    const HashCase &hashCase = GetParam();
    constexpr int kKeys = 300;
    std::vector<std::unique_ptr<KeyedRecord>> records; // two per key
    for (int i = 0; i < 2 * kKeys; ++i)
        records.push_back(std::make_unique<KeyedRecord>(i % kKeys));

    VUKDKeyTable table;
    std::map<int, KeyedRecord *> expected;
    const auto sameKey = [](int key) {
        return [key](const VUKDDataObject &held) { return static_cast<const KeyedRecord &>(held).key == key; };
    };
    std::mt19937 random(20261215);
    for (int step = 0; step < 20'000; ++step) {
        KeyedRecord *record = records[random() % records.size()].get();
        const std::size_t hash = hashCase.hash(record->key);
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: {
            KeyedRecord *replaced = static_cast<KeyedRecord *>(table.insert(hash, record, sameKey(record->key)));
            const auto held = expected.find(record->key);
            EXPECT_EQ(replaced, held == expected.end() ? nullptr : held->second) << "step " << step;
            expected[record->key] = record;
            break;
        }
        case 3:
        case 4: {
            const auto held = expected.find(record->key);
            const bool isHeld = held != expected.end() && held->second == record;
            EXPECT_EQ(table.erase(hash, record), isHeld) << "step " << step;
            if (isHeld)
                expected.erase(held);
            break;
        }
        case 5: {
            // Under the hash of another key it is not found, held or not.
            const int other = (record->key + 1) % kKeys;
            if (hashCase.hash(other) != hash) {
                EXPECT_FALSE(table.erase(hashCase.hash(other), record)) << "step " << step;
            }
            break;
        }
        case 6: table.reserve(table.size() + std::size_t(random() % 64)); break;
        default: break;
        }
        ASSERT_EQ(table.size(), expected.size()) << "step " << step;
        for (int key = step % 10; key < kKeys; key += 10) {
            const auto held = expected.find(key);
            ASSERT_EQ(table.find(hashCase.hash(key), sameKey(key)), held == expected.end() ? nullptr : held->second)
                << "key " << key << " at step " << step;
        }
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(hashCase.hash(1), sameKey(1)), nullptr);
}

// A table of megabytes, as a file of a million records makes, reserved
// ahead while it already holds records: every record, moved into the new
// table or added after, is found under its key.
TEST(VUKDKeyTableLargeTest, AReservedLargeTableFindsEveryRecord)
{
    constexpr int kRecords = 200'000;
    constexpr int kHeldBefore = 1'000;
    std::vector<std::unique_ptr<KeyedRecord>> records;
    records.reserve(kRecords);
    for (int key = 0; key < kRecords; ++key)
        records.push_back(std::make_unique<KeyedRecord>(key));
    const auto sameKey = [](int key) {
        return [key](const VUKDDataObject &held) { return static_cast<const KeyedRecord &>(held).key == key; };
    };
    VUKDKeyTable table;
    for (int key = 0; key < kHeldBefore; ++key)
        ASSERT_EQ(table.insert(std::size_t(key) + 1, records[std::size_t(key)].get(), sameKey(key)), nullptr);
    table.reserve(kRecords);
    for (int key = kHeldBefore; key < kRecords; ++key)
        ASSERT_EQ(table.insert(std::size_t(key) + 1, records[std::size_t(key)].get(), sameKey(key)), nullptr);
    ASSERT_EQ(table.size(), std::size_t(kRecords));
    for (int key = 0; key < kRecords; ++key)
        ASSERT_EQ(table.find(std::size_t(key) + 1, sameKey(key)), records[std::size_t(key)].get()) << key;
    EXPECT_EQ(table.find(std::size_t(kRecords) + 1, sameKey(kRecords)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hashes, VUKDKeyTableTest,
    testing::Values(
        HashCase{"Spread", [](int key) { return std::hash<std::size_t>()(std::size_t(key) * 0x9E3779B97F4A7C15ULL); }},
        // Keys that follow one another, as number keys hash.
        HashCase{"Neighbouring", [](int key) { return std::size_t(key) + 1; }},
        // Every key compared through its record.
        HashCase{"AllTheSame", [](int) { return std::size_t(42); }},
        // Few distinct hashes, all in one run of neighbouring entries.
        HashCase{"SharedRun", [](int key) { return std::size_t(key % 7) << 8; }}),
    [](const testing::TestParamInfo<HashCase> &info) { return std::string(info.param.name); });

} // namespace
