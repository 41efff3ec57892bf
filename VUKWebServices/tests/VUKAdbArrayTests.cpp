// The array functions of the message rule: the item list as a whole, the
// positional operations and their bounds, and the array's set flag.
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbArrayList.h"
#include "VUKAdbHandle.h"
#include "VUKAdbTest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the C functions of two array types and checks who owns what after each call. The fixture
// makes one string array per test and frees it afterwards; fill() brings it to a known state and
// items() turns it into a vector that can be compared. Positions and their content are separate
// things here: emptying a position keeps the size, while the array counts as nil as long as no
// position holds an item. Texts are copied in, whereas whole lists and records are taken over once
// a call succeeds.
class VUKAdbArrayTest : public VUKAdbTest {
protected:
    // The base set-up runs first because the create call already passes env.
    void SetUp() override
    {
        VUKAdbTest::SetUp();
        strings = adb_ArrayOfString_create(env);
    }
    // Frees whatever the array holds by then as well, so a test must not free `strings` or a list
    // it has handed over.
    void TearDown() override { adb_ArrayOfString_free(strings, env); }

    // "a", an empty position, "c".
    void fill()
    {
        adb_ArrayOfString_add_string(strings, env, "a");
        adb_ArrayOfString_add_string(strings, env, "b");
        adb_ArrayOfString_add_string(strings, env, "c");
        // Emptying position 1 does not move "c" down, so the size stays 3 and index 3 is the first
        // one out of range.
        adb_ArrayOfString_remove_string_at(strings, env, 1);
    }

    // An empty position reads as a null pointer, which std::string must not be built from; the
    // substitute text also keeps it apart from an empty string.
    std::vector<std::string> items()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < adb_ArrayOfString_sizeof_string(strings, env); ++i) {
            const char *text = adb_ArrayOfString_get_string_at(strings, env, i);
            texts.emplace_back(text ? text : "(empty)");
        }
        return texts;
    }

    adb_ArrayOfString_t *strings = nullptr;
};

TEST_F(VUKAdbArrayTest, AddsCopiesKeepsPositionsWhenEmptiedAndSetsItsFlagByItsItems)
{
    EXPECT_EQ(adb_ArrayOfString_sizeof_string(strings, env), 0);
    EXPECT_TRUE(adb_ArrayOfString_is_string_nil(strings, env));
    EXPECT_EQ(adb_ArrayOfString_add_string(strings, env, nullptr), kSuccess); // adds nothing
    EXPECT_EQ(adb_ArrayOfString_sizeof_string(strings, env), 0);

    std::string text = "a";
    adb_ArrayOfString_add_string(strings, env, text.c_str());
    // Changes the caller's text after the call; items() still gives "a" below, so the array must
    // hold a copy.
    text = "z";
    adb_ArrayOfString_add_string(strings, env, "b");
    adb_ArrayOfString_add_string(strings, env, "c");
    EXPECT_FALSE(adb_ArrayOfString_is_string_nil(strings, env));
    EXPECT_EQ(adb_ArrayOfString_remove_string_at(strings, env, 1), kSuccess);
    EXPECT_EQ(items(), (std::vector<std::string>{"a", "(empty)", "c"}));
    EXPECT_TRUE(adb_ArrayOfString_is_string_nil_at(strings, env, 1));
    EXPECT_FALSE(adb_ArrayOfString_is_string_nil_at(strings, env, 2));

    // The positions are now empty, empty, "c", and the one item left keeps the array from being
    // nil.
    EXPECT_EQ(adb_ArrayOfString_set_string_nil_at(strings, env, 0), kSuccess);
    EXPECT_FALSE(adb_ArrayOfString_is_string_nil(strings, env));
    EXPECT_EQ(adb_ArrayOfString_set_string_at(strings, env, 2, nullptr), kSuccess);
    EXPECT_TRUE(adb_ArrayOfString_is_string_nil(strings, env)); // only empty positions left
    EXPECT_EQ(adb_ArrayOfString_sizeof_string(strings, env), 3);
    // An emptied position can be filled again in place, which also ends the nil state.
    EXPECT_EQ(adb_ArrayOfString_set_string_at(strings, env, 1, "B"), kSuccess);
    EXPECT_FALSE(adb_ArrayOfString_is_string_nil(strings, env));
    EXPECT_EQ(items(), (std::vector<std::string>{"(empty)", "B", "(empty)"}));
}

TEST_F(VUKAdbArrayTest, PositionsOutsideTheListChangeNothingAndFail)
{
    fill();
    // With three positions, -1 lies just below the range, 3 just above it and 100 far outside.
    for (const int index : {-1, 3, 100}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(adb_ArrayOfString_get_string_at(strings, env, index), nullptr);
        EXPECT_EQ(adb_ArrayOfString_set_string_at(strings, env, index, "x"), kFailure);
        EXPECT_EQ(adb_ArrayOfString_set_string_nil_at(strings, env, index), kFailure);
        EXPECT_EQ(adb_ArrayOfString_remove_string_at(strings, env, index), kFailure);
        // A position that does not exist answers like an empty one, so only the size tells the two
        // apart.
        EXPECT_TRUE(adb_ArrayOfString_is_string_nil_at(strings, env, index));
    }
    EXPECT_EQ(items(), (std::vector<std::string>{"a", "(empty)", "c"}));

    adb_ArrayOfString_t *fresh = adb_ArrayOfString_create(env);
    EXPECT_EQ(adb_ArrayOfString_set_string_at(fresh, env, 0, "x"), kFailure); // no list, no position
    EXPECT_EQ(adb_ArrayOfString_sizeof_string(fresh, env), 0);
    adb_ArrayOfString_free(fresh, env);
}

TEST_F(VUKAdbArrayTest, TakesWholeListsOverAndKeepsTheOneItHolds)
{
    auto list = std::make_unique<VUKAdbArrayList>();
    list->appendEmpty();
    // Keeps the address before release() gives up ownership, to check later that the array holds
    // this very list and not a copy.
    VUKAdbArrayList *held = list.get();
    EXPECT_EQ(adb_ArrayOfString_set_string(strings, env, list.release()), kSuccess);
    EXPECT_EQ(adb_ArrayOfString_get_string(strings, env), held);
    EXPECT_TRUE(adb_ArrayOfString_is_string_nil(strings, env)); // no position holds an item
    EXPECT_EQ(adb_ArrayOfString_sizeof_string(strings, env), 1);

    held->appendText("x");
    // Handing over the list already held must not free it first, or the array would be left with a
    // dangling pointer.
    EXPECT_EQ(adb_ArrayOfString_set_string(strings, env, held), kSuccess); // kept as it is
    EXPECT_EQ(adb_ArrayOfString_get_property1(strings, env), held);
    EXPECT_EQ(adb_ArrayOfString_set_string(strings, env, nullptr), kSuccess);
    EXPECT_EQ(adb_ArrayOfString_sizeof_string(strings, env), 0);
    EXPECT_TRUE(adb_ArrayOfString_is_string_nil(strings, env));
}

TEST_F(VUKAdbArrayTest, RecordItemsAreOwnedByTheArray)
{
    adb_ArrayOfProjectRecord_t *projects = adb_ArrayOfProjectRecord_create(env);
    adb_ProjectRecord_t *first = adb_ProjectRecord_create(env);
    adb_ProjectRecord_t *second = adb_ProjectRecord_create(env);
    adb_ProjectRecord_set_projName(second, env, "Second");
    EXPECT_EQ(adb_ArrayOfProjectRecord_add_ProjectRecord(projects, env, first), kSuccess);
    // A null record is accepted but takes no position, so the size below is 1 and not 2.
    EXPECT_EQ(adb_ArrayOfProjectRecord_add_ProjectRecord(projects, env, nullptr), kSuccess);
    EXPECT_EQ(adb_ArrayOfProjectRecord_sizeof_ProjectRecord(projects, env), 1);
    // The array must notice that this is its own item; releasing it before storing it would leave
    // a freed record in place.
    EXPECT_EQ(
        adb_ArrayOfProjectRecord_set_ProjectRecord_at(projects, env, 0, first), kSuccess); // the item already there
    EXPECT_EQ(adb_ArrayOfProjectRecord_set_ProjectRecord_at(projects, env, 0, second), kSuccess); // releases the first
    EXPECT_STREQ(
        adb_ProjectRecord_get_projName(adb_ArrayOfProjectRecord_get_ProjectRecord_at(projects, env, 0), env), "Second");

    // A refused item stays the caller's.
    adb_ProjectRecord_t *spare = adb_ProjectRecord_create(env);
    // Index 1 is one past the only item. Because the call fails, `spare` has to be freed here;
    // after a success that would free it twice.
    EXPECT_EQ(adb_ArrayOfProjectRecord_set_ProjectRecord_at(projects, env, 1, spare), kFailure);
    adb_ProjectRecord_free(spare, env);
    adb_ArrayOfProjectRecord_free(projects, env);
}

} // namespace
