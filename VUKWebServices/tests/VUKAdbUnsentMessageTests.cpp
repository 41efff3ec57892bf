// What the message types of the operations the client never sends show
// beyond the round trip every type passes: the one nillable date, the source
// enumeration of the terms acceptance, LogEvent's request and answer in two
// namespaces, the keying texts inside the statistics user lists, the role of
// the user statistics, and the request without parameters.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbTest.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// This address has no closing slash and the statistics one does. Both are compared letter for
// letter, in the names the readers accept and in the texts expected below.
const std::string kKeying = "http://localhost/OstrelWebService";
const std::string kStatistics = "http://localhost/OstrelStatsService/";
// The leading space lets this follow the namespace attribute directly. The declaration is what
// allows a case to write xsi:nil in its content.
const std::string kXsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
const std::string kGuid = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// The namespace is set as the default one, so children without a prefix inherit it. Only an xmlns
// of their own moves them to another.
std::string message(const std::string &name, const std::string &ns, const std::string &content)
{
    return "<" + name + " xmlns=\"" + ns + "\"" + kXsi + ">" + content + "</" + name + ">";
}

// The flag decides, not the value, since zero is a real code: a field read as 0 gives "0", one
// that was not read gives "unset".
std::string number(bool isNil, std::int64_t value)
{
    return isNil ? "unset" : std::to_string(value);
}

// Gives the date and the code with a space between, such as "2023-05-04T10:20:30.000Z -3". The
// milliseconds appear even when the message had none, and a date not held comes as a null pointer.
std::string acceptedDate(VUKSoapEnvironment *env, adb_GetTCAcceptedDateResponse_t *response)
{
    const VUKSoapDateTime *date = adb_GetTCAcceptedDateResponse_get_GetTCAcceptedDateResult(response, env);
    return (date ? date->toString() : "unset") + " "
        + number(adb_GetTCAcceptedDateResponse_is_errCode_nil(response, env),
            adb_GetTCAcceptedDateResponse_get_errCode(response, env));
}

std::string logEventAnswer(VUKSoapEnvironment *env, adb_LogEventResponse_t *response)
{
    return number(adb_LogEventResponse_is_errCode_nil(response, env), adb_LogEventResponse_get_errCode(response, env));
}

// Puts the list's size in brackets before its texts, so that a list which was read but holds
// nothing, "[0]", differs from one that was not read, "unset". The count element comes last and is
// shown as sent: "[0] 2" is a list without texts whose message claimed two.
std::string userList(VUKSoapEnvironment *env, adb_GetUserListResponse_t *response)
{
    adb_ArrayOfString_t *names = adb_GetUserListResponse_get_GetUserListResult(response, env);
    std::string values = names ? "[" + std::to_string(adb_ArrayOfString_sizeof_string(names, env)) + "]" : "unset";
    // The null test comes first in the condition, because a list that was not read has no size to
    // ask for.
    for (int i = 0; names && i < adb_ArrayOfString_sizeof_string(names, env); ++i)
        values += " " + VUKAdbTest::text(adb_ArrayOfString_get_string_at(names, env, i));
    return values + " "
        + number(adb_GetUserListResponse_is_count_nil(response, env), adb_GetUserListResponse_get_count(response, env));
}

// Shows the role's text beside its number, because a text outside the enumeration is kept while
// its number is -1: Arbiter gives "'Arbiter' -1". A missing result and a missing role both give
// "unset".
std::string userRole(VUKSoapEnvironment *env, adb_GetUserStatsResponse_t *response)
{
    adb_userStats_t *stats = adb_GetUserStatsResponse_get_GetUserStatsResult(response, env);
    adb_batchRole_t *role = stats ? adb_userStats_get_role(stats, env) : nullptr;
    return role ? VUKAdbTest::text(adb_batchRole_get_batchRole(role, env)) + " "
            + std::to_string(adb_batchRole_get_batchRole_enum(role, env))
                : "unset";
}

// A listed source with a description gives "'Friend' 7 'a fair'". If only the case of the letters
// differs, the text stays but the number is lost: "'friend' -1 unset".
std::string source(VUKSoapEnvironment *env, adb_SetTCAcceptedDate_t *request)
{
    adb_SourceType_t *value = adb_SetTCAcceptedDate_get_sourceID(request, env);
    // The parentheses keep the choice apart from the description, which is added in both branches,
    // so a failed read gives "unset unset".
    return (value ? VUKAdbTest::text(adb_SourceType_get_SourceType(value, env)) + " "
                       + std::to_string(adb_SourceType_get_SourceType_enum(value, env))
                  : "unset")
        + " " + VUKAdbTest::text(adb_SetTCAcceptedDate_get_sourceDescription(request, env));
}

// Taking a void pointer lets this describe an object of whatever type the read macro creates. Such
// a case then rests on the status and the log alone.
std::string nothing(VUKSoapEnvironment *, void *)
{
    return "";
}

// These fields stay the same in the role cases, and the one with an unlisted role is read
// successfully with them, so a refusal points to the role.
const std::string kStats = "<keyerStartDate>2019-06-01T00:00:00Z</keyerStartDate>"
                           "<arbitratorStartDate>2020-01-15T00:00:00Z</arbitratorStartDate>"
                           "<recordsKeyedRecent>1</recordsKeyedRecent><accuracyRecent>2</accuracyRecent>"
                           "<recordsKeyedTotal>3</recordsKeyedTotal><accuracyTotal>4</accuracyTotal>"
                           "<recordsArbitratedRecent>5</recordsArbitratedRecent>"
                           "<recordsArbitratedTotal>6</recordsArbitratedTotal>";

// The role is passed as raw XML rather than as a text, so a case can leave it empty or give it
// attributes.
std::string userStats(const std::string &role)
{
    return message(
        "GetUserStatsResponse", kStatistics, "<GetUserStatsResult>" + role + kStats + "</GetUserStatsResult>");
}

// Each text states its own namespace, which overrides the one inherited from the message. In the
// keying namespace both are read, "[2] 'tester' 'reviewer'"; in the statistics one neither is, and
// the list is "[0]".
std::string strings(const std::string &ns)
{
    return "<string xmlns=\"" + ns + "\">tester</string><string xmlns=\"" + ns + "\">reviewer</string>";
}

// The table is built at start-up from the strings above, so it must stay below them. A failure's
// messages run from the innermost element outwards: a nil role is reported first by batchRole and
// last by GetUserStatsResult. Order counts when reading: with count ahead of the list, the list is
// passed over without a message and the account is "unset 2". Leaving out the date succeeds,
// leaving out errCode does not. A nil of "1" without the xsi prefix gives an empty source, while
// "TRUE" is refused.
const VUKAdbReadCase kReadCases[] = {
    // The nillable date: optional when read, and no date without text.
    {"DateAndCode",
        message("GetTCAcceptedDateResponse", kKeying,
            "<GetTCAcceptedDateResult>2023-05-04T10:20:30Z</GetTCAcceptedDateResult><errCode>-3</errCode>"),
        VUK_READ(GetTCAcceptedDateResponse, acceptedDate), true, "2023-05-04T10:20:30.000Z -3"},
    {"CodeWithoutDate", message("GetTCAcceptedDateResponse", kKeying, "<errCode>0</errCode>"),
        VUK_READ(GetTCAcceptedDateResponse, acceptedDate), true, "unset 0"},
    {"NilDate",
        message("GetTCAcceptedDateResponse", kKeying, "<GetTCAcceptedDateResult xsi:nil=\"1\"/><errCode>0</errCode>"),
        VUK_READ(GetTCAcceptedDateResponse, acceptedDate), true, "unset 0"},
    {"EmptyDateWithoutNil",
        message("GetTCAcceptedDateResponse", kKeying, "<GetTCAcceptedDateResult/><errCode>1</errCode>"),
        VUK_READ(GetTCAcceptedDateResponse, acceptedDate), true, "unset 1"},
    {"DateThatIsNoDate",
        message("GetTCAcceptedDateResponse", kKeying,
            "<GetTCAcceptedDateResult>yesterday</GetTCAcceptedDateResult><errCode>0</errCode>"),
        VUK_READ(GetTCAcceptedDateResponse, acceptedDate), false, "unset unset",
        {"failed in building element GetTCAcceptedDateResult ",
            "failed in setting the value for GetTCAcceptedDateResult "}},
    {"DateWithoutCode", message("GetTCAcceptedDateResponse", kKeying, ""),
        VUK_READ(GetTCAcceptedDateResponse, acceptedDate), false, "unset unset",
        {"non nillable or minOuccrs != 0 element errCode missing"}},
    // LogEvent's answer lies in the keying namespace, whichever service gives it.
    {"LogEventAnswer", message("LogEventResponse", kKeying, "<errCode>-3</errCode>"),
        VUK_READ(LogEventResponse, logEventAnswer), true, "-3"},
    {"LogEventAnswerInTheStatisticsNamespace", message("LogEventResponse", kStatistics, "<errCode>0</errCode>"),
        VUK_READ(LogEventResponse, logEventAnswer), false, "unset",
        {"Failed in building adb object for LogEventResponse : Expected "
         "LogEventResponse|http://localhost/OstrelWebService but returned "
         "LogEventResponse|http://localhost/OstrelStatsService/"}},
    // The user lists: keying texts inside a statistics result.
    {"UserListOfKeyingTexts",
        message("GetUserListResponse", kStatistics,
            "<GetUserListResult>" + strings(kKeying) + "</GetUserListResult><count>2</count>"),
        VUK_READ(GetUserListResponse, userList), true, "[2] 'tester' 'reviewer' 2"},
    {"UserListOfStatisticsTextsHoldsNone",
        message("GetUserListResponse", kStatistics,
            "<GetUserListResult>" + strings(kStatistics) + "</GetUserListResult><count>2</count>"),
        VUK_READ(GetUserListResponse, userList), true, "[0] 2"},
    {"UserListCountBeforeTheResult",
        message("GetUserListResponse", kStatistics,
            "<count>2</count><GetUserListResult>" + strings(kKeying) + "</GetUserListResult>"),
        VUK_READ(GetUserListResponse, userList), true, "unset 2"},
    {"UserListWithoutCount",
        message("GetUserListResponse", kStatistics, "<GetUserListResult>" + strings(kKeying) + "</GetUserListResult>"),
        VUK_READ(GetUserListResponse, userList), false, "[2] 'tester' 'reviewer' unset",
        {"non nillable or minOuccrs != 0 element count missing"}},
    // The role of the user statistics is kept as written.
    {"RoleOffTheList", userStats("<role>Arbiter</role>"), VUK_READ(GetUserStatsResponse, userRole), true,
        "'Arbiter' -1"},
    {"EmptyRole", userStats("<role/>"), VUK_READ(GetUserStatsResponse, userRole), true, "'' -1"},
    {"RoleMarkedNil", userStats("<role nil=\"TRUE\"/>"), VUK_READ(GetUserStatsResponse, userRole), false, "unset",
        {"NULL value is set to a non nillable element batchRole", "failed in building adb object for element role",
            "failed in setting the value for role ", "failed in building adb object for element GetUserStatsResult",
            "failed in setting the value for GetUserStatsResult "}},
    // The source of the terms acceptance is kept as written.
    {"SourceInAnotherCase", message("SetTCAcceptedDate", kKeying, "<sourceID>friend</sourceID>"),
        VUK_READ(SetTCAcceptedDate, source), true, "'friend' -1 unset"},
    // The engine keeps no comments: the text after one is the first child.
    {"SourceAfterAComment",
        message("SetTCAcceptedDate", kKeying,
            "<sourceID><!--x-->Friend</sourceID><sourceDescription>a fair</sourceDescription>"),
        VUK_READ(SetTCAcceptedDate, source), true, "'Friend' 7 'a fair'"},
    {"SourceHoldingAnElement", message("SetTCAcceptedDate", kKeying, "<sourceID><b>Friend</b></sourceID>"),
        VUK_READ(SetTCAcceptedDate, source), true, "'' -1 unset"},
    {"SourceNilOneWithoutText", message("SetTCAcceptedDate", kKeying, "<sourceID nil=\"1\"/>"),
        VUK_READ(SetTCAcceptedDate, source), true, "'' -1 unset"},
    {"SourceNilTrue", message("SetTCAcceptedDate", kKeying, "<sourceID nil=\"TRUE\">Friend</sourceID>"),
        VUK_READ(SetTCAcceptedDate, source), false, "unset unset",
        {"NULL value is set to a non nillable element SourceType", "failed in building adb object for element sourceID",
            "failed in setting the value for sourceID "}},
    {"SourceMissing", message("SetTCAcceptedDate", kKeying, "<sourceDescription>a fair</sourceDescription>"),
        VUK_READ(SetTCAcceptedDate, source), false, "unset unset",
        {"non nillable or minOuccrs != 0 element sourceID missing"}},
    // A request without parameters reads whatever it is given.
    {"RequestWithoutParametersReadsAnything", "<Other xmlns=\"urn:other\"><a/></Other>",
        VUK_READ(GetCompletedProjects, nothing), true, ""},
};

using VUKAdbUnsentMessageTest = VUKAdbTest;

// One environment and one log serve the whole table. A document that cannot be parsed ends only
// its own case, so the later ones still run.
TEST_F(VUKAdbUnsentMessageTest, ReadsWhatTheServicesSendAndLogsWhatItRefuses)
{
    expectReads(kReadCases);
}

// Reading accepts a message without the date element, but writing does not leave it out: a null
// date becomes an element marked nil, which reads back as no date.
TEST_F(VUKAdbUnsentMessageTest, AnAcceptanceDateNotHeldIsWrittenAsAnExplicitNil)
{
    adb_GetTCAcceptedDateResponse_t *response = adb_GetTCAcceptedDateResponse_create_with_values(env, nullptr, 0);
    ASSERT_TRUE(response);
    // The written node is separate from the response: takeText frees the node, and the response is
    // freed on its own.
    const std::string written
        = takeText(adb_GetTCAcceptedDateResponse_serialize(response, env, nullptr, nullptr, true, nullptr, nullptr));
    adb_GetTCAcceptedDateResponse_free(response, env);
    EXPECT_EQ(written,
        "<n:GetTCAcceptedDateResponse xmlns:n=\"http://localhost/OstrelWebService\"><n:GetTCAcceptedDateResult "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"1\"/><n:errCode>0</n:errCode>"
        "</n:GetTCAcceptedDateResponse>");
    // The read gets a bare pointer into this tree, so the root must live until the comparison is
    // done.
    const auto root = parse(written);
    // The macro yields a function, called here directly. The account "unset 0" shows that the nil
    // date and the zero code both survive the trip.
    const auto readBack = VUK_READ(GetTCAcceptedDateResponse, acceptedDate);
    EXPECT_EQ(readBack(env, root.get(), false).values, "unset 0");
}

// The number 7 is written as the text Friend. A refused number also clears the value held before,
// unlike the refused null user of LogEvent, which leaves the old one in place.
TEST_F(VUKAdbUnsentMessageTest, TheSourceIsSetByNumberAndAnUnknownNumberLeavesItUnset)
{
    adb_SourceType_t *sourceType = adb_SourceType_create(env);
    ASSERT_EQ(adb_SourceType_set_SourceType_enum(sourceType, env, 7), kSuccess);
    // sourceType is handed to the request, and the test frees only the request, after its last use
    // of sourceType.
    adb_SetTCAcceptedDate_t *request = adb_SetTCAcceptedDate_create_with_values(env, sourceType, nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(takeText(adb_SetTCAcceptedDate_serialize(request, env, nullptr, nullptr, true, nullptr, nullptr)),
        "<n:SetTCAcceptedDate xmlns:n=\"http://localhost/OstrelWebService\"><n:sourceID>Friend</n:sourceID>"
        "</n:SetTCAcceptedDate>");

    for (const int outside : {9, -1}) {
        // Setting 8 first gives each round a value to lose. Without it the second round would find
        // the field already unset and show nothing about -1.
        ASSERT_EQ(adb_SourceType_set_SourceType_enum(sourceType, env, 8), kSuccess);
        EXPECT_EQ(adb_SourceType_set_SourceType_enum(sourceType, env, outside), kFailure);
        EXPECT_TRUE(adb_SourceType_is_SourceType_nil(sourceType, env));
        // The getter gives -1 for an unset source as well as for a text off the list, which is why
        // nil is asked for separately.
        EXPECT_EQ(adb_SourceType_get_SourceType_enum(sourceType, env), -1);
        EXPECT_EQ(env->errorNumber(), 0);
    }
    // Two equal messages, one for each refused number; setting 7 and 8 adds none.
    EXPECT_EQ(logged(), Strings(2, "Error setting SourceType: undefined enum value"));
    adb_SetTCAcceptedDate_free(request, env);
}

// The steps build on each other: the user must survive the refused null before the reset takes it
// away, and only then is writing refused.
TEST_F(VUKAdbUnsentMessageTest, LogEventIsAStatisticsElementAndItsUserIsRequired)
{
    // A null argument leaves its element out, while the empty text still gives an element, so just
    // userID and sEvent are written.
    adb_LogEvent_t *request = adb_LogEvent_create_with_values(
        env, adb_guid_create_with_values(env, kGuid.c_str()), nullptr, "", nullptr, nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(takeText(adb_LogEvent_serialize(request, env, nullptr, nullptr, true, nullptr, nullptr)),
        "<n:LogEvent xmlns:n=\"http://localhost/OstrelStatsService/\"><n:userID>" + kGuid
            + "</n:userID><n:sEvent></n:sEvent></n:LogEvent>");
    EXPECT_EQ(adb_LogEvent_set_userID(request, env, nullptr), kFailure);
    EXPECT_FALSE(adb_LogEvent_is_userID_nil(request, env));
    // The reset can empty a required field where the setter refuses to, which prepares the failed
    // write that follows.
    ASSERT_EQ(adb_LogEvent_reset_userID(request, env), kSuccess);
    // Without the user no node is made, so there is nothing for takeText to free.
    EXPECT_EQ(adb_LogEvent_serialize(request, env, nullptr, nullptr, true, nullptr, nullptr), nullptr);
    // The first message comes from the setter and the second from the write, so the order is part
    // of the check.
    EXPECT_EQ(logged(),
        (Strings{"userID is being set to NULL, but it is not a nullable element",
            "Nil value found in non-nillable property userID"}));
    adb_LogEvent_free(request, env);
}

// The list element belongs to the statistics namespace but its texts to the keying one, so the
// root declares a second prefix, n0. Texts written under n would be in the namespace that the read
// cases show giving an empty list.
TEST_F(VUKAdbUnsentMessageTest, AUserListWritesItsKeyingTextsUnderAPrefixOfTheirOwn)
{
    adb_ArrayOfString_t *names = adb_ArrayOfString_create(env);
    // The text holds a character that XML reserves, so the expected output also shows that it is
    // escaped.
    adb_ArrayOfString_add_string(names, env, "a<b");
    adb_GetUserListResponse_t *response = adb_GetUserListResponse_create_with_values(env, names, 1);
    ASSERT_TRUE(response);
    EXPECT_EQ(takeText(adb_GetUserListResponse_serialize(response, env, nullptr, nullptr, true, nullptr, nullptr)),
        "<n:GetUserListResponse xmlns:n=\"http://localhost/OstrelStatsService/\" "
        "xmlns:n0=\"http://localhost/OstrelWebService\"><n:GetUserListResult><n0:string>a&lt;b</n0:string>"
        "</n:GetUserListResult><n:count>1</n:count></n:GetUserListResponse>");
    // The names were handed to the response, so they are not freed separately.
    adb_GetUserListResponse_free(response, env);
}

TEST_F(VUKAdbUnsentMessageTest, ARequestWithoutParametersIsItsBareElement)
{
    adb_GetCompletedProjects_t *request = adb_GetCompletedProjects_create_with_values(env);
    // An element without children closes itself, unlike the empty sEvent text, which is written
    // with a start and an end tag.
    EXPECT_EQ(takeText(adb_GetCompletedProjects_serialize(request, env, nullptr, nullptr, true, nullptr, nullptr)),
        "<n:GetCompletedProjects xmlns:n=\"http://localhost/OstrelStatsService/\"/>");
    // A type without fields has no value to hand back, so null is the expected answer here and not
    // a sign of failure.
    EXPECT_EQ(adb_GetCompletedProjects_free_popping_value(request, env), nullptr);
}

} // namespace
