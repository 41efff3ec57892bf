// Enumerations and the guid type: texts and numbers, refusals, and the string
// forms.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbTest.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// One enumeration type behind untyped handles, so that a single set of tests can run over types
// with unrelated handle types. A handle made by createWithText may only be passed to the functions
// of the same entry, which cast it back without a check.
struct Enumeration {
    // Also the suffix of the test name and part of the expected log message, so it must match the
    // type's own name exactly.
    std::string name;
    Strings texts; // in number order
    Strings offList; // near misses that are not among them
    std::function<void *(VUKSoapEnvironment *, const char *)> createWithText;
    std::function<int(void *, VUKSoapEnvironment *)> number;
    std::function<VUKSoapStatus(void *, VUKSoapEnvironment *, int)> setNumber;
    std::function<const char *(void *, VUKSoapEnvironment *)> text;
    std::function<VUKSoapStatus(void *, VUKSoapEnvironment *)> free;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Enumeration. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Enumeration &test, std::ostream *out)
{
    *out << test.name;
}

// Wraps the typed functions of one enumeration in lambdas that cast the untyped handle back to
// Handle. The function pointers are captured by value, so the lambdas remain usable after this
// call returns.
template<class Handle>
Enumeration enumeration(std::string name, Strings texts, Strings offList,
    Handle *(*createWithText)(VUKSoapEnvironment *, const char *), int (*number)(Handle *, VUKSoapEnvironment *),
    VUKSoapStatus (*setNumber)(Handle *, VUKSoapEnvironment *, int),
    const char *(*text)(Handle *, VUKSoapEnvironment *), VUKSoapStatus (*free)(Handle *, VUKSoapEnvironment *))
{
    // The initializers follow the order of the struct's fields, so reordering those means
    // reordering these.
    return {std::move(name), std::move(texts), std::move(offList),
        [createWithText](VUKSoapEnvironment *env, const char *value) { return createWithText(env, value); },
        [number](void *value, VUKSoapEnvironment *env) { return number(static_cast<Handle *>(value), env); },
        [setNumber](
            void *value, VUKSoapEnvironment *env, int n) { return setNumber(static_cast<Handle *>(value), env, n); },
        [text](void *value, VUKSoapEnvironment *env) { return text(static_cast<Handle *>(value), env); },
        [free](void *value, VUKSoapEnvironment *env) { return free(static_cast<Handle *>(value), env); }};
}

// Builds the function names from the type name: KeyerType gives adb_KeyerType_get_KeyerType_enum,
// for example. Callers wrap each list in parentheses, as the preprocessor would otherwise split it
// at the commas inside the braces.
#define VUK_ENUMERATION(T, texts, offList)                                                                             \
    enumeration<adb_##T##_t>(#T, texts, offList, adb_##T##_create_with_values, adb_##T##_get_##T##_enum,               \
        adb_##T##_set_##T##_enum, adb_##T##_get_##T, adb_##T##_free)

// The position of a text is its expected number, so the order matters: "None" is 2 for KeyerType
// but 0 for batchRole. The near misses differ by case, spacing or spelling, or belong to another
// enumeration, as "Reviewer" does for RejectionType.
const Enumeration kEnumerations[] = {
    VUK_ENUMERATION(KeyerType, (Strings{"Reviewer", "Keyer", "None"}), (Strings{"reviewer", "NONE", "Arbiter"})),
    VUK_ENUMERATION(batchStatus, (Strings{"None", "Ready", "Locked", "Completed", "Canceled", "TimedOut", "Rejected"}),
        (Strings{"Timeout", "Cancelled", ""})),
    VUK_ENUMERATION(batchOP, (Strings{"Key", "Arbitration"}), (Strings{"key", "Key "})),
    VUK_ENUMERATION(BatchCancelReason, (Strings{"NoTime", "BatchProblem"}), (Strings{"No Time"})),
    VUK_ENUMERATION(RejectionType, (Strings{"None", "Keyer"}), (Strings{"Reviewer"})),
    VUK_ENUMERATION(batchRole, (Strings{"None", "Keyer", "Reviewer"}), (Strings{"keyer", " Keyer"})),
};

class VUKAdbEnumerationTest : public VUKAdbTest, public testing::WithParamInterface<Enumeration> { };

TEST_P(VUKAdbEnumerationTest, GivesTheNumberOfAnExactTextAndMinusOneForAnyOther)
{
    const Enumeration &type = GetParam();
    for (std::size_t number = 0; number < type.texts.size(); ++number) {
        void *value = type.createWithText(env, type.texts[number].c_str());
        EXPECT_EQ(type.number(value, env), static_cast<int>(number)) << type.texts[number];
        type.free(value, env);
    }
    // A text outside the list is still accepted on creation and logs nothing; only asking for its
    // number shows that it is unknown.
    for (const std::string &text : type.offList) {
        void *value = type.createWithText(env, text.c_str());
        EXPECT_EQ(type.number(value, env), -1) << text;
        type.free(value, env);
    }
    EXPECT_EQ(logged(), Strings{});
}

TEST_P(VUKAdbEnumerationTest, SetsTheTextOfANumberAndRefusesNumbersOutsideTheList)
{
    const Enumeration &type = GetParam();
    // Starts from a text outside every list, so the first setNumber has to replace it for the
    // comparison to pass.
    void *value = type.createWithText(env, "stale");
    for (std::size_t number = 0; number < type.texts.size(); ++number) {
        EXPECT_EQ(type.setNumber(value, env, static_cast<int>(number)), VUKSoapStatus::Success);
        EXPECT_STREQ(type.text(value, env), type.texts[number].c_str());
    }
    // These are the nearest numbers on either side of the valid range: for batchOP, with two
    // texts, 2 and -1.
    for (const int number : {static_cast<int>(type.texts.size()), -1}) {
        EXPECT_EQ(type.setNumber(value, env, number), VUKSoapStatus::Failure);
        EXPECT_EQ(type.text(value, env), nullptr); // the old text went first
        EXPECT_EQ(type.number(value, env), -1);
    }
    const std::string refusal = "Error setting " + type.name + ": undefined enum value";
    // One entry for each refused number. Reading the text or number of the emptied value must add
    // none, or this comparison fails.
    EXPECT_EQ(logged(), (Strings{refusal, refusal}));
    type.free(value, env);
}

// The generator replaces the numeric suffix by the type name. GoogleTest requires such names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keying, VUKAdbEnumerationTest, testing::ValuesIn(kEnumerations), [](const auto &info) { return info.param.name; });

class VUKAdbSimpleValueTest : public VUKAdbTest { };

TEST_F(VUKAdbSimpleValueTest, AGuidHoldsAnyTextAndRefusesNone)
{
    // No object results from a null text, so there is nothing to free here. This call accounts for
    // the first of the two log entries compared below.
    EXPECT_EQ(adb_guid_create_with_values(env, nullptr), nullptr);
    adb_guid_t *guid = adb_guid_create_with_values(env, "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    ASSERT_TRUE(guid);
    // Unlike a refused setNumber on an enumeration, a refused null leaves the earlier text in
    // place, which the next line confirms through the numbered getter.
    EXPECT_EQ(adb_guid_set_guid(guid, env, nullptr), kFailure);
    EXPECT_STREQ(adb_guid_get_property1(guid, env), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_EQ(logged(),
        (Strings{"guid is being set to NULL, but it is not a nullable element",
            "guid is being set to NULL, but it is not a nullable element"}));

    // The markup characters come back unchanged, so neither the guid format nor XML escaping plays
    // a part in this string form.
    EXPECT_EQ(adb_guid_deserialize_from_string(guid, env, "not a guid <&>", nullptr), kSuccess);
    EXPECT_STREQ(adb_guid_get_guid(guid, env), "not a guid <&>");
    EXPECT_EQ(adb_guid_deserialize_from_string(guid, env, nullptr, nullptr), kSuccess); // refused, yet success
    // The returned characters belong to the caller and are released with std::free, hence the
    // custom deleter.
    const std::unique_ptr<char, decltype(&std::free)> copy(adb_guid_serialize_to_string(guid, env), &std::free);
    EXPECT_STREQ(copy.get(), "not a guid <&>");

    // After the reset the guid counts as nil, so the string form is null and the last call has no
    // text to hand back.
    EXPECT_EQ(adb_guid_reset_guid(guid, env), kSuccess);
    EXPECT_TRUE(adb_guid_is_guid_nil(guid, env));
    EXPECT_EQ(adb_guid_serialize_to_string(guid, env), nullptr);
    // This call ends the use of guid, and no separate adb_guid_free follows it.
    EXPECT_EQ(adb_guid_free_popping_value(guid, env), nullptr);
}

} // namespace
