// Writing messages: the text of every kind of field, the message element and
// its prefixes, and writers that fail.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbNamespaceMap.h"
#include "VUKAdbTest.h"
#include "VUKAdbTestTypesMessageTypes.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapDataSource.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

const std::string kKeying = "http://localhost/OstrelWebService";

// Wraps `content` in an element of the keying namespace. The content goes in as it stands, so the
// caller passes child elements that are already escaped and carry the n prefix. Empty content
// would give a start and an end tag, not the short `/>` form, which is why the EmptyElement case
// spells out its whole text.
std::string keyingMessage(const std::string &name, const std::string &content)
{
    return "<n:" + name + " xmlns:n=\"" + kKeying + "\">" + content + "</n:" + name + ">";
}

// Gives a raw pointer that the caller must put into a record or message, since the tests free only
// the outermost object. The expected texts show this date as 2024-05-17T08:30:00.250Z, so a change
// to a field here must be repeated there.
VUKSoapDateTime *newWriterDate()
{
    return std::make_unique<VUKSoapDateTime>(*VUKSoapDateTime::fromFields(2024, 5, 17, 8, 30, 0, 250, true)).release();
}

// Takes plain bytes, not base64 text: the writer does the encoding, so "hello" comes out as
// aGVsbG8=. Ownership passes on as with newWriterDate.
VUKSoapBase64Binary *newWriterBinary(std::string bytes)
{
    return std::make_unique<VUKSoapBase64Binary>(VUKSoapBase64Binary::fromPlain(std::move(bytes))).release();
}

// The two nullptr arguments stay unset and must leave no trace in the text: in the nested record
// case projectName follows expirationDate directly, and nothing follows documentCount. The
// ampersand in the name checks that escaping also happens inside a nested record.
adb_BatchRecord_t *batchRecord(VUKSoapEnvironment *env)
{
    return adb_BatchRecord_create_with_values(env, 12, "Set & Co", adb_KeyerType_create_with_values(env, "Keyer"),
        adb_batchStatus_create_with_values(env, "Ready"), newWriterDate(), nullptr, "Project", 3, nullptr);
}

// Only `percent` differs between records, so it tells them apart in the expected text. The -2
// checks a negative count, and the three nullptr fields must be left out.
adb_ProjectRecord_t *projectRecord(VUKSoapEnvironment *env, double percent)
{
    return adb_ProjectRecord_create_with_values(env, "P1", nullptr, nullptr, "de", 1, 0, -2, percent, 4, nullptr);
}

struct WriteCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    // Makes a message and gives serialize's result.
    std::function<VUKSoapNode *(VUKSoapEnvironment *)> write;
    // Compared with the whole text, so namespace declarations, their order and the form of empty
    // elements all count.
    std::string expected;
};

// GoogleTest finds this by the argument's namespace when it prints a parameter, so it has to stay
// in the same namespace as WriteCase.
void PrintTo(const WriteCase &test, std::ostream *out)
{
    *out << test.name;
}

// VUKAdbTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class VUKAdbWriterCaseTest : public VUKAdbTest, public testing::WithParamInterface<WriteCase> { };

TEST_P(VUKAdbWriterCaseTest, WritesTheMessageText)
{
    EXPECT_EQ(takeText(GetParam().write(env)), GetParam().expected);
    // A case with the right text still fails if its writer logged something.
    EXPECT_EQ(logged(), Strings{});
}

// Serializes `message` of type T and frees it.
#define VUK_WRITE(T, make)                                                                                             \
    [](VUKSoapEnvironment *env) {                                                                                      \
        adb_##T##_t *message = make;                                                                                   \
        VUKSoapNode *node = adb_##T##_serialize(message, env, nullptr, nullptr, true, nullptr, nullptr);               \
        adb_##T##_free(message, env);                                                                                  \
        return node;                                                                                                   \
    }

// The second argument of VUK_WRITE is evaluated inside its lambda, so filling this table creates
// no message, and `env` is the one of the running test. The lambda frees the message before the
// text is taken, so the node it returns must not depend on the message any more.
const WriteCase kWriteCases[] = {
    {"EmptyElement", VUK_WRITE(GetUserGuid, adb_GetUserGuid_create(env)),
        "<n:GetUserGuid xmlns:n=\"http://localhost/OstrelWebService\"/>"},
    {"NegativeIntAndUnsetOptionalTexts",
        VUK_WRITE(SetTCAcceptedDate3, adb_SetTCAcceptedDate3_create_with_values(env, -5, nullptr, nullptr)),
        keyingMessage("SetTCAcceptedDate3", "<n:sourceID>-5</n:sourceID>")},
    {"LongBeyond32Bits", VUK_WRITE(CompleteBatch, adb_CompleteBatch_create_with_values(env, 5'000'000'000)),
        keyingMessage("CompleteBatch", "<n:batchID>5000000000</n:batchID>")},
    {"BooleanAndInt", VUK_WRITE(TCAcceptedResponse, adb_TCAcceptedResponse_create_with_values(env, true, 0)),
        keyingMessage("TCAcceptedResponse", "<n:TCAcceptedResult>true</n:TCAcceptedResult><n:errCode>0</n:errCode>")},
    {"EscapedAndEmptyTexts",
        VUK_WRITE(DownloadDictionary, adb_DownloadDictionary_create_with_values(env, "A&<>\"'é", "")),
        keyingMessage("DownloadDictionary",
            "<n:DictionaryName>A&amp;&lt;&gt;&quot;&apos;é</n:DictionaryName><n:version></n:version>")},
    {"CharactersXmlCannotCarry", VUK_WRITE(SetCountryCode, adb_SetCountryCode_create_with_values(env, "a\x01\tb\xff")),
        keyingMessage("SetCountryCode", "<n:countryCode>a\xEF\xBF\xBD\tb\xEF\xBF\xBD</n:countryCode>")},
    {"EnumerationTextEscaped",
        VUK_WRITE(GetBatch, adb_GetBatch_create_with_values(env, nullptr, adb_batchOP_create_with_values(env, "K&y"))),
        keyingMessage("GetBatch", "<n:batchOp>K&amp;y</n:batchOp>")},
    {"EnumerationWithoutValue",
        VUK_WRITE(GetCancelledBatches, adb_GetCancelledBatches_create_with_values(env, adb_batchOP_create(env))),
        keyingMessage("GetCancelledBatches", "<n:batchOp></n:batchOp>")},
    {"Base64", VUK_WRITE(UploadBatchData, adb_UploadBatchData_create_with_values(env, 7, newWriterBinary("hello"))),
        keyingMessage("UploadBatchData", "<n:batchID>7</n:batchID><n:data>aGVsbG8=</n:data>")},
    {"EmptyBase64", VUK_WRITE(UploadBatchStats, adb_UploadBatchStats_create_with_values(env, -1, newWriterBinary(""))),
        keyingMessage("UploadBatchStats", "<n:batchID>-1</n:batchID><n:data></n:data>")},
    {"NestedRecordWithDateAndEnumerations",
        VUK_WRITE(GetBatchResponse, adb_GetBatchResponse_create_with_values(env, batchRecord(env), 2)),
        keyingMessage("GetBatchResponse",
            "<n:GetBatchResult><n:batchID>12</n:batchID><n:batchName>Set &amp; Co</n:batchName><n:keyer>Keyer</n:keyer>"
            "<n:status>Ready</n:status><n:expirationDate>2024-05-17T08:30:00.250Z</n:expirationDate>"
            "<n:projectName>Project</n:projectName><n:documentCount>3</n:documentCount></n:GetBatchResult>"
            "<n:errorCode>2</n:errorCode>")},
    {"ArrayOfRecordsWithDoubles",
        VUK_WRITE(GetAvailableProjectsResponse,
            [env] {
                // This block is one macro argument, and braces do not shield commas from the
                // preprocessor. A comma outside parentheses, as in `int a, b;`, would split it.
                adb_ArrayOfProjectRecord_t *projects = adb_ArrayOfProjectRecord_create(env);
                adb_ArrayOfProjectRecord_add_ProjectRecord(projects, env, projectRecord(env, 12.5));
                adb_ArrayOfProjectRecord_add_ProjectRecord(projects, env, projectRecord(env, -0.125));
                // Takes out the -0.125 record before writing, so the text must go from 12.500000
                // straight to 10000000.000000 with nothing left in the gap.
                adb_ArrayOfProjectRecord_remove_ProjectRecord_at(projects, env, 1);
                // A value this large shows that doubles are written in fixed notation with six
                // decimals, not with an exponent.
                adb_ArrayOfProjectRecord_add_ProjectRecord(projects, env, projectRecord(env, 1e7));
                return adb_GetAvailableProjectsResponse_create_with_values(env, projects, 0);
            }()),
        keyingMessage("GetAvailableProjectsResponse",
            "<n:GetAvailableProjectsResult><n:ProjectRecord><n:projectID>P1</n:projectID>"
            "<n:documentLanguage>de</n:documentLanguage><n:numberOfBatchesToKey>1</n:numberOfBatchesToKey>"
            "<n:numberOfBatchesToArbitrate>0</n:numberOfBatchesToArbitrate>"
            "<n:numberOfBatchesToReview>-2</n:numberOfBatchesToReview><n:percentComplete>12.500000</n:percentComplete>"
            "<n:difficulty>4</n:difficulty></n:ProjectRecord><n:ProjectRecord><n:projectID>P1</n:projectID>"
            "<n:documentLanguage>de</n:documentLanguage><n:numberOfBatchesToKey>1</n:numberOfBatchesToKey>"
            "<n:numberOfBatchesToArbitrate>0</n:numberOfBatchesToArbitrate>"
            "<n:numberOfBatchesToReview>-2</n:numberOfBatchesToReview>"
            "<n:percentComplete>10000000.000000</n:percentComplete><n:difficulty>4</n:difficulty></n:ProjectRecord>"
            "</n:GetAvailableProjectsResult><n:errCode>0</n:errCode>")},
    {"ArrayHoldingOnlyEmptyPositions",
        VUK_WRITE(GetImageFileListResponse,
            [env] {
                adb_ArrayOfString_t *names = adb_ArrayOfString_create(env);
                adb_ArrayOfString_add_string(names, env, "x");
                // The array is set but has nothing left to write. Its element must still appear,
                // as an empty start and end tag, whereas an unset optional text drops out
                // altogether.
                adb_ArrayOfString_remove_string_at(names, env, 0);
                return adb_GetImageFileListResponse_create_with_values(env, names, 1);
            }()),
        keyingMessage("GetImageFileListResponse",
            "<n:GetImageFileListResult></n:GetImageFileListResult><n:errCode>1</n:errCode>")},
    {"ShortNilDateAndPrefixesOfOtherNamespaces",
        VUK_WRITE(TestOddities,
            [env] {
                // The strings in `words` belong to the keying namespace and the fields of `note`
                // to a third one, so the root must declare n0 and n1 besides its own n, numbered
                // in the order in which the text uses them.
                adb_ArrayOfString_t *words = adb_ArrayOfString_create(env);
                adb_ArrayOfString_add_string(words, env, "a<b");
                adb_TestNote_t *note = adb_TestNote_create_with_values(env, "t", newWriterDate());
                // The nullptr is the `closed` date. Unlike the unset optional texts above, it is
                // written, as an empty element marked with xsi:nil.
                return adb_TestOddities_create_with_values(
                    env, -3, nullptr, words, note, adb_ArrayOfString_create(env));
            }()),
        "<n:TestOddities xmlns:n=\"urn:quorvik:test\" xmlns:n0=\"http://localhost/OstrelWebService\" "
        "xmlns:n1=\"urn:quorvik:test:other\"><n:order>-3</n:order>"
        "<n:closed xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"1\"/>"
        "<n:words><n0:string>a&lt;b</n0:string></n:words>"
        "<n:note><n1:text>t</n1:text><n1:stamp>2024-05-17T08:30:00.250Z</n1:stamp></n:note>"
        "<n:otherWords></n:otherWords></n:TestOddities>"},
};

// The generator names each test after its case, for instance
// Messages/VUKAdbWriterCaseTest.WritesTheMessageText/Base64.
INSTANTIATE_TEST_SUITE_P(
    Messages, VUKAdbWriterCaseTest, testing::ValuesIn(kWriteCases), [](const auto &info) { return info.param.name; });

class VUKAdbWriterTest : public VUKAdbTest { };

// Tries the failure at three depths: a field of the message itself, of a record in the message,
// and of a record in an array in the message. Each time serialize must give nullptr, not a
// shortened message.
TEST_F(VUKAdbWriterTest, AnUnsetRequiredFieldAnywhereFailsTheWholeMessage)
{
    adb_CompleteBatch_t *complete = adb_CompleteBatch_create(env);
    EXPECT_EQ(adb_CompleteBatch_serialize(complete, env, nullptr, nullptr, true, nullptr, nullptr), nullptr);
    // Serializing does not take over the message, even when it fails, so the test still frees it.
    adb_CompleteBatch_free(complete, env);

    adb_BatchRecord_t *record = batchRecord(env);
    // The record was made with a count of 3. Resetting makes the field unset, which is not the
    // same as zero: a zero would be written.
    adb_BatchRecord_reset_documentCount(record, env);
    adb_GetBatchResponse_t *response = adb_GetBatchResponse_create_with_values(env, record, 0);
    EXPECT_EQ(adb_GetBatchResponse_serialize(response, env, nullptr, nullptr, true, nullptr, nullptr), nullptr);
    adb_GetBatchResponse_free(response, env);

    adb_ArrayOfProjectRecord_t *projects = adb_ArrayOfProjectRecord_create(env);
    adb_ProjectRecord_t *project = projectRecord(env, 1);
    adb_ProjectRecord_reset_difficulty(project, env);
    adb_ArrayOfProjectRecord_add_ProjectRecord(projects, env, project);
    adb_GetAvailableProjectsResponse_t *list = adb_GetAvailableProjectsResponse_create_with_values(env, projects, 0);
    EXPECT_EQ(adb_GetAvailableProjectsResponse_serialize(list, env, nullptr, nullptr, true, nullptr, nullptr), nullptr);
    adb_GetAvailableProjectsResponse_free(list, env);

    // One entry for each failed write, in the order of the writes. The messages around the faulty
    // record add no entry of their own.
    EXPECT_EQ(logged(),
        (Strings{"Nil value found in non-nillable property batchID",
            "Nil value found in non-nillable property documentCount",
            "Nil value found in non-nillable property difficulty"}));
}

TEST_F(VUKAdbWriterTest, NestedWritersAppendToTheirHoldersDataSourceOnly)
{
    VUKSoapElement message(VUKSoapQName("urn:holder", "Holder", "h"));
    // The element owns the data source; `content` only points to it and is valid as long as
    // `message` lives.
    auto *content = message.appendChild(std::make_unique<VUKSoapDataSource>());
    // The start tag is left open on purpose: the nested writer, called with false as its fifth
    // argument, adds the closing `>` itself.
    content->append("<h:names");
    VUKAdbNamespaceMap namespaces("urn:holder", "h");
    // Starting at 4 proves that the number of a new prefix comes from the caller's counter: the
    // writer must use n4 and leave 5 for the next one.
    int nextIndex = 4;
    adb_ArrayOfString_t *names = adb_ArrayOfString_create(env);
    adb_ArrayOfString_add_string(names, env, "x");
    EXPECT_EQ(adb_ArrayOfString_serialize(names, env, content, &message, false, &namespaces, &nextIndex), content);
    EXPECT_EQ(content->stream(), "<h:names><n4:string>x</n4:string>");
    EXPECT_EQ(nextIndex, 5);
    // The new prefix is declared on the message element, not in the stream, because the holder's
    // start tag has already been written there.
    ASSERT_EQ(message.namespaceDeclarations().size(), 1u);
    EXPECT_EQ(message.namespaceDeclarations()[0].prefix, "n4");

    // A parent that is no data source takes nothing.
    EXPECT_EQ(adb_ArrayOfString_serialize(names, env, &message, &message, false, &namespaces, &nextIndex), nullptr);
    adb_guid_t *guid = adb_guid_create_with_values(env, "g");
    EXPECT_EQ(adb_guid_serialize(guid, env, &message, &message, true, nullptr, nullptr), nullptr);
    // A guid adds only its text here, without an element or a prefix, so it needs neither the
    // namespace map nor the counter.
    EXPECT_EQ(adb_guid_serialize(guid, env, content, &message, true, nullptr, nullptr), content);
    // Only the "g" was added since the last look at the stream, so the two refused calls wrote
    // nothing to it.
    EXPECT_EQ(content->stream(), "<h:names><n4:string>x</n4:string>g");
    adb_guid_free(guid, env);
    adb_ArrayOfString_free(names, env);
}

} // namespace
