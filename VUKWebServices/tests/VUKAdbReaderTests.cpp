// Reading messages: the element check, the one-cursor field rule, the text of
// every kind of field, arrays, simple types, and the log of every failure.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbTest.h"
#include "VUKAdbTestTypesMessageTypes.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"

#include <charconv>
#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The namespace the keying messages must carry. The expected log lines in kReadCases spell it out
// again as literals, so a change here has to be made there too.
const std::string kReaderKeying = "http://localhost/OstrelWebService";
// Goes into the start tag of the one element that carries xsi:nil. These messages are parsed
// without an envelope, so nothing further out declares the prefix.
const std::string kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// Content is inserted as it stands, without escaping or added white space, so a case controls
// exactly which nodes the reader meets. Children without a namespace of their own inherit the one
// set here.
std::string readerKeyingMessage(const std::string &name, const std::string &content)
{
    return "<" + name + " xmlns=\"" + kReaderKeying + "\">" + content + "</" + name + ">";
}

// The number alone cannot tell a missing errCode from one that was sent as 0, so the nil check
// comes first. This and the functions below are the describing halves of VUK_READ: they turn what
// was read, or what a failed read left behind, into comparable text.
std::string errCodeOfCancel(VUKSoapEnvironment *env, adb_CancelBatchResponse_t *response)
{
    return adb_CancelBatchResponse_is_errCode_nil(response, env)
        ? "unset"
        : std::to_string(adb_CancelBatchResponse_get_errCode(response, env));
}

// Gives the text and its number together, because text off the list is kept and not refused: "
// Keyer" with its leading space gives ' Keyer' -1, and an element inside the value gives '' -1.
// Only a nil of "True" makes the read fail; a nil of "1" is ignored, and the value reads as
// 'Reviewer' 2.
std::string role(VUKSoapEnvironment *env, adb_GetUserRoleResponse_t *response)
{
    adb_batchRole_t *value = adb_GetUserRoleResponse_get_GetUserRoleResult(response, env);
    return value ? VUKAdbTest::text(adb_batchRole_get_batchRole(value, env)) + " "
            + std::to_string(adb_batchRole_get_batchRole_enum(value, env))
                 : "unset";
}

// Shows the cursor rule with an optional field before a required one. With errCode first, the
// country code is passed over and the later one is never returned to, giving unset 4. An unknown
// element in front stops both fields, so errCode counts as missing and the read fails; errCode
// then prints as 0, since no nil check is made here.
std::string countryCode(VUKSoapEnvironment *env, adb_GetCountryCodeResponse_t *response)
{
    return VUKAdbTest::text(adb_GetCountryCodeResponse_get_GetCountryCodeResult(response, env)) + " "
        + std::to_string(adb_GetCountryCodeResponse_get_errCode(response, env));
}

// Text treats nil differently from absent content: an empty element and a nil of "true" both give
// '', while a nil of "1" is refused as a null value. Pieces of text and CDATA are joined, so 1.
// followed by CDATA and an escaped ampersand become one string.
std::string version(VUKSoapEnvironment *env, adb_GetConfigVersionResponse_t *response)
{
    return VUKAdbTest::text(adb_GetConfigVersionResponse_get_GetConfigVersionResult(response, env));
}

// Tells three states apart: unset when the list itself is missing, empty when it is there but
// holds no strings, and set followed by the items.
std::string fileNames(VUKSoapEnvironment *env, adb_GetConfigFilenameListResponse_t *response)
{
    adb_ArrayOfString_t *names = adb_GetConfigFilenameListResponse_get_GetConfigFilenameListResult(response, env);
    if (!names)
        return "unset";
    std::string values = adb_ArrayOfString_is_string_nil(names, env) ? "empty" : "set";
    // Empty string elements do not become items, and the first element with another name ends the
    // list. The items a, empty, b, other, c therefore give 'a' 'b', and a list with a single empty
    // string element gives empty.
    for (int i = 0; i < adb_ArrayOfString_sizeof_string(names, env); ++i)
        values += " " + VUKAdbTest::text(adb_ArrayOfString_get_string_at(names, env, i));
    return values;
}

// Quotes show where the decoded bytes begin and end. A line break after the base64 text does no
// harm, a2V5 still giving 'key', while text that is not base64 and an element without text both
// fail and leave the value unset.
std::string symKey(VUKSoapEnvironment *env, adb_GetSymKeyResponse_t *response)
{
    const VUKSoapBase64Binary *key = adb_GetSymKeyResponse_get_GetSymKeyResult(response, env);
    return key ? "'" + key->plain() + "'" : "unset";
}

// The count is enough here, because a list is taken whole or not at all: when the second of two
// records lacks a required field, the result is unset and not 1.
std::string projects(VUKSoapEnvironment *env, adb_GetAvailableProjectsResponse_t *response)
{
    adb_ArrayOfProjectRecord_t *list = adb_GetAvailableProjectsResponse_get_GetAvailableProjectsResult(response, env);
    return list ? std::to_string(adb_ArrayOfProjectRecord_sizeof_ProjectRecord(list, env)) : "unset";
}

// The ID stands for the whole record. A record marked nil is still read as a record, so it fails
// on its first required field, batchID, and the response keeps no record at all.
std::string batch(VUKSoapEnvironment *env, adb_GetBatchResponse_t *response)
{
    adb_BatchRecord_t *record = adb_GetBatchResponse_get_GetBatchResult(response, env);
    return record ? std::to_string(adb_BatchRecord_get_batchID(record, env)) : "unset";
}

// The order field keeps only the low 16 bits of the number, read as signed: 70000 - 65536 = 4464,
// and -40000 + 65536 = 25536. A date with an offset is turned into UTC, 10:30 at +02:00 becoming
// 08:30Z, and a nillable date without text is accepted and stays unset.
std::string oddities(VUKSoapEnvironment *env, adb_TestOddities_t *message)
{
    const VUKSoapDateTime *closed = adb_TestOddities_get_closed(message, env);
    return std::to_string(adb_TestOddities_get_order(message, env)) + " " + (closed ? closed->toString() : "unset");
}

// With missing fields let pass, an absent batchID does not move the cursor, so the data element
// behind it is still matched and the result is unset 'hi'.
std::string uploadData(VUKSoapEnvironment *env, adb_UploadBatchData_t *request)
{
    const VUKSoapBase64Binary *data = adb_UploadBatchData_get_data(request, env);
    // The wrapped blank is needed because both outcomes of the first conditional are character
    // pointers, which cannot be added to a literal.
    return (adb_UploadBatchData_is_batchID_nil(request, env) ? "unset" : "set") + std::string(" ")
        + (data ? "'" + data->plain() + "'" : "unset");
}

// For a message type without fields. The void pointer lets it stand wherever a typed describing
// function is expected, and the empty text matches the empty expectation of its case.
std::string nothing(VUKSoapEnvironment *, void *)
{
    return "";
}

class VUKAdbReaderCaseTest : public VUKAdbTest, public testing::WithParamInterface<VUKAdbReadCase> { };

// Success, described text and log lines come from one case, so a refusal is checked together with
// what it leaves in the object.
TEST_P(VUKAdbReaderCaseTest, ReadsWhatTheRuleAllowsAndLogsWhatItRefuses)
{
    expectRead(GetParam());
}

// Each case gives a name, the XML, the reader, whether reading succeeds, the described text and
// the log lines. Two optional flags follow: the first is set where a missing required field is let
// pass, the second where the message sits inside a w element. Log lines run from the innermost
// failure outwards: a bad expirationDate is reported for the field first and then for the
// GetBatchResult that holds it. The strings above must be defined before this table, which is
// built from them at run time.
const VUKAdbReadCase kReadCases[] = {
    {"SkipsNodesThatAreNoElements",
        "<w>text<CancelBatchResponse xmlns=\"" + kReaderKeying + "\"><errCode>5</errCode></CancelBatchResponse></w>",
        VUK_READ(CancelBatchResponse, errCodeOfCancel), true, "5", {}, false, true},
    {"NoElementLeft", "<w>text only</w>", VUK_READ(CancelBatchResponse, errCodeOfCancel), false, "unset",
        {"Failed in building adb object for CancelBatchResponse : NULL elemenet can not be passed to deserialize"},
        false, true},
    {"AnotherElement", readerKeyingMessage("CancelBatch", "<errCode>0</errCode>"),
        VUK_READ(CancelBatchResponse, errCodeOfCancel), false, "unset",
        {"Failed in building adb object for CancelBatchResponse : Expected "
         "CancelBatchResponse|http://localhost/OstrelWebService but returned "
         "CancelBatch|http://localhost/OstrelWebService"}},
    {"AnotherNamespace", "<CancelBatchResponse xmlns=\"urn:other\"><errCode>0</errCode></CancelBatchResponse>",
        VUK_READ(CancelBatchResponse, errCodeOfCancel), false, "unset",
        {"Failed in building adb object for CancelBatchResponse : Expected "
         "CancelBatchResponse|http://localhost/OstrelWebService but returned CancelBatchResponse|urn:other"}},
    {"MissingRequiredField", readerKeyingMessage("CancelBatchResponse", ""),
        VUK_READ(CancelBatchResponse, errCodeOfCancel), false, "unset",
        {"non nillable or minOuccrs != 0 element errCode missing"}},
    {"MissingFieldLetPass", readerKeyingMessage("CancelBatchResponse", ""),
        VUK_READ(CancelBatchResponse, errCodeOfCancel), true, "unset", {}, true},
    {"FieldOfAnotherNamespace", readerKeyingMessage("CancelBatchResponse", "<errCode xmlns=\"urn:x\">1</errCode>"),
        VUK_READ(CancelBatchResponse, errCodeOfCancel), false, "unset",
        {"non nillable or minOuccrs != 0 element errCode missing"}},
    {"ElementsAfterTheLastFieldIgnored", readerKeyingMessage("CancelBatchResponse", "<errCode>3</errCode><junk/>"),
        VUK_READ(CancelBatchResponse, errCodeOfCancel), true, "3", {}},
    {"NumberWithoutText", readerKeyingMessage("CancelBatchResponse", "<errCode/>"),
        VUK_READ(CancelBatchResponse, errCodeOfCancel), false, "unset",
        {"NULL value is set to a non nillable element errCode", "failed in setting the value for errCode "}},
    {"NilOnARequiredNumber", readerKeyingMessage("CancelBatchResponse", "<errCode " + kXsi + " xsi:nil=\"true\"/>"),
        VUK_READ(CancelBatchResponse, errCodeOfCancel), false, "unset",
        {"NULL value is set to a non nillable element errCode", "failed in setting the value for errCode "}},
    {"NilOnARequiredRecord",
        readerKeyingMessage(
            "GetBatchResponse", "<GetBatchResult " + kXsi + " xsi:nil=\"true\"/><errorCode>0</errorCode>"),
        VUK_READ(GetBatchResponse, batch), false, "unset",
        {"non nillable or minOuccrs != 0 element batchID missing",
            "failed in building adb object for element GetBatchResult",
            "failed in setting the value for GetBatchResult "}},
    {"LaterFieldsStillMatchWhenMissingOnesPass", readerKeyingMessage("UploadBatchData", "<data>aGk=</data>"),
        VUK_READ(UploadBatchData, uploadData), true, "unset 'hi'", {}, true},
    {"RequiredFieldsOutOfOrder",
        readerKeyingMessage("GetUserRoleResponse", "<errCode>0</errCode><GetUserRoleResult>Keyer</GetUserRoleResult>"),
        VUK_READ(GetUserRoleResponse, role), false, "unset",
        {"non nillable or minOuccrs != 0 element GetUserRoleResult missing"}},
    {"OptionalFieldAfterItsSuccessor",
        readerKeyingMessage(
            "GetCountryCodeResponse", "<errCode>4</errCode><GetCountryCodeResult>fr</GetCountryCodeResult>"),
        VUK_READ(GetCountryCodeResponse, countryCode), true, "unset 4", {}},
    {"UnexpectedElementStopsLaterFields",
        readerKeyingMessage("GetCountryCodeResponse", "<other/><GetCountryCodeResult>fr</GetCountryCodeResult>"),
        VUK_READ(GetCountryCodeResponse, countryCode), false, "unset 0",
        {"non nillable or minOuccrs != 0 element errCode missing"}},
    {"EmptyText", readerKeyingMessage("GetConfigVersionResponse", "<GetConfigVersionResult/>"),
        VUK_READ(GetConfigVersionResponse, version), true, "''", {}},
    {"TextJoinedAcrossCdata",
        readerKeyingMessage(
            "GetConfigVersionResponse", "<GetConfigVersionResult>1.<![CDATA[<2>]]>&amp;3</GetConfigVersionResult>"),
        VUK_READ(GetConfigVersionResponse, version), true, "'1.<2>&3'", {}},
    {"TextWithNilOne",
        readerKeyingMessage("GetConfigVersionResponse", "<GetConfigVersionResult " + kXsi + " xsi:nil=\"1\"/>"),
        VUK_READ(GetConfigVersionResponse, version), false, "unset",
        {"NULL value is set to a non nillable element GetConfigVersionResult",
            "failed in setting the value for GetConfigVersionResult "}},
    {"TextWithNilTrue",
        readerKeyingMessage("GetConfigVersionResponse", "<GetConfigVersionResult " + kXsi + " xsi:nil=\"true\"/>"),
        VUK_READ(GetConfigVersionResponse, version), true, "''", {}},
    {"EnumerationTextOffTheList",
        readerKeyingMessage("GetUserRoleResponse", "<GetUserRoleResult> Keyer</GetUserRoleResult><errCode>0</errCode>"),
        VUK_READ(GetUserRoleResponse, role), true, "' Keyer' -1", {}},
    {"EnumerationHoldingAnElement",
        readerKeyingMessage(
            "GetUserRoleResponse", "<GetUserRoleResult><b>Keyer</b></GetUserRoleResult><errCode>0</errCode>"),
        VUK_READ(GetUserRoleResponse, role), true, "'' -1", {}},
    {"EnumerationWithNilTrue",
        readerKeyingMessage(
            "GetUserRoleResponse", "<GetUserRoleResult " + kXsi + " xsi:nil=\"True\"/><errCode>0</errCode>"),
        VUK_READ(GetUserRoleResponse, role), false, "unset",
        {"NULL value is set to a non nillable element batchRole",
            "failed in building adb object for element GetUserRoleResult",
            "failed in setting the value for GetUserRoleResult "}},
    {"EnumerationWithNilOne",
        readerKeyingMessage(
            "GetUserRoleResponse", "<GetUserRoleResult nil=\"1\">Reviewer</GetUserRoleResult><errCode>0</errCode>"),
        VUK_READ(GetUserRoleResponse, role), true, "'Reviewer' 2", {}},
    {"DateThatIsNoDate",
        readerKeyingMessage("GetBatchResponse",
            "<GetBatchResult><batchID>1</batchID><keyer>Keyer</keyer><status>Ready</status>"
            "<expirationDate>tomorrow</expirationDate><documentCount>1</documentCount></GetBatchResult>"
            "<errorCode>0</errorCode>"),
        VUK_READ(GetBatchResponse, batch), false, "unset",
        {"failed in building element expirationDate ", "failed in setting the value for expirationDate ",
            "failed in building adb object for element GetBatchResult",
            "failed in setting the value for GetBatchResult "}},
    {"Base64ThatIsNoBase64", readerKeyingMessage("GetSymKeyResponse", "<GetSymKeyResult>@@@@</GetSymKeyResult>"),
        VUK_READ(GetSymKeyResponse, symKey), false, "unset",
        {"failed in building element GetSymKeyResult ", "failed in setting the value for GetSymKeyResult "}},
    {"Base64WithoutText", readerKeyingMessage("GetSymKeyResponse", "<GetSymKeyResult/>"),
        VUK_READ(GetSymKeyResponse, symKey), false, "unset",
        {"NULL value is set to a non nillable element GetSymKeyResult",
            "failed in setting the value for GetSymKeyResult "}},
    {"Base64", readerKeyingMessage("GetSymKeyResponse", "<GetSymKeyResult>a2V5\n</GetSymKeyResult>"),
        VUK_READ(GetSymKeyResponse, symKey), true, "'key'", {}},
    {"StringItemsUpToAnotherElement",
        readerKeyingMessage("GetConfigFilenameListResponse",
            "<GetConfigFilenameListResult><string>a</string><string/><string>b</string><other/><string>c</string>"
            "</GetConfigFilenameListResult><errCode>0</errCode>"),
        VUK_READ(GetConfigFilenameListResponse, fileNames), true, "set 'a' 'b'", {}},
    {"ArrayWithoutItems",
        readerKeyingMessage("GetConfigFilenameListResponse",
            "<GetConfigFilenameListResult><string/></GetConfigFilenameListResult><errCode>0</errCode>"),
        VUK_READ(GetConfigFilenameListResponse, fileNames), true, "empty", {}},
    {"RecordItemThatFails",
        readerKeyingMessage("GetAvailableProjectsResponse",
            "<GetAvailableProjectsResult><ProjectRecord><numberOfBatchesToKey>1</numberOfBatchesToKey>"
            "<numberOfBatchesToArbitrate>0</numberOfBatchesToArbitrate>"
            "<numberOfBatchesToReview>0</numberOfBatchesToReview><percentComplete>1</percentComplete>"
            "<difficulty>1</difficulty></ProjectRecord><ProjectRecord><numberOfBatchesToKey>1</numberOfBatchesToKey>"
            "<numberOfBatchesToArbitrate>0</numberOfBatchesToArbitrate><percentComplete>1</percentComplete>"
            "<difficulty>1</difficulty></ProjectRecord></GetAvailableProjectsResult><errCode>0</errCode>"),
        VUK_READ(GetAvailableProjectsResponse, projects), false, "unset",
        {"non nillable or minOuccrs != 0 element numberOfBatchesToReview missing",
            "failed in building element ProjectRecord ", "failed in setting the value for ProjectRecord ",
            "failed in building adb object for element GetAvailableProjectsResult",
            "failed in setting the value for GetAvailableProjectsResult "}},
    {"RequestWithoutFieldsReadsAnything", "<anything/>", VUK_READ(TCAccepted, nothing), true, "", {}},
    {"NillableDateWithoutText",
        "<TestOddities xmlns=\"urn:quorvik:test\"><order>70000</order><closed " + kXsi
            + " xsi:nil=\"1\"/></TestOddities>",
        VUK_READ(TestOddities, oddities), true, "4464 unset", {}},
    {"NillableDate",
        "<TestOddities xmlns=\"urn:quorvik:test\"><order>-40000</order>"
        "<closed>2024-05-17T10:30:00+02:00</closed></TestOddities>",
        VUK_READ(TestOddities, oddities), true, "25536 2024-05-17T08:30:00.000Z", {}},
};

// The case name becomes the test name, so names have to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Messages, VUKAdbReaderCaseTest, testing::ValuesIn(kReadCases), [](const auto &info) { return info.param.name; });

// Number and boolean texts, read whatever the process locale.
struct NumberCase {
    // Selects the message that carries the text: long, int or boolean. Any other word is taken as
    // a double by readValue, so a misspelt kind would not be reported.
    const char *kind;
    std::string text;
    std::string expected;
};

// Keeps failure output readable: GoogleTest shows the kind and the text in place of the bytes of
// the parameter.
void PrintTo(const NumberCase &test, std::ostream *out)
{
    *out << test.kind << " " << test.text;
}

class VUKAdbNumberTextTest : public VUKAdbTest, public testing::WithParamInterface<NumberCase> {
protected:
    // Puts the text into a real message with a field of the wanted type, reads that message and
    // gives the field back as text. The kind is tested twice, first to build the XML and then to
    // pick the matching type, so a new kind needs a branch in both chains.
    std::string readValue(const NumberCase &test)
    {
        // Copied into a std::string so that the comparisons below look at the characters and not
        // at pointer values.
        const std::string kind = test.kind;
        std::string element;
        if (kind == "long")
            element = readerKeyingMessage(
                "GetSpecificBatch", "<ExternalBatchInstanceID>" + test.text + "</ExternalBatchInstanceID>");
        else if (kind == "int")
            element = readerKeyingMessage("CancelBatchResponse", "<errCode>" + test.text + "</errCode>");
        else if (kind == "boolean")
            element = readerKeyingMessage(
                "TCAcceptedResponse", "<TCAcceptedResult>" + test.text + "</TCAcceptedResult><errCode>0</errCode>");
        else
            element = "<ProjectRecord xmlns=\"" + kReaderKeying + "\"><numberOfBatchesToKey>0</numberOfBatchesToKey>"
                + "<numberOfBatchesToArbitrate>0</numberOfBatchesToArbitrate><numberOfBatchesToReview>0"
                + "</numberOfBatchesToReview><percentComplete>" + test.text
                + "</percentComplete><difficulty>0</difficulty></ProjectRecord>";
        // Root holds the parsed tree until the function returns. The reader gets the address of a
        // separate pointer, which it may move along as its cursor without touching root.
        const auto root = parse(element);
        VUKSoapNode *node = root.get();
        std::string value;
        if (kind == "long") {
            adb_GetSpecificBatch_t *request = adb_GetSpecificBatch_create(env);
            // A non-fatal check is used in every branch: a fatal one cannot stand in a function
            // that returns a value, and it would also skip the free call below.
            EXPECT_EQ(adb_GetSpecificBatch_deserialize(request, env, &node, nullptr, false), kSuccess);
            value = std::to_string(adb_GetSpecificBatch_get_ExternalBatchInstanceID(request, env));
            adb_GetSpecificBatch_free(request, env);
        } else if (kind == "int") {
            adb_CancelBatchResponse_t *response = adb_CancelBatchResponse_create(env);
            EXPECT_EQ(adb_CancelBatchResponse_deserialize(response, env, &node, nullptr, false), kSuccess);
            value = std::to_string(adb_CancelBatchResponse_get_errCode(response, env));
            adb_CancelBatchResponse_free(response, env);
        } else if (kind == "boolean") {
            // The errCode sent beside the value is there to complete the message, so that only the
            // boolean text decides the outcome.
            adb_TCAcceptedResponse_t *response = adb_TCAcceptedResponse_create(env);
            EXPECT_EQ(adb_TCAcceptedResponse_deserialize(response, env, &node, nullptr, false), kSuccess);
            value = adb_TCAcceptedResponse_get_TCAcceptedResult(response, env) ? "true" : "false";
            adb_TCAcceptedResponse_free(response, env);
        } else {
            // A project record is the carrier for doubles. Its required counts and difficulty are
            // all sent as 0, because leaving one out would make the read fail before the
            // percentage could be compared.
            adb_ProjectRecord_t *record = adb_ProjectRecord_create(env);
            EXPECT_EQ(adb_ProjectRecord_deserialize(record, env, &node, nullptr, false), kSuccess);
            char digits[64];
            const double percent = adb_ProjectRecord_get_percentComplete(record, env);
            // The shortest exact form, free of the locale, makes the expected text independent of
            // how the number was written: -1.5e3 comes back as -1500. The end pointer bounds the
            // text, as no terminating zero is written.
            value.assign(digits, std::to_chars(digits, digits + sizeof digits, percent).ptr);
            adb_ProjectRecord_free(record, env);
        }
        return value;
    }
};

// Unreadable numbers are not errors. A text such as abc must read successfully, give 0 and leave
// the log empty, which is why success and silence are checked for every case.
TEST_P(VUKAdbNumberTextTest, ReadsLikeTheSchemaTypeSays)
{
    EXPECT_EQ(readValue(GetParam()), GetParam().expected);
    EXPECT_EQ(logged(), Strings{});
}

// Numbers are read from the front as far as they make sense: " -42abc" gives -42, and 0x1F gives 0
// because reading stops at the x. Values out of range end at the limit of the type and do not
// wrap, so 99999999999 as an int gives 2147483647. For booleans, 1 and true in capitals count as
// true, while yes is simply false.
const NumberCase kNumberCases[] = {
    {"long", "5000000000", "5000000000"},
    {"long", "010", "10"}, // decimal, as xsd:long is
    {"long", "0x1F", "0"},
    {"long", " -42abc", "-42"},
    {"long", "abc", "0"},
    {"long", "99999999999999999999", "9223372036854775807"},
    {"int", "99999999999", "2147483647"},
    {"int", "-99999999999", "-2147483648"},
    {"int", "12abc", "12"},
    {"double", "0.75", "0.75"},
    {"double", "-1.5e3", "-1500"},
    {"double", "x", "0"},
    {"boolean", "TRUE", "true"},
    {"boolean", "1", "true"},
    {"boolean", "0", "false"},
    {"boolean", "yes", "false"},
};

// No name function is given, so the tests are numbered by their place in the table, and a case
// inserted in the middle renumbers those after it. The texts hold blanks, signs and dots, which
// test names do not allow.
INSTANTIATE_TEST_SUITE_P(Texts, VUKAdbNumberTextTest, testing::ValuesIn(kNumberCases));

class VUKAdbReaderTest : public VUKAdbTest { };

// A simple type is a value inside a field that its parent has already matched. It therefore
// accepts an element of any name, here userID, and leaves stepping onwards to the caller.
TEST_F(VUKAdbReaderTest, SimpleTypesNeedAnElementAndLeaveTheCursorAlone)
{
    adb_guid_t *guid = adb_guid_create(env);
    // Two ways of having no element: a cursor that points to nothing, and no cursor at all. Both
    // must fail without a crash, and the same guid object must still be usable for the successful
    // read that follows.
    VUKSoapNode *none = nullptr;
    EXPECT_EQ(adb_guid_deserialize(guid, env, &none, nullptr, false), kFailure);
    EXPECT_EQ(adb_guid_deserialize(guid, env, nullptr, nullptr, false), kFailure);
    const auto root = parse("<userID>id&amp;1</userID>");
    VUKSoapNode *node = root.get();
    EXPECT_EQ(adb_guid_deserialize(guid, env, &node, nullptr, false), kSuccess);
    // The cursor still stands on the element just read. A parent that relied on it having moved
    // would read the same element again.
    EXPECT_EQ(node, root.get());
    EXPECT_STREQ(adb_guid_get_guid(guid, env), "id&1");
    // Covers the two failures above as well: a simple type without an element reports it only
    // through its return value.
    EXPECT_EQ(logged(), Strings{});
    adb_guid_free(guid, env);
}

// Checks the file recorded with a log line, which is built from the type's name and is not the
// file where the reading code happens to live.
TEST_F(VUKAdbReaderTest, LogLinesNameTheGeneratedSourceOfTheType)
{
    // The empty response lacks its required errCode, which is the simplest way to cause a failure
    // that logs exactly one line.
    const auto root = parse(readerKeyingMessage("SetCountryCodeResponse", ""));
    VUKSoapNode *node = root.get();
    adb_SetCountryCodeResponse_t *response = adb_SetCountryCodeResponse_create(env);
    EXPECT_EQ(adb_SetCountryCodeResponse_deserialize(response, env, &node, nullptr, false), kFailure);
    // One entry in the list means one line logged; a failure in a nested record would add an entry
    // for each level it passes through.
    EXPECT_EQ(loggedFiles(), Strings{"adb_SetCountryCodeResponse.cpp"});
    adb_SetCountryCodeResponse_free(response, env);
}

} // namespace
