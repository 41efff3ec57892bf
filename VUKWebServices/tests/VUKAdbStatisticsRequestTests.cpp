// Every request the client sends to the statistics service, built as the
// client builds it, written by its type, checked by an independent script
// (names, the statistics namespace, order, texts), read back and written
// again unchanged; and the ways building or writing one can fail.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbTest.h"
#include "VUKSoapElement.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

constexpr const char *kUser = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// Makes a new object on every call, because a request takes over the guid it is given and frees it
// with itself; two requests must not share one.
adb_guid_t *user(VUKSoapEnvironment *env)
{
    return adb_guid_create_with_values(env, kUser);
}

// The object is returned even if the number is refused: 2 gives the role written as "Reviewer",
// while 3 logs an error and leaves a role without value.
adb_batchRole_t *role(VUKSoapEnvironment *env, int number)
{
    adb_batchRole_t *role = adb_batchRole_create(env);
    adb_batchRole_set_batchRole_enum(role, env, number);
    return role;
}

// The review answers as the client collects them: an empty array, each
// answer added.
adb_ArrayOfReviewResponse_t *answers(VUKSoapEnvironment *env)
{
    adb_ArrayOfReviewResponse_t *array = adb_ArrayOfReviewResponse_create(env);
    // The number is negative as the client may hold it: an option 40000 read into 16 bits becomes
    // 40000 - 65536 = -25536. The comment holds characters that need escaping and a line break,
    // which must all survive writing and reading.
    adb_ArrayOfReviewResponse_add_reviewResponse(
        array, env, adb_reviewResponse_create_with_values(env, -25536, "Blurry & <dark>\r\nand torn"));
    // A null comment leaves its element out, so this answer is expected with its number alone.
    adb_ArrayOfReviewResponse_add_reviewResponse(array, env, adb_reviewResponse_create_with_values(env, 3, nullptr));
    return array;
}

struct RequestCase {
    const char *operation;
    // A function and not a finished request, since the objects need the environment of the running
    // test, which does not exist when the table is set up.
    std::function<VUKAdbWrittenRequest(VUKSoapEnvironment *)> write;
    // The content the checker expects, "S:" standing for the statistics namespace.
    std::string content;
};

// For operations without parameters: the name is used both as text and to form the create
// function, and the expected content is an empty list.
#define VUK_EMPTY_REQUEST(Op)                                                                                          \
    {                                                                                                                  \
#Op, VUK_REQUEST(Op, adb_##Op##_create_with_values(env)), "[]"                                                 \
    }

// One pair of element name and text in the checker's notation. It must stay above the table, whose
// rows copy it while they are initialized in order of definition.
const std::string kUserContent = std::string(R"(["S:userID", ")") + kUser + "\"]";

// Expected contents are nested pairs of name and content in the order of writing, with null for an
// element that is present but has no content, as for the empty product code. The batch number
// 8589934592 is 2 to the power of 33, so it would not survive a cut to 32 bits. In the raw strings
// the backslashes reach the checker as they stand and are its escapes for the line break.
const RequestCase kRequests[] = {
    VUK_EMPTY_REQUEST(GetStagingUpdateUrl),
    {"DoesUserQualifyAsArbitrator",
        VUK_REQUEST(DoesUserQualifyAsArbitrator, adb_DoesUserQualifyAsArbitrator_create_with_values(env, user(env))),
        "[" + kUserContent + "]"},
    VUK_EMPTY_REQUEST(GetLiveUpdateUrl),
    VUK_EMPTY_REQUEST(GetStagingWsUrl),
    VUK_EMPTY_REQUEST(GetVersion),
    {"GetLocalizedStrings",
        VUK_REQUEST(GetLocalizedStrings, adb_GetLocalizedStrings_create_with_values(env, "de", "", "news & <tips>")),
        R"([["S:languageCode", "de"], ["S:productCode", null], ["S:featureCode", "news & <tips>"]])"},
    {"GetUserInfoRecent",
        VUK_REQUEST(GetUserInfoRecent, adb_GetUserInfoRecent_create_with_values(env, true, user(env))),
        R"([["S:arbiter", "true"], )" + kUserContent + "]"},
    VUK_EMPTY_REQUEST(GetRequiredVersion),
    VUK_EMPTY_REQUEST(GetActivityBadgeThreshold),
    VUK_EMPTY_REQUEST(GetLiveWsUrl),
    VUK_EMPTY_REQUEST(GetQuorvikLinkURLs),
    {"SubmitReview",
        VUK_REQUEST(SubmitReview, adb_SubmitReview_create_with_values(env, user(env), 8'589'934'592, answers(env))),
        "[" + kUserContent
            + R"(, ["S:batchID", "8589934592"], ["S:reviewResponses", [)"
              R"(["S:reviewResponse", [["S:reviewOptionID", "-25536"], ["S:comment", "Blurry & <dark>\r\nand torn"]]], )"
              R"(["S:reviewResponse", [["S:reviewOptionID", "3"]]]]]])"},
    {"GetReviewOptions", VUK_REQUEST(GetReviewOptions, adb_GetReviewOptions_create_with_values(env, "P-7")),
        R"([["S:projectID", "P-7"]])"},
    VUK_EMPTY_REQUEST(GetStatsFolder),
    {"SetUserRole", VUK_REQUEST(SetUserRole, adb_SetUserRole_create_with_values(env, user(env), role(env, 2))),
        "[" + kUserContent + R"(, ["S:role", "Reviewer"]])"},
    VUK_EMPTY_REQUEST(GetVendorUpdateUrl),
    {"GetUserInfo", VUK_REQUEST(GetUserInfo, adb_GetUserInfo_create_with_values(env, false, user(env))),
        R"([["S:arbiter", "false"], )" + kUserContent + "]"},
    VUK_EMPTY_REQUEST(GetVendorNewsUrl),
    {"SubmitUserVote", VUK_REQUEST(SubmitUserVote, adb_SubmitUserVote_create_with_values(env, user(env), 11, -3)),
        "[" + kUserContent + R"(, ["S:optionID", "11"], ["S:voteCount", "-3"]])"},
    {"GetUserVoteInfo", VUK_REQUEST(GetUserVoteInfo, adb_GetUserVoteInfo_create_with_values(env, user(env))),
        "[" + kUserContent + "]"},
};

class VUKAdbStatisticsRequestTest : public VUKAdbTest {
protected:
    // Leaves the request alive; the caller still has to free it.
    std::string written(adb_SubmitReview_t *request)
    {
        return takeText(adb_SubmitReview_serialize(request, env, nullptr, nullptr, true, nullptr, nullptr));
    }
};

TEST_F(VUKAdbStatisticsRequestTest, EverySentRequestIsWrittenAsTheServiceExpectsAndReadsBack)
{
    // Guards the table itself: a row lost in an edit would otherwise go unnoticed, as the loop
    // would simply run once less.
    EXPECT_EQ(std::size(kRequests), 20u);
    std::vector<ExpectedRequest> expected;
    for (const RequestCase &test : kRequests) {
        SCOPED_TRACE(test.operation);
        const VUKAdbWrittenRequest written = test.write(env);
        // The second text comes from the object read back from the first, so a value lost in
        // either direction shows as a difference.
        EXPECT_EQ(written.again, written.first);
        // The role's text is the content of the statistics element "role":
        // no request names the keying namespace.
        EXPECT_EQ(written.first.find("http://localhost/OstrelWebService"), std::string::npos) << written.first;
        expected.push_back({written.first, "S:" + std::string(test.operation), test.content});
    }
    // All the texts go to the checker in one call after the loop, and an empty answer means that
    // it found no fault.
    EXPECT_EQ(requestFaults(expected), "");
    EXPECT_EQ(logged(), Strings{});
}

TEST_F(VUKAdbStatisticsRequestTest, ReviewAnswersAreWrittenEmptyOrLeftOut)
{
    adb_ArrayOfReviewResponse_t *none = adb_ArrayOfReviewResponse_create(env);
    // Adding null succeeds but stores nothing, so the array exists with no items. That is the
    // difference under test: an empty array is written as an empty element, a null one is left
    // out.
    EXPECT_EQ(adb_ArrayOfReviewResponse_add_reviewResponse(none, env, nullptr), kSuccess);
    EXPECT_EQ(adb_ArrayOfReviewResponse_sizeof_reviewResponse(none, env), 0);
    adb_SubmitReview_t *withEmptyArray = adb_SubmitReview_create_with_values(env, user(env), 1, none);
    adb_SubmitReview_t *withoutArray = adb_SubmitReview_create_with_values(env, user(env), 1, nullptr);
    // The outer bracket stays open so that each expectation can add its own ending.
    const std::string head = "[" + kUserContent + R"(, ["S:batchID", "1"])";
    EXPECT_EQ(requestFaults({{written(withEmptyArray), "S:SubmitReview", head + R"(, ["S:reviewResponses", null]])"},
                  {written(withoutArray), "S:SubmitReview", head + "]"}}),
        "");
    // Frees the empty array too, which the request took over.
    adb_SubmitReview_free(withEmptyArray, env);
    adb_SubmitReview_free(withoutArray, env);
    EXPECT_EQ(logged(), Strings{});
}

TEST_F(VUKAdbStatisticsRequestTest, ARoleWithoutValueIsWrittenAsAnEmptyRole)
{
    // The role object exists, so the request accepts it, although its value was refused. The one
    // message logged comes from setting that value, and writing adds none.
    adb_SetUserRole_t *request = adb_SetUserRole_create_with_values(env, user(env), role(env, 3));
    ASSERT_TRUE(request);
    EXPECT_EQ(requestFaults(takeText(adb_SetUserRole_serialize(request, env, nullptr, nullptr, true, nullptr, nullptr)),
                  "S:SetUserRole", "[" + kUserContent + R"(, ["S:role", null]])"),
        "");
    adb_SetUserRole_free(request, env);
    EXPECT_EQ(logged(), Strings{"Error setting batchRole: undefined enum value"});
}

TEST_F(VUKAdbStatisticsRequestTest, ARequestMissingAValueIsNotWritten)
{
    adb_GetUserInfo_t *request = adb_GetUserInfo_create_with_values(env, true, user(env));
    // A bool cannot be null, so reset is the way to mark it as not set. Writing then gives no text
    // at all instead of a request with a guessed flag.
    adb_GetUserInfo_reset_arbiter(request, env);
    EXPECT_FALSE(adb_GetUserInfo_serialize(request, env, nullptr, nullptr, true, nullptr, nullptr));
    adb_GetUserInfo_free(request, env);
    EXPECT_EQ(logged(), Strings{"Nil value found in non-nillable property arbiter"});
    EXPECT_EQ(loggedFiles(), Strings{"adb_GetUserInfo.cpp"});
}

// create_with_values sets the fields in order and stops at the first that
// refuses its value: what it took over before is freed with the new object,
// what comes after stays the caller's.
TEST_F(VUKAdbStatisticsRequestTest, BuildingStopsAtAMissingObjectAndKeepsOwnershipClear)
{
    adb_ArrayOfReviewResponse_t *array = answers(env);
    // The user is set first and refused, so the array is never reached and must be freed here.
    EXPECT_FALSE(adb_SubmitReview_create_with_values(env, nullptr, 42, array));
    // The array is still the caller's, with its answers.
    EXPECT_EQ(adb_ArrayOfReviewResponse_sizeof_reviewResponse(array, env), 2);
    adb_ArrayOfReviewResponse_free(array, env);

    // The guid taken over is freed with the request that could not be made.
    EXPECT_FALSE(adb_SetUserRole_create_with_values(env, user(env), nullptr));
    EXPECT_FALSE(adb_SubmitUserVote_create_with_values(env, nullptr, 1, 1));
    // Here the second value is refused, after the name was accepted.
    EXPECT_FALSE(adb_linkURLInfo_create_with_values(env, "Help", nullptr, "en", "fr", "de", "it", "es", "sv"));
    EXPECT_EQ(logged(),
        (Strings{"userID is being set to NULL, but it is not a nullable element",
            "role is being set to NULL, but it is not a nullable element",
            "userID is being set to NULL, but it is not a nullable element",
            "lastUpdate is being set to NULL, but it is not a nullable element"}));
    // Refused values are only logged; the environment's error number stays 0.
    EXPECT_EQ(env->errorNumber(), 0);
}

} // namespace
