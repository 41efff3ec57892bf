// The message rule's object functions, by kind of field: create and
// create_with_values, the setters and their refusals, free and
// free_popping_value, the null-object check every function makes, and
// allocation failures.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbArrayList.h"
#include "VUKAdbTest.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Checks what message objects own, refuse and report, with a few types standing as examples for
// each kind of field. A table of calls with a null object runs as one parameterized test; the
// other tests create an object, work its setters and compare getters, nil flags, the state of env
// and the logged lines. An object passed to a setter that succeeds belongs to the message from
// then on, so the tests free only the outer object, what was refused and what was popped. Popped
// texts are released with std::free, which is what this deleter is for.
struct FreeText {
    void operator()(char *text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

// Gives the caller ownership through a raw pointer, the form the setters take. The result of
// fromFields is dereferenced unchecked, which holds only because these fixed fields form a valid
// date.
VUKSoapDateTime *newDate()
{
    return std::make_unique<VUKSoapDateTime>(*VUKSoapDateTime::fromFields(2024, 5, 17, 8, 30, 0, 0, true)).release();
}

// The caller owns the result until a setter or create_with_values takes it over.
VUKSoapBase64Binary *newBinary(std::string bytes)
{
    return std::make_unique<VUKSoapBase64Binary>(VUKSoapBase64Binary::fromPlain(std::move(bytes))).release();
}

// The result must go to a setter that takes it over, or be freed with adb_KeyerType_free.
adb_KeyerType_t *keyer(VUKSoapEnvironment *env, const char *text)
{
    return adb_KeyerType_create_with_values(env, text);
}

// Adds nothing to the base; it gives these tests a suite name apart from the parameterized one.
class VUKAdbFieldTest : public VUKAdbTest { };

// The call is wrapped in a function returning bool, so that functions with results as different as
// a number, a pointer and a status fit one table.
struct NullObjectCase {
    // Also becomes the test's name, so it must stay unique after its spaces are replaced.
    const char *function;
    // Calls the function with a null object; true when it gives the
    // documented result for that case.
    std::function<bool(VUKSoapEnvironment *)> givesFailureResult;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failure would print the raw bytes of the case.
void PrintTo(const NullObjectCase &test, std::ostream *out)
{
    *out << test.function;
}

// WithParamInterface adds the parameter to a fixture that already exists; TestWithParam would
// bring in a second testing::Test base.
class VUKAdbNullObjectTest : public VUKAdbTest, public testing::WithParamInterface<NullObjectCase> { };

TEST_P(VUKAdbNullObjectTest, SetsInvalidNullParameterAndGivesTheFailureResult)
{
    EXPECT_TRUE(GetParam().givesFailureResult(env));
    // A null object is reported through env alone, as error number 2, and nothing is logged. A
    // refused null value does the opposite: it is logged and leaves the error number at 0.
    EXPECT_EQ(env->errorNumber(), 2);
    EXPECT_EQ(env->status(), VUKSoapStatus::Failure);
    EXPECT_EQ(logged(), Strings{});
}

// The failure result follows the return type: zero, false or null for getters, kFailure for calls
// that give a status, -1 for sizes and enumeration numbers. The nil questions answer true, as for
// a field that is unset. A result such as 0 can also be a real value, so a caller has to look at
// env to tell them apart. The serialize and deserialize calls pass null for their other pointers
// too, so the object has to be checked before any of those is used.
const NullObjectCase kNullObjectCases[] = {
    {"get_long", [](auto env) { return adb_BatchRecord_get_batchID(nullptr, env) == 0; }},
    {"get_double", [](auto env) { return adb_ProjectRecord_get_percentComplete(nullptr, env) == 0.0; }},
    {"get_boolean", [](auto env) { return !adb_TCAcceptedResponse_get_TCAcceptedResult(nullptr, env); }},
    {"get_string", [](auto env) { return !adb_BatchRecord_get_batchName(nullptr, env); }},
    {"get_object", [](auto env) { return !adb_BatchRecord_get_keyer(nullptr, env); }},
    {"get_property", [](auto env) { return !adb_BatchRecord_get_property3(nullptr, env); }},
    {"set_long", [](auto env) { return (adb_BatchRecord_set_batchID(nullptr, env, 1) == kFailure); }},
    {"set_string", [](auto env) { return (adb_BatchRecord_set_batchName(nullptr, env, "x") == kFailure); }},
    {"reset", [](auto env) { return (adb_BatchRecord_reset_batchName(nullptr, env) == kFailure); }},
    {"set_nil", [](auto env) { return (adb_BatchRecord_set_documentCount_nil(nullptr, env) == kFailure); }},
    {"is_nil", [](auto env) { return adb_BatchRecord_is_batchName_nil(nullptr, env); }},
    {"free", [](auto env) { return (adb_GetBatch_free(nullptr, env) == kFailure); }},
    {"free_popping_value number", [](auto env) { return adb_UploadBatchData_free_popping_value(nullptr, env) == 0; }},
    {"free_popping_value text", [](auto env) { return !adb_GetBatch_free_popping_value(nullptr, env); }},
    {"serialize",
        [](auto env) { return !adb_GetBatch_serialize(nullptr, env, nullptr, nullptr, true, nullptr, nullptr); }},
    {"deserialize",
        [](auto env) { return (adb_GetBatchResponse_deserialize(nullptr, env, nullptr, nullptr, false) == kFailure); }},
    {"sizeof", [](auto env) { return adb_ArrayOfString_sizeof_string(nullptr, env) == -1; }},
    {"get_at", [](auto env) { return !adb_ArrayOfProjectRecord_get_ProjectRecord_at(nullptr, env, 0); }},
    {"set_at", [](auto env) { return (adb_ArrayOfString_set_string_at(nullptr, env, 0, "x") == kFailure); }},
    {"add", [](auto env) { return (adb_ArrayOfString_add_string(nullptr, env, "x") == kFailure); }},
    {"remove_at", [](auto env) { return (adb_ArrayOfString_remove_string_at(nullptr, env, 0) == kFailure); }},
    {"is_nil_at", [](auto env) { return adb_ArrayOfString_is_string_nil_at(nullptr, env, 0); }},
    {"get_enum", [](auto env) { return adb_KeyerType_get_KeyerType_enum(nullptr, env) == -1; }},
    {"set_enum", [](auto env) { return (adb_batchOP_set_batchOP_enum(nullptr, env, 0) == kFailure); }},
    {"simple serialize",
        [](auto env) { return !adb_guid_serialize(nullptr, env, nullptr, nullptr, false, nullptr, nullptr); }},
    {"simple deserialize",
        [](auto env) { return (adb_guid_deserialize(nullptr, env, nullptr, nullptr, false) == kFailure); }},
    {"serialize_to_string", [](auto env) { return !adb_batchRole_serialize_to_string(nullptr, env); }},
    {"deserialize_from_string",
        [](auto env) { return (adb_batchRole_deserialize_from_string(nullptr, env, "Keyer", nullptr) == kFailure); }},
};

INSTANTIATE_TEST_SUITE_P(Functions, VUKAdbNullObjectTest, testing::ValuesIn(kNullObjectCases), [](const auto &info) {
    std::string name = info.param.function;
    // GoogleTest does not accept spaces in a parameter name: "free_popping_value text" becomes
    // "free_popping_value_text".
    for (char &c : name) {
        if (c == ' ')
            c = '_';
    }
    return name;
});

TEST_F(VUKAdbFieldTest, AnObjectSetsTheStatusToSuccessAndANullEnvironmentIsHarmless)
{
    // Puts env into the failed state first; otherwise the Success expected below could simply be
    // left over from the start.
    adb_GetBatch_free(nullptr, env);
    ASSERT_EQ(env->status(), VUKSoapStatus::Failure);
    adb_BatchRecord_t *record = adb_BatchRecord_create(env);
    EXPECT_TRUE(adb_BatchRecord_is_batchName_nil(record, env));
    EXPECT_EQ(env->status(), VUKSoapStatus::Success);

    EXPECT_FALSE(adb_BatchRecord_create(nullptr));
    EXPECT_EQ(adb_BatchRecord_set_batchID(record, nullptr, 5), kFailure);
    // Without an environment nothing is freed, so the record stays usable and is released by the
    // last call of the test.
    EXPECT_EQ(adb_BatchRecord_free(record, nullptr), kFailure);
    // Still nil, so the refused set_batchID above has not stored its 5.
    EXPECT_TRUE(adb_BatchRecord_is_batchID_nil(record, env));
    EXPECT_FALSE(adb_BatchRecord_is_particle());
    EXPECT_EQ(adb_BatchRecord_free(record, env), kSuccess);
}

TEST_F(VUKAdbFieldTest, NumbersAreSetAndResetByTheirFlagAndKeepTheirValue)
{
    adb_BatchRecord_t *record = adb_BatchRecord_create(env);
    EXPECT_TRUE(adb_BatchRecord_is_batchID_nil(record, env));
    // An unset number reads as 0, so only the nil flag tells it from a number that was set to 0.
    EXPECT_EQ(adb_BatchRecord_get_batchID(record, env), 0);

    // Larger than 32 bits can hold (at most 4,294,967,295 unsigned), so a value cut short on its
    // way through would show.
    EXPECT_EQ(adb_BatchRecord_set_batchID(record, env, 5'000'000'000), kSuccess);
    EXPECT_FALSE(adb_BatchRecord_is_batchID_nil(record, env));
    EXPECT_EQ(adb_BatchRecord_get_batchID(record, env), 5'000'000'000);
    // The getter by position; batchID is the record's first field.
    EXPECT_EQ(adb_BatchRecord_get_property1(record, env), 5'000'000'000);
    // Reset clears the flag but not the number: the getter still gives 5,000,000,000 afterwards,
    // so callers must ask for nil before they trust a value.
    EXPECT_EQ(adb_BatchRecord_reset_batchID(record, env), kSuccess);
    EXPECT_TRUE(adb_BatchRecord_is_batchID_nil(record, env));
    EXPECT_EQ(adb_BatchRecord_get_batchID(record, env), 5'000'000'000);

    EXPECT_EQ(adb_BatchRecord_set_documentCount(record, env, -7), kSuccess);
    // Setting a number to nil acts like reset: -7 can still be read behind the cleared flag.
    EXPECT_EQ(adb_BatchRecord_set_documentCount_nil(record, env), kSuccess);
    EXPECT_TRUE(adb_BatchRecord_is_documentCount_nil(record, env));
    EXPECT_EQ(adb_BatchRecord_get_documentCount(record, env), -7);
    adb_BatchRecord_free(record, env);
}

TEST_F(VUKAdbFieldTest, TextsAreCopiedAndNullLeavesThemUnset)
{
    adb_BatchRecord_t *record = adb_BatchRecord_create(env);
    std::string name = "Set 1";
    EXPECT_EQ(adb_BatchRecord_set_batchName(record, env, name.c_str()), kSuccess);
    // Changes the caller's buffer to show that the record kept its own copy.
    name[0] = 'X';
    const char *held = adb_BatchRecord_get_batchName(record, env);
    EXPECT_STREQ(held, "Set 1");
    // The pointer comes from the record itself, so freeing the old text before copying would read
    // freed memory. The next line expects the same address, so the text is left in place.
    EXPECT_EQ(adb_BatchRecord_set_batchName(record, env, held), kSuccess); // the text already held
    EXPECT_EQ(adb_BatchRecord_get_batchName(record, env), held);
    // Character 4 of "Set 1" is the "1", inside the buffer about to be replaced, so the copy must
    // be made before the old text is freed. `held` must not be used after this call.
    EXPECT_EQ(adb_BatchRecord_set_batchName(record, env, held + 4), kSuccess); // a part of it
    EXPECT_STREQ(adb_BatchRecord_get_batchName(record, env), "1");

    // An empty text is a value and not nil; only null unsets the field, and for texts that is
    // neither refused nor logged.
    EXPECT_EQ(adb_BatchRecord_set_batchName(record, env, ""), kSuccess);
    EXPECT_FALSE(adb_BatchRecord_is_batchName_nil(record, env));
    EXPECT_EQ(adb_BatchRecord_set_batchName(record, env, nullptr), kSuccess);
    EXPECT_TRUE(adb_BatchRecord_is_batchName_nil(record, env));
    EXPECT_EQ(adb_BatchRecord_get_batchName(record, env), nullptr);
    EXPECT_EQ(logged(), Strings{});
    adb_BatchRecord_free(record, env);
}

TEST_F(VUKAdbFieldTest, RequiredObjectsRefuseNullAndKeepWhatTheyHold)
{
    adb_BatchRecord_t *record = adb_BatchRecord_create(env);
    adb_KeyerType_t *first = keyer(env, "Keyer");
    EXPECT_EQ(adb_BatchRecord_set_keyer(record, env, first), kSuccess);
    EXPECT_EQ(adb_BatchRecord_set_keyer(record, env, first), kSuccess); // the object already held
    // A refusal leaves the old object in place and owned by the record, as the getter shows two
    // lines below.
    EXPECT_EQ(adb_BatchRecord_set_keyer(record, env, nullptr), kFailure);
    EXPECT_EQ(adb_BatchRecord_set_expirationDate(record, env, nullptr), kFailure);
    EXPECT_EQ(adb_BatchRecord_get_keyer(record, env), first);
    // A refusal is logged, not recorded as an error.
    EXPECT_EQ(env->errorNumber(), 0);
    // The status in env speaks of the null-object check, which passed; the refusal is seen only in
    // the setter's return value and the log.
    EXPECT_EQ(env->status(), VUKSoapStatus::Success);
    EXPECT_EQ(logged(),
        (Strings{"keyer is being set to NULL, but it is not a nullable element",
            "expirationDate is being set to NULL, but it is not a nullable element"}));
    // One entry for each refusal, both naming the file of the record type.
    EXPECT_EQ(loggedFiles(), (Strings{"adb_BatchRecord.cpp", "adb_BatchRecord.cpp"}));

    adb_KeyerType_t *second = keyer(env, "None");
    EXPECT_EQ(adb_BatchRecord_set_keyer(record, env, second), kSuccess); // the first one is released
    EXPECT_EQ(adb_BatchRecord_get_keyer(record, env), second);
    // Reset can empty a required field even though the setter refuses null for it.
    EXPECT_EQ(adb_BatchRecord_reset_keyer(record, env), kSuccess);
    EXPECT_EQ(adb_BatchRecord_get_keyer(record, env), nullptr);
    adb_BatchRecord_free(record, env);
}

TEST_F(VUKAdbFieldTest, OptionalObjectsAreTakenOverAndNullUnsetsThem)
{
    adb_UploadBatchData_t *upload = adb_UploadBatchData_create(env);
    VUKSoapBase64Binary *data = newBinary("bytes");
    EXPECT_EQ(adb_UploadBatchData_set_data(upload, env, data), kSuccess);
    // Setting the same binary again must not free it, as the pointer is compared on the next line.
    EXPECT_EQ(adb_UploadBatchData_set_data(upload, env, data), kSuccess);
    EXPECT_EQ(adb_UploadBatchData_get_property2(upload, env), data);
    // Replaces the first binary, so `data` must not be used from here on.
    EXPECT_EQ(adb_UploadBatchData_set_data(upload, env, newBinary("other")), kSuccess);
    EXPECT_EQ(adb_UploadBatchData_set_data(upload, env, nullptr), kSuccess);
    EXPECT_TRUE(adb_UploadBatchData_is_data_nil(upload, env));
    adb_UploadBatchData_free(upload, env);

    // The same rule for a result that is an array object. `projects` is never freed here, as the
    // response has taken it over.
    adb_GetAvailableProjectsResponse_t *response = adb_GetAvailableProjectsResponse_create(env);
    adb_ArrayOfProjectRecord_t *projects = adb_ArrayOfProjectRecord_create(env);
    EXPECT_EQ(adb_GetAvailableProjectsResponse_set_GetAvailableProjectsResult(response, env, projects), kSuccess);
    EXPECT_FALSE(adb_GetAvailableProjectsResponse_is_GetAvailableProjectsResult_nil(response, env));
    EXPECT_EQ(adb_GetAvailableProjectsResponse_set_GetAvailableProjectsResult(response, env, nullptr), kSuccess);
    EXPECT_TRUE(adb_GetAvailableProjectsResponse_is_GetAvailableProjectsResult_nil(response, env));
    adb_GetAvailableProjectsResponse_free(response, env);
    EXPECT_EQ(logged(), Strings{});
}

TEST_F(VUKAdbFieldTest, CreateWithValuesSetsFieldsInOrderAndStopsAtTheFirstRefusal)
{
    // `operation` belongs to the request once create_with_values succeeds, and goes with it when
    // the request is freed.
    adb_batchOP_t *operation = adb_batchOP_create_with_values(env, "Key");
    adb_GetBatch_t *request = adb_GetBatch_create_with_values(env, "P1", operation);
    ASSERT_TRUE(request);
    EXPECT_STREQ(adb_GetBatch_get_projectID(request, env), "P1");
    EXPECT_EQ(adb_GetBatch_get_batchOp(request, env), operation);
    adb_GetBatch_free(request, env);

    // keyer is taken over and freed with the half-made record; the date after
    // the refused status stays the caller's.
    const std::unique_ptr<VUKSoapDateTime> date(newDate());
    // The values go in field by field: 7, "Set" and keyer are stored, then the null status is
    // refused and no record comes back. Later nulls are not reached, which is why the log below
    // holds a single line. `date` keeps its owner here; had the record taken it, it would be
    // deleted twice.
    EXPECT_FALSE(adb_BatchRecord_create_with_values(
        env, 7, "Set", keyer(env, "Keyer"), nullptr, date.get(), nullptr, nullptr, 3, nullptr));
    EXPECT_EQ(logged(), Strings{"status is being set to NULL, but it is not a nullable element"});

    // Each missing text leaves out its own field only.
    adb_DownloadDictionary_t *dictionary = adb_DownloadDictionary_create_with_values(env, nullptr, "1.0");
    EXPECT_TRUE(adb_DownloadDictionary_is_DictionaryName_nil(dictionary, env));
    EXPECT_STREQ(adb_DownloadDictionary_get_version(dictionary, env), "1.0");
    adb_DownloadDictionary_free(dictionary, env);

    // A type without fields takes only the environment, and its creation has nothing to refuse.
    adb_GetMaxBatchesAllowed_t *empty = adb_GetMaxBatchesAllowed_create_with_values(env);
    EXPECT_TRUE(empty);
    adb_GetMaxBatchesAllowed_free(empty, env);
}

TEST_F(VUKAdbFieldTest, FreePoppingValueHandsTheFirstFieldToTheCaller)
{
    // Frees the message and returns its first field, batchID 42. The binary is the second field
    // and is not handed out.
    EXPECT_EQ(
        adb_UploadBatchData_free_popping_value(adb_UploadBatchData_create_with_values(env, 42, newBinary("b")), env),
        42);
    EXPECT_TRUE(
        adb_TCAcceptedResponse_free_popping_value(adb_TCAcceptedResponse_create_with_values(env, true, 3), env));
    // With no first field to hand over, the result is null.
    EXPECT_EQ(adb_GetMaxBatchesAllowed_free_popping_value(adb_GetMaxBatchesAllowed_create(env), env), nullptr);

    // The text outlives the request it came from and is now the caller's, so OwnedText releases
    // it. The operation is not the first field and stays with the request.
    const OwnedText project(adb_GetBatch_free_popping_value(
        adb_GetBatch_create_with_values(env, "P1", adb_batchOP_create_with_values(env, "Key")), env));
    EXPECT_STREQ(project.get(), "P1");
    const OwnedText role(adb_batchRole_free_popping_value(adb_batchRole_create_with_values(env, "Keyer"), env));
    EXPECT_STREQ(role.get(), "Keyer");

    adb_BatchRecord_t *record = adb_BatchRecord_create(env);
    adb_BatchRecord_set_batchID(record, env, 9);
    adb_BatchRecord_t *popped
        = adb_GetBatchResponse_free_popping_value(adb_GetBatchResponse_create_with_values(env, record, 0), env);
    // The same address, so the record is handed over and not copied; the caller frees it below.
    EXPECT_EQ(popped, record);
    EXPECT_EQ(adb_BatchRecord_get_batchID(popped, env), 9);
    adb_BatchRecord_free(popped, env);

    adb_ArrayOfString_t *strings = adb_ArrayOfString_create(env);
    adb_ArrayOfString_add_string(strings, env, "a");
    // An array hands over its whole list. The array itself is gone after the call, so only the
    // list is left to delete.
    const std::unique_ptr<VUKAdbArrayList> list(adb_ArrayOfString_free_popping_value(strings, env));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);
    EXPECT_EQ(*list->textAt(0), "a");
}

TEST_F(VUKAdbFieldTest, FailedAllocationsAreReportedAndLeaveTheFieldUnset)
{
    // Arms one failure, which the create call runs into at once. It reports through env with error
    // number 1 and logs nothing, unlike the setters further down.
    failNextAllocation();
    EXPECT_FALSE(adb_GetBatch_create(env));
    EXPECT_EQ(env->errorNumber(), 1);
    EXPECT_EQ(env->status(), VUKSoapStatus::Failure);
    EXPECT_EQ(logged(), Strings{});

    adb_BatchRecord_t *record = adb_BatchRecord_create(env);
    // Gives the field a text first, so that the nil check at the end shows the old one is dropped
    // when its replacement cannot be allocated.
    adb_BatchRecord_set_batchName(record, env, "old");
    adb_ArrayOfString_t *strings = adb_ArrayOfString_create(env);
    adb_KeyerType_t *type = adb_KeyerType_create(env);
    adb_guid_t *guid = adb_guid_create(env);
    // The objects are made beforehand and the calls only wrapped, because an armed failure would
    // otherwise hit a create call instead of the setter meant.
    const std::vector<std::function<VUKSoapStatus()>> failing = {
        [&] { return adb_BatchRecord_set_batchName(record, env, "new"); },
        [&] { return adb_ArrayOfString_add_string(strings, env, "a"); },
        [&] { return adb_KeyerType_set_KeyerType_enum(type, env, 1); },
        [&] { return adb_guid_set_guid(guid, env, "3F2504E0"); },
    };
    for (const auto &call : failing) {
        // Armed anew for each call, as it covers one allocation only.
        failNextAllocation();
        EXPECT_EQ(call(), kFailure);
    }
    // One line per call, in the order of the list above, compared letter by letter including its
    // spelling.
    EXPECT_EQ(logged(),
        (Strings{"Error allocating memeory for batchName", "Failed in allocatting memory for string",
            "Error allocating memory for KeyerType", "Error allocating memeory for guid"}));
    EXPECT_TRUE(adb_BatchRecord_is_batchName_nil(record, env));
    // The failed add has left no empty position behind.
    EXPECT_EQ(adb_ArrayOfString_sizeof_string(strings, env), 0);
    EXPECT_TRUE(adb_KeyerType_is_KeyerType_nil(type, env));
    EXPECT_TRUE(adb_guid_is_guid_nil(guid, env));

    adb_BatchRecord_free(record, env);
    adb_ArrayOfString_free(strings, env);
    adb_KeyerType_free(type, env);
    adb_guid_free(guid, env);
}

} // namespace
