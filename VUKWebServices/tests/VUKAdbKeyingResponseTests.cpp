// Every response of the keying service that the client reads, from a reply
// as the service sends it: the body's first element read by its type, every
// value taken through the getters the client uses.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbTest.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvelope.h"

#include <charconv>
#include <functional>
#include <string>
#include <vector>

namespace {

// An account of values read, one word each.
class Account {
public:
    // Quotes keep an empty string, printed as '', apart from a null pointer, printed as unset. A
    // pointer type with no overload of its own still compiles, because an object pointer converts
    // to bool, and would print true. A new record type therefore needs its own overload or has to
    // be written field by field.
    Account &operator<<(const char *text) { return word(text ? "'" + std::string(text) + "'" : std::string("unset")); }
    // A plain int would be ambiguous here, since its conversions to int64_t, double and bool rank
    // equally. The getters that return a narrower integer are therefore wrapped as
    // std::int64_t{...}, whose braces also refuse to compile a narrowing conversion.
    Account &operator<<(std::int64_t number) { return word(std::to_string(number)); }
    Account &operator<<(double number)
    {
        // Without a precision, std::to_chars gives the shortest text that reads back as the same
        // double, whatever the locale: 12.5 gives 12.5, and 0 gives 0 with no decimals. That text
        // stays far below 64 characters. No terminating zero is written, so the string is built
        // from the start of the buffer and the returned end pointer.
        char digits[64];
        return word(std::string(digits, std::to_chars(digits, digits + sizeof digits, number).ptr));
    }
    Account &operator<<(bool value) { return word(value ? "true" : "false"); }
    // The printed date shows whether a zone came with it. In the cases below 2024-05-17T08:30:00Z
    // comes out as 2024-05-17T08:30:00.000Z, while 0001-01-01T00:00:00, sent without a zone, comes
    // out without the Z.
    Account &operator<<(const VUKSoapDateTime *date) { return word(date ? date->toString() : "unset"); }
    Account &operator<<(const VUKSoapBase64Binary *binary)
    {
        // The decoded bytes go in raw, so an expected text may hold unprintable or zero bytes. The
        // prefix keeps a present but empty value apart from a missing one, and bytes apart from
        // quoted text.
        return word(binary ? "bytes:" + binary->plain() : std::string("unset"));
    }
    Account &operator<<(adb_KeyerType_t *keyer)
    {
        // Enumerations are written as their number, so the expected texts depend on the numbering
        // of each type. For the keyer, Reviewer is 0, Keyer is 1 and None is 2; for the status,
        // None is 0 and TimedOut is 5.
        return word(std::to_string(adb_KeyerType_get_KeyerType_enum(keyer, m_env)));
    }
    Account &operator<<(adb_batchStatus_t *status)
    {
        return word(std::to_string(adb_batchStatus_get_batchStatus_enum(status, m_env)));
    }
    Account &operator<<(adb_ArrayOfString_t *strings)
    {
        // A missing list gives the single word unset, while a list that is present without items
        // gives [0]. The cases for GetConfigFilenameList and GetSocietyListForProject rely on that
        // difference.
        if (!strings)
            return word("unset");
        // The count comes first, in brackets, then each item through the overload for text. Two
        // file names give [2] '001.jpg' '002.jpg', so an item lost or added shows up twice in a
        // failed comparison.
        word("[" + std::to_string(adb_ArrayOfString_sizeof_string(strings, m_env)) + "]");
        for (int i = 0; i < adb_ArrayOfString_sizeof_string(strings, m_env); ++i)
            *this << adb_ArrayOfString_get_string_at(strings, m_env, i);
        return *this;
    }
    Account &operator<<(adb_BatchRecord_t *record)
    {
        // A missing record is one word, not a row of unset fields, and the getters below are not
        // called for it.
        if (!record)
            return word("unset");
        // The order of this chain is the order of the nine words in the expected texts: ID, name,
        // keyer, status, expiry, project ID, project name, document count, image path. Changing it
        // means changing the expected text of GetBatch and GetSpecificBatch as well.
        return *this << adb_BatchRecord_get_batchID(record, m_env) << adb_BatchRecord_get_batchName(record, m_env)
                     << adb_BatchRecord_get_keyer(record, m_env) << adb_BatchRecord_get_status(record, m_env)
                     << adb_BatchRecord_get_expirationDate(record, m_env)
                     << adb_BatchRecord_get_projectID(record, m_env) << adb_BatchRecord_get_projectName(record, m_env)
                     << std::int64_t{adb_BatchRecord_get_documentCount(record, m_env)}
                     << adb_BatchRecord_get_imagePath(record, m_env);
    }

    explicit Account(VUKSoapEnvironment *env) : m_env(env) { }
    // The reference lives only as long as the account. The function made by VUK_RESPONSE returns a
    // copy, since its deduced return type drops the reference, so the text outlasts both the
    // account and the freed response.
    const std::string &text() const { return m_text; }

private:
    // Empty text stands for "nothing written yet", which keeps the first word free of a leading
    // space. Returning the account lets the operators be chained.
    Account &word(const std::string &word)
    {
        m_text += m_text.empty() ? word : " " + word;
        return *this;
    }

    VUKSoapEnvironment *m_env;
    std::string m_text;
};

// The response element sets the default namespace, which its children inherit, so a case lists its
// fields without any. The line breaks and spaces around the content put text nodes beside the
// field elements, which the reader has to step over to find the first field.
std::string reply(const std::string &response, const std::string &content)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<soap:Body><"
        + response + " xmlns=\"http://localhost/OstrelWebService\">\n  " + content + "\n</" + response
        + "></soap:Body></soap:Envelope>";
}

// GetStartNowBatch appends its further fields to this same text, so the order here has to suit
// both record types. The string must stay above kResponses: both are initialised at run time, in
// order of definition, and the table copies this value into its own strings.
const std::string kBatchRecord = "<batchID>12</batchID><batchName>Set 12</batchName><keyer>Reviewer</keyer>"
                                 "<status>TimedOut</status><expirationDate>2024-05-17T08:30:00Z</expirationDate>"
                                 "<projectID>P-7</projectID><projectName>Parish</projectName>"
                                 "<documentCount>30</documentCount><imagePath>/img/12</imagePath>";

// Reads the reply's body element into a new response of type T, gives the
// account `describe` makes of it (or "not read"), and frees it.
#define VUK_RESPONSE(T, describe)                                                                                      \
    [](VUKSoapEnvironment *env, VUKSoapNode *node) {                                                                   \
        adb_##T##_t *response = adb_##T##_create(env);                                                                 \
        Account account(env);                                                                                          \
        if (adb_##T##_deserialize(response, env, &node, nullptr, false) == kSuccess)                                   \
            describe;                                                                                                  \
        else                                                                                                           \
            account << "not read";                                                                                     \
        adb_##T##_free(response, env);                                                                                 \
        return account.text();                                                                                         \
    }

// One reply and what should be read from it. The operation is given without the ending Response,
// which the test adds to form the element name; it also names the test, so it has to be unique and
// made of letters and digits.
struct ResponseCase {
    const char *operation;
    std::string content;
    // Made by VUK_RESPONSE. The expression given there may use response, env and account, which
    // are locals of the generated function, and it runs only when the read succeeded. A failed
    // read gives the text "not read", which then fails the comparison in place of crashing on
    // absent values.
    std::function<std::string(VUKSoapEnvironment *, VUKSoapNode *)> read;
    std::string expected;
};

// GoogleTest finds this overload by the argument's type and uses it when it shows the parameter.
// Without it the parameter would be printed as a dump of its bytes.
void PrintTo(const ResponseCase &test, std::ostream *out)
{
    *out << test.operation;
}

class VUKAdbKeyingResponseTest : public VUKAdbTest, public testing::WithParamInterface<ResponseCase> { };

// Goes the way of a real reply: the content is wrapped in an envelope, parsed, and the first
// element of the body is handed to the case's read function. The envelope stays in a local until
// the read is over, because the node comes from it.
TEST_P(VUKAdbKeyingResponseTest, IsReadFromTheReplyBody)
{
    const ResponseCase &test = GetParam();
    const auto envelope = VUKSoapEnvelope::parse(reply(std::string(test.operation) + "Response", test.content), *env);
    // Ends the test here if parsing failed, as the next line dereferences the envelope.
    ASSERT_TRUE(envelope);
    EXPECT_EQ(test.read(env, envelope->bodyFirstElement()), test.expected);
    // Reading must also be silent. This holds for the lenient cases too: CancelBatch sends 17abc
    // followed by an unknown element, and is read as 17 without a log line.
    EXPECT_EQ(logged(), std::vector<std::string>{});
}

// Fields are matched in one forward pass. DownloadDictionary sends errCode before its result, so
// the optional result is passed over and stays unset while errCode gives 3. The text expected for
// DownloadFileFromConfigFolder needs an explicit length, six characters of prefix plus four bytes
// making 10, because its last byte is zero and would end a plain literal early. GetSymKey checks
// only the size: 24 base64 characters with two of padding give 24 / 4 * 3 - 2 = 16 bytes.
const ResponseCase kResponses[] = {
    // Image-set retrieval.
    {"GetMaxBatchesAllowed", "<GetMaxBatchesAllowedResult>-1</GetMaxBatchesAllowedResult>",
        VUK_RESPONSE(GetMaxBatchesAllowedResponse,
            account << std::int64_t{adb_GetMaxBatchesAllowedResponse_get_GetMaxBatchesAllowedResult(response, env)}),
        "-1"},
    {"GetBatch", "<GetBatchResult>" + kBatchRecord + "</GetBatchResult><errorCode>2</errorCode>",
        VUK_RESPONSE(GetBatchResponse,
            account << adb_GetBatchResponse_get_GetBatchResult(response, env)
                    << std::int64_t{adb_GetBatchResponse_get_errorCode(response, env)}),
        "12 'Set 12' 0 5 2024-05-17T08:30:00.000Z 'P-7' 'Parish' 30 '/img/12' 2"},
    {"GetSpecificBatch",
        "<GetSpecificBatchResult><batchID>0</batchID><keyer>None</keyer><status>None</status>"
        "<expirationDate>0001-01-01T00:00:00</expirationDate><documentCount>0</documentCount>"
        "</GetSpecificBatchResult><errorCode>0</errorCode>",
        VUK_RESPONSE(GetSpecificBatchResponse,
            account << adb_GetSpecificBatchResponse_get_GetSpecificBatchResult(response, env)),
        "0 unset 2 0 0001-01-01T00:00:00.000 unset unset 0 unset"},
    {"GetStartNowBatch",
        "<GetStartNowBatchResult>" + kBatchRecord
            + "<documentLanguage>sv</documentLanguage><percentComplete>0.75</percentComplete>"
              "<difficulty>3</difficulty></GetStartNowBatchResult><errorCode>0</errorCode>",
        VUK_RESPONSE(GetStartNowBatchResponse,
            [&] {
                // The macro places its argument as a single statement between if and else, so
                // several statements have to be packed into a lambda that is called at once.
                // Braces do not shield commas from the preprocessor: a comma outside parentheses
                // in this body would split the macro argument.
                adb_StartNowBatchRecord_t *record
                    = adb_GetStartNowBatchResponse_get_GetStartNowBatchResult(response, env);
                // This record type has no overload in Account, so its fields are written singly.
                // The seven chosen are the ones the expected text lists, among them the three that
                // follow the shared batch fields in the reply.
                account << adb_StartNowBatchRecord_get_batchID(record, env)
                        << adb_StartNowBatchRecord_get_keyer(record, env)
                        << adb_StartNowBatchRecord_get_status(record, env)
                        << adb_StartNowBatchRecord_get_imagePath(record, env)
                        << adb_StartNowBatchRecord_get_documentLanguage(record, env)
                        << adb_StartNowBatchRecord_get_percentComplete(record, env)
                        << std::int64_t{adb_StartNowBatchRecord_get_difficulty(record, env)};
            }()),
        "12 0 5 '/img/12' 'sv' 0.75 3"},
    {"GetCancelledBatches",
        "<GetCancelledBatchesResult><CancelBatchRecord><batchInstanceID>0</batchInstanceID><keyer>Keyer</keyer>"
        "<cancelCount>1</cancelCount><percentComplete>0</percentComplete><difficulty>1</difficulty>"
        "</CancelBatchRecord><CancelBatchRecord><batchInstanceID>77</batchInstanceID><batchName>B</batchName>"
        "<projectID>P</projectID><projectName>N</projectName><keyer>Reviewer</keyer><cancelCount>2</cancelCount>"
        "<explanation>late</explanation><documentLanguage>fr</documentLanguage>"
        "<percentComplete>12.5</percentComplete><difficulty>4</difficulty></CancelBatchRecord>"
        "</GetCancelledBatchesResult><errorCode>0</errorCode>",
        VUK_RESPONSE(GetCancelledBatchesResponse,
            [&] {
                adb_ArrayOfCancelBatchRecord_t *list
                    = adb_GetCancelledBatchesResponse_get_GetCancelledBatchesResult(response, env);
                // The count is written ahead of the items, so the expected text starts with 2 and
                // goes on with eight words for each record.
                const int count = adb_ArrayOfCancelBatchRecord_sizeof_CancelBatchRecord(list, env);
                account << std::int64_t{count};
                for (int i = 0; i < count; ++i) {
                    adb_CancelBatchRecord_t *item = adb_ArrayOfCancelBatchRecord_get_CancelBatchRecord_at(list, env, i);
                    // The first record leaves out its optional texts, which must read as unset
                    // without disturbing the numbers between them: 0 unset 1 1 unset unset 0 1.
                    // The second sends every field, though its project ID and name are not written
                    // to the account.
                    account << adb_CancelBatchRecord_get_batchInstanceID(item, env)
                            << adb_CancelBatchRecord_get_batchName(item, env)
                            << adb_CancelBatchRecord_get_keyer(item, env)
                            << std::int64_t{adb_CancelBatchRecord_get_cancelCount(item, env)}
                            << adb_CancelBatchRecord_get_explanation(item, env)
                            << adb_CancelBatchRecord_get_documentLanguage(item, env)
                            << adb_CancelBatchRecord_get_percentComplete(item, env)
                            << std::int64_t{adb_CancelBatchRecord_get_difficulty(item, env)};
                }
            }()),
        "2 0 unset 1 1 unset unset 0 1 77 'B' 0 2 'late' 'fr' 12.5 4"},
    {"GetImageFileList",
        "<GetImageFileListResult><string>001.jpg</string><string>002.jpg</string></GetImageFileListResult>"
        "<errCode>0</errCode>",
        VUK_RESPONSE(GetImageFileListResponse,
            account << adb_GetImageFileListResponse_get_GetImageFileListResult(response, env)),
        "[2] '001.jpg' '002.jpg'"},
    {"DownloadDataFile", "<DownloadDataFileResult>SU1H</DownloadDataFileResult><errCode>0</errCode>",
        VUK_RESPONSE(DownloadDataFileResponse,
            account << adb_DownloadDataFileResponse_get_DownloadDataFileResult(response, env)),
        "bytes:IMG"},
    // Project configuration and dictionaries.
    {"GetConfigVersion", "<GetConfigVersionResult>3.2</GetConfigVersionResult><errCode>0</errCode>",
        VUK_RESPONSE(GetConfigVersionResponse,
            account << adb_GetConfigVersionResponse_get_GetConfigVersionResult(response, env)),
        "'3.2'"},
    {"GetConfigFilenameList", "<errCode>0</errCode>",
        VUK_RESPONSE(GetConfigFilenameListResponse,
            account << adb_GetConfigFilenameListResponse_get_GetConfigFilenameListResult(response, env)),
        "unset"},
    {"DownloadFileFromConfigFolder",
        "<DownloadFileFromConfigFolderResult>H4sIAA==</DownloadFileFromConfigFolderResult><errCode>0</errCode>",
        VUK_RESPONSE(DownloadFileFromConfigFolderResponse,
            account << adb_DownloadFileFromConfigFolderResponse_get_DownloadFileFromConfigFolderResult(response, env)),
        std::string("bytes:\x1f\x8b\x08\x00", 10)},
    {"DownloadDictionary", "<errCode>3</errCode><DownloadDictionaryResult>AA==</DownloadDictionaryResult>",
        VUK_RESPONSE(DownloadDictionaryResponse,
            account << adb_DownloadDictionaryResponse_get_DownloadDictionaryResult(response, env)
                    << std::int64_t{adb_DownloadDictionaryResponse_get_errCode(response, env)}),
        "unset 3"},
    {"GetSocietyListForProject",
        "<GetSocietyListForProjectResult></GetSocietyListForProjectResult><errCode>0</errCode>",
        VUK_RESPONSE(GetSocietyListForProjectResponse,
            account << adb_GetSocietyListForProjectResponse_get_GetSocietyListForProjectResult(response, env)),
        "[0]"},
    // Image-set completion.
    {"CancelBatch", "<errCode>17abc</errCode><more/>",
        VUK_RESPONSE(CancelBatchResponse, account << std::int64_t{adb_CancelBatchResponse_get_errCode(response, env)}),
        "17"},
    {"CompleteBatch", "<errCode>0</errCode>",
        VUK_RESPONSE(
            CompleteBatchResponse, account << std::int64_t{adb_CompleteBatchResponse_get_errCode(response, env)}),
        "0"},
    {"RejectBatch", "<errCode>1</errCode>",
        VUK_RESPONSE(RejectBatchResponse, account << adb_RejectBatchResponse_is_errCode_nil(response, env)), "false"},
    {"LogQVVersion", "<errCode>1</errCode>",
        VUK_RESPONSE(LogQVVersionResponse, account << adb_LogQVVersionResponse_is_errCode_nil(response, env)), "false"},
    // The user and the session.
    {"GetUserGuid", "<GetUserGuidResult>3f2504e0-4f89-11d3-9a0c-0305e82c3301</GetUserGuidResult>",
        VUK_RESPONSE(GetUserGuidResponse,
            account << adb_guid_get_guid(adb_GetUserGuidResponse_get_GetUserGuidResult(response, env), env)),
        "'3f2504e0-4f89-11d3-9a0c-0305e82c3301'"},
    {"GetUserRole", "<GetUserRoleResult>Reviewer</GetUserRoleResult><errCode>0</errCode>",
        VUK_RESPONSE(GetUserRoleResponse,
            account << std::int64_t{adb_batchRole_get_batchRole_enum(
                adb_GetUserRoleResponse_get_GetUserRoleResult(response, env), env)}),
        "2"},
    {"GetCountryCode", "<GetCountryCodeResult></GetCountryCodeResult><errCode>0</errCode>",
        VUK_RESPONSE(
            GetCountryCodeResponse, account << adb_GetCountryCodeResponse_get_GetCountryCodeResult(response, env)),
        "''"},
    {"SetCountryCode", "<errCode>0</errCode>",
        VUK_RESPONSE(SetCountryCodeResponse, account << adb_SetCountryCodeResponse_is_errCode_nil(response, env)),
        "false"},
    {"GetSymKey", "<GetSymKeyResult>AAECAwQFBgcICQoLDA0ODw==</GetSymKeyResult>",
        VUK_RESPONSE(GetSymKeyResponse,
            account << static_cast<std::int64_t>(adb_GetSymKeyResponse_get_GetSymKeyResult(response, env)->size())),
        "16"},
    {"GetInitVector", "",
        VUK_RESPONSE(
            GetInitVectorResponse, account << adb_GetInitVectorResponse_get_GetInitVectorResult(response, env)),
        "unset"},
    // Terms acceptance, societies, the project list.
    {"TCAccepted", "<TCAcceptedResult>True</TCAcceptedResult><errCode>0</errCode>",
        VUK_RESPONSE(TCAcceptedResponse, account << adb_TCAcceptedResponse_get_TCAcceptedResult(response, env)),
        "true"},
    {"SetTCAcceptedDate3", "<errCode>0</errCode>",
        VUK_RESPONSE(
            SetTCAcceptedDate3Response, account << adb_SetTCAcceptedDate3Response_is_errCode_nil(response, env)),
        "false"},
    {"SetUserSocietyForProject", "<errCode>0</errCode>",
        VUK_RESPONSE(SetUserSocietyForProjectResponse,
            account << adb_SetUserSocietyForProjectResponse_is_errCode_nil(response, env)),
        "false"},
    {"GetAvailableProjects",
        "<GetAvailableProjectsResult><ProjectRecord><projectID>P-7</projectID><projName>Parish</projName>"
        "<projDescription>Births &amp; deaths</projDescription><documentLanguage>de</documentLanguage>"
        "<numberOfBatchesToKey>5</numberOfBatchesToKey><numberOfBatchesToArbitrate>1</numberOfBatchesToArbitrate>"
        "<numberOfBatchesToReview>2</numberOfBatchesToReview><percentComplete>37.5</percentComplete>"
        "<difficulty>2</difficulty><locationCodes>DE-BY</locationCodes></ProjectRecord>"
        "</GetAvailableProjectsResult><errCode>0</errCode>",
        VUK_RESPONSE(GetAvailableProjectsResponse,
            [&] {
                // Takes item 0 without asking for the count, because the reply of this case holds
                // exactly one record. A case with more records would need a loop like the one for
                // the cancelled batches.
                adb_ProjectRecord_t *project = adb_ArrayOfProjectRecord_get_ProjectRecord_at(
                    adb_GetAvailableProjectsResponse_get_GetAvailableProjectsResult(response, env), env, 0);
                // Ten words in the order of the expected text. The description is sent with an
                // escaped ampersand and has to come back as the plain character.
                account << adb_ProjectRecord_get_projectID(project, env) << adb_ProjectRecord_get_projName(project, env)
                        << adb_ProjectRecord_get_projDescription(project, env)
                        << adb_ProjectRecord_get_documentLanguage(project, env)
                        << std::int64_t{adb_ProjectRecord_get_numberOfBatchesToKey(project, env)}
                        << std::int64_t{adb_ProjectRecord_get_numberOfBatchesToArbitrate(project, env)}
                        << std::int64_t{adb_ProjectRecord_get_numberOfBatchesToReview(project, env)}
                        << adb_ProjectRecord_get_percentComplete(project, env)
                        << std::int64_t{adb_ProjectRecord_get_difficulty(project, env)}
                        << adb_ProjectRecord_get_locationCodes(project, env);
            }()),
        "'P-7' 'Parish' 'Births & deaths' 'de' 5 1 2 37.5 2 'DE-BY'"},
    // Uploads.
    {"UploadBatchData", "<UploadBatchDataResult>true</UploadBatchDataResult><errCode>0</errCode>",
        VUK_RESPONSE(
            UploadBatchDataResponse, account << adb_UploadBatchDataResponse_get_UploadBatchDataResult(response, env)),
        "true"},
    {"UploadBatchStats", "<UploadBatchStatsResult>false</UploadBatchStatsResult><errCode>0</errCode>",
        VUK_RESPONSE(UploadBatchStatsResponse,
            account << adb_UploadBatchStatsResponse_get_UploadBatchStatsResult(response, env)),
        "false"},
};

// Names each test after its operation in place of a running number, so a case can be picked by a
// filter and keeps its name when the table grows. GoogleTest rejects duplicate names and names
// with characters other than letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keying, VUKAdbKeyingResponseTest, testing::ValuesIn(kResponses),
    [](const auto &info) { return std::string(info.param.operation); });

} // namespace
