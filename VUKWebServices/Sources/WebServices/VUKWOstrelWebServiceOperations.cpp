/*
 * Turns typed calls into SOAP exchanges with the keying service, and the answers into Qt values,
 * records and error codes. The send methods share one path: perform creates the request, a fill
 * lambda sets its fields, the stub sends it, and a convert lambda reads the response before both
 * messages are freed. A request that cannot be filled is not sent and ends in the same error path
 * as a call without a response. There the error is built from the HTTP status, the fault envelope
 * and the engine's own error, and a generic unknown error is finally swapped for the operation's
 * own code where it has one.
 */
#include "VUKWOstrelWebServiceOperations.h"

#include "OstrelWebServiceMessageTypes.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapBase64Decoder.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKSoapTextDiversion.h"
#include "VUKWMessageValues.h"
#include "VUKWOwnedMessage.h"
#include "VUKWSoapFaultReason.h"
#include "VUKWTransportFailure.h"
#include "VUKWUtils.h"
#include "VUKW_axis2_stub_OstrelWebService.h"
#include "VUKWebServicesError.h"
#include "adb_guid.h"

#include <QIODevice>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

using VUKWMessageValues::enumeration;
using VUKWMessageValues::setText;
using VUKWMessageValues::succeeded;
using VUKWMessageValues::text;

// Ends in a slash because actionForOperation appends the operation's name with no separator. Here
// it is only the front part of an action string; nothing in these functions connects to it.
constexpr std::string_view kActionPrefix = "http://localhost/OstrelWebService/";
// GetBatch's error code for a user whose daily allowance of sets is used up.
constexpr std::int32_t kDailyQuotaExceededCode = 2;

// The message functions of each operation, found by its request type.
template<class Request> struct Messages;

// Binds a request type to its response type, wire name and message functions. Everything is found
// by token pasting: GetBatch leads to adb_GetBatch_t, adb_GetBatchResponse_t, adb_GetBatch_create
// and the stub function ending in GetBatch, so a name must be spelt alike in all of them. The
// primary template is declared but not defined, so perform on a request type without an entry does
// not compile.
#define VUKW_KEYING_MESSAGES(Op)                                                                                       \
    template<> struct Messages<adb_##Op##_t> {                                                                         \
        using Response = adb_##Op##Response_t;                                                                         \
        static constexpr const char *name = kVUKWOstrelWebServiceOperation##Op;                                        \
        static constexpr auto create = &adb_##Op##_create;                                                             \
        static constexpr auto send = &VUKW_axis2_stub_op_OstrelWebService_##Op;                                        \
        static constexpr auto freeRequest = &adb_##Op##_free;                                                          \
        static constexpr auto freeResponse = &adb_##Op##Response_free;                                                 \
    }

// A new operation needs its line here before a send method can pass its request type to perform.
// The order of the entries has no effect.
VUKW_KEYING_MESSAGES(GetUserGuid);
VUKW_KEYING_MESSAGES(CancelBatch);
VUKW_KEYING_MESSAGES(CompleteBatch);
VUKW_KEYING_MESSAGES(DownloadDataFile);
VUKW_KEYING_MESSAGES(DownloadDictionary);
VUKW_KEYING_MESSAGES(DownloadFileFromConfigFolder);
VUKW_KEYING_MESSAGES(GetAvailableProjects);
VUKW_KEYING_MESSAGES(GetBatch);
VUKW_KEYING_MESSAGES(GetCancelledBatches);
VUKW_KEYING_MESSAGES(GetConfigFilenameList);
VUKW_KEYING_MESSAGES(GetConfigVersion);
VUKW_KEYING_MESSAGES(GetCountryCode);
VUKW_KEYING_MESSAGES(GetImageFileList);
VUKW_KEYING_MESSAGES(GetInitVector);
VUKW_KEYING_MESSAGES(GetMaxBatchesAllowed);
VUKW_KEYING_MESSAGES(GetSocietyListForProject);
VUKW_KEYING_MESSAGES(GetSpecificBatch);
VUKW_KEYING_MESSAGES(GetStartNowBatch);
VUKW_KEYING_MESSAGES(GetSymKey);
VUKW_KEYING_MESSAGES(GetUserRole);
VUKW_KEYING_MESSAGES(LogQVVersion);
VUKW_KEYING_MESSAGES(RejectBatch);
VUKW_KEYING_MESSAGES(SetCountryCode);
VUKW_KEYING_MESSAGES(SetTCAcceptedDate3);
VUKW_KEYING_MESSAGES(SetUserSocietyForProject);
VUKW_KEYING_MESSAGES(TCAccepted);
VUKW_KEYING_MESSAGES(UploadBatchData);
VUKW_KEYING_MESSAGES(UploadBatchStats);

#undef VUKW_KEYING_MESSAGES

// Where an operation's error comes from when it got no response: the
// envelope alone, or the exchange's HTTP status first (401: Unauthorized).
enum class ErrorMapping { Envelope, Client };

// Tells at compile time whether a convert lambda returns a bare value or a whole VUKWReply.
// perform uses it to choose between storing the result as the reply's value and taking over the
// reply as it is.
template<class T> struct IsReply : std::false_type {
};
template<class T> struct IsReply<VUKWReply<T>> : std::true_type {
};

// One operation's exchange: the request made by `fill` on a fresh message
// (no request, no call), the response read by `convert` (into the result, or
// into a whole reply for the operations that add errors of their own), the
// fault mapping when there is no response, and both messages freed.
template<class Request, class Result, class Fill, class Convert>
VUKWReply<Result> perform(VUKSoapStub &stub, VUKSoapEnvironment &env, ErrorMapping mapping, Fill fill, Convert convert)
{
    using M = Messages<Request>;
    // The owner holds the message together with its free function, so each way out of perform
    // releases it. A create that returns null is treated below like a request that could not be
    // filled.
    VUKWOwnedMessage<Request> request(M::create(&env), M::freeRequest, env);
    // Emptying the owner is what stops the send below. Without it, a request with only some of its
    // fields set would go out to the service.
    if (request && !fill(request.get()))
        request.reset();
    // The call happens in this initializer and blocks the rest of the function until it is over. A
    // null response therefore covers three cases: the request was not created, it was not filled,
    // or it was sent and brought no response.
    VUKWOwnedMessage<typename M::Response> response(
        request ? M::send(&stub, &env, request.get()) : nullptr, M::freeResponse, env);

    VUKWReply<Result> reply;
    if (!response) {
        // The stub may have no service client. The Client mapping then gets a null client and the
        // Envelope mapping a null envelope, and the functions they call have to accept that.
        const VUKSoapServiceClient *client = stub.serviceClient();
        reply.error = mapping == ErrorMapping::Client
            ? VUKWOstrelWebServiceOperations::processErrorResponseForOperation(M::name, client)
            : VUKWOstrelWebServiceOperations::processErrorResponseForOperation(
                M::name, client ? client->lastResponseEnvelope() : nullptr);
        // What the engine knew goes with it: a refused connection, a timeout
        // and an untrusted certificate all end here without a response.
        if (const VUKError engine = VUKWTransportFailure::engineError(env.errorNumber(), env.errorMessage()))
            reply.error.setUnderlyingError(engine);
    } else if constexpr (IsReply<std::invoke_result_t<Convert, typename M::Response *>>::value) {
        // A convert of this kind can report an error although the service answered, as GetBatch
        // does when no set comes back. That error still passes through replacingUnknown below.
        reply = convert(response.get());
    } else {
        reply.value = convert(response.get());
    }
    // Has to come after the engine's error was attached above, because the replacement copies the
    // underlying error from the one it is given. Attached later, it would need a second path for
    // replaced errors.
    reply.error = VUKWOstrelWebServiceOperations::replacingUnknown(M::name, reply.error);
    return reply;
}

// A request without fields.
constexpr auto noFields = [](auto *) { return true; };

// Wraps the key in the enumeration message that the batchOp fields take. The setter wants a signed
// number, so keys up to 2147483647 keep their value, while 4294967295 would become -1.
adb_batchOP_t *batchOP(std::uint32_t operationKey, VUKSoapEnvironment &env)
{
    return enumeration(
        &adb_batchOP_create, &adb_batchOP_set_batchOP_enum, static_cast<std::int32_t>(operationKey), env);
}

// A base64 field's value: the bytes as they are.
VUKSoapBase64Binary *base64(const QByteArray &data)
{
    // The string is built from pointer and length, so zero bytes inside the data do not cut it
    // short. The object leaves this function as a raw pointer, without an owner, so the caller
    // must pass it straight on to a setter.
    return std::make_unique<VUKSoapBase64Binary>(
        VUKSoapBase64Binary::fromPlain(std::string(data.constData(), static_cast<std::size_t>(data.size()))))
        .release();
}

// Gives -1 when the element is absent, so the getter is not called on null and the record still
// receives a number.
std::int32_t keyerNumber(adb_KeyerType_t *keyer, VUKSoapEnvironment &env)
{
    return keyer ? adb_KeyerType_get_KeyerType_enum(keyer, &env) : -1;
}

// Uses the same -1 for an absent element as keyerNumber.
std::int32_t statusNumber(adb_batchStatus_t *status, VUKSoapEnvironment &env)
{
    return status ? adb_batchStatus_get_batchStatus_enum(status, &env) : -1;
}

// Expects an item that is not null; the loop in sendGetAvailableProjectsRequest checks that before
// calling. The arguments go by position, and several neighbours are texts made by the same helper,
// so two of them swapped would still compile.
VUKWProjectRecord projectRecord(adb_ProjectRecord_t *item, VUKSoapEnvironment &env)
{
    return VUKWProjectRecord(text(adb_ProjectRecord_get_projectID(item, &env)),
        text(adb_ProjectRecord_get_projName(item, &env)), text(adb_ProjectRecord_get_projDescription(item, &env)),
        text(adb_ProjectRecord_get_documentLanguage(item, &env)),
        adb_ProjectRecord_get_numberOfBatchesToKey(item, &env),
        adb_ProjectRecord_get_numberOfBatchesToArbitrate(item, &env),
        adb_ProjectRecord_get_numberOfBatchesToReview(item, &env), adb_ProjectRecord_get_percentComplete(item, &env),
        adb_ProjectRecord_get_difficulty(item, &env), text(adb_ProjectRecord_get_locationCodes(item, &env)));
}

// A set record, none when absent or with id 0 (the service's "no set").
std::optional<VUKWBatchRecord> batchRecord(adb_BatchRecord_t *record, VUKSoapEnvironment &env)
{
    // The null test has to stand first, since the id is read from the record itself. Both cases
    // give the same empty result, so a caller cannot tell an absent record from one with id 0.
    if (!record || adb_BatchRecord_get_batchID(record, &env) == 0)
        return std::nullopt;
    // The record outlives the response, which perform frees once convert has run, so nothing in it
    // may point into the message. That is why the fields are converted here instead of being
    // handed on as message pointers.
    return VUKWBatchRecord(adb_BatchRecord_get_batchID(record, &env), text(adb_BatchRecord_get_batchName(record, &env)),
        keyerNumber(adb_BatchRecord_get_keyer(record, &env), env),
        statusNumber(adb_BatchRecord_get_status(record, &env), env),
        VUKWUtils::dateFromAxisDate(adb_BatchRecord_get_expirationDate(record, &env)),
        text(adb_BatchRecord_get_projectID(record, &env)), text(adb_BatchRecord_get_projectName(record, &env)),
        adb_BatchRecord_get_documentCount(record, &env), text(adb_BatchRecord_get_imagePath(record, &env)));
}

// Applies the rule of batchRecord, none when absent or with id 0, to a message type with its own
// set of getters. The first nine arguments follow the same order as there; language, percentage
// and difficulty come after them.
std::optional<VUKWStartNowBatchRecord> startNowBatchRecord(adb_StartNowBatchRecord_t *record, VUKSoapEnvironment &env)
{
    if (!record || adb_StartNowBatchRecord_get_batchID(record, &env) == 0)
        return std::nullopt;
    return VUKWStartNowBatchRecord(adb_StartNowBatchRecord_get_batchID(record, &env),
        text(adb_StartNowBatchRecord_get_batchName(record, &env)),
        keyerNumber(adb_StartNowBatchRecord_get_keyer(record, &env), env),
        statusNumber(adb_StartNowBatchRecord_get_status(record, &env), env),
        VUKWUtils::dateFromAxisDate(adb_StartNowBatchRecord_get_expirationDate(record, &env)),
        text(adb_StartNowBatchRecord_get_projectID(record, &env)),
        text(adb_StartNowBatchRecord_get_projectName(record, &env)),
        adb_StartNowBatchRecord_get_documentCount(record, &env),
        text(adb_StartNowBatchRecord_get_imagePath(record, &env)),
        text(adb_StartNowBatchRecord_get_documentLanguage(record, &env)),
        adb_StartNowBatchRecord_get_percentComplete(record, &env),
        adb_StartNowBatchRecord_get_difficulty(record, &env));
}

// A cancelled set, none when absent or with id 0.
std::optional<VUKWCancelBatchRecord> cancelBatchRecord(adb_CancelBatchRecord_t *item, VUKSoapEnvironment &env)
{
    // The id tested here is batchInstanceID, not the batchID of the other records. Accepting null
    // lets the loop over the cancelled sets pass list entries in unchecked.
    if (!item || adb_CancelBatchRecord_get_batchInstanceID(item, &env) == 0)
        return std::nullopt;
    // As in the other record makers, the arguments must keep the constructor's order, and here the
    // keyer comes after the project's name instead of after the set's name.
    return VUKWCancelBatchRecord(adb_CancelBatchRecord_get_batchInstanceID(item, &env),
        text(adb_CancelBatchRecord_get_batchName(item, &env)), text(adb_CancelBatchRecord_get_projectID(item, &env)),
        text(adb_CancelBatchRecord_get_projectName(item, &env)),
        keyerNumber(adb_CancelBatchRecord_get_keyer(item, &env), env),
        adb_CancelBatchRecord_get_cancelCount(item, &env), text(adb_CancelBatchRecord_get_explanation(item, &env)),
        text(adb_CancelBatchRecord_get_documentLanguage(item, &env)),
        adb_CancelBatchRecord_get_percentComplete(item, &env), adb_CancelBatchRecord_get_difficulty(item, &env));
}

// An upload's answer: true is the only success.
VUKWReply<bool> uploadAnswer(bool accepted, std::int64_t refusal)
{
    if (accepted)
        return {true, VUKError()};
    // The exchange itself worked, but the service answered false. The caller's code turns that
    // into an error, so a refused upload cannot be mistaken for a finished one by looking at the
    // error alone.
    return {false, VUKWebServicesErrorWithCode(refusal)};
}

} // namespace

// Looks for an entry equal to the whole name; a prefix of an operation's name does not count.
bool VUKWOstrelWebServiceOperations::isOperation(std::string_view operation)
{
    return std::find(kOperations.begin(), kOperations.end(), operation) != kOperations.end();
}

// Whatever is not in the list counts as not idempotent, unknown names included. A newly added
// operation therefore gets false until someone lists it.
bool VUKWOstrelWebServiceOperations::isIdempotent(std::string_view operation)
{
    return std::find(kIdempotentOperations.begin(), kIdempotentOperations.end(), operation)
        != kIdempotentOperations.end();
}

// Joins prefix and name without asking isOperation, so a misspelt name gives a well-formed but
// wrong action. An empty name gives the bare prefix.
std::string VUKWOstrelWebServiceOperations::actionForOperation(std::string_view operation)
{
    std::string action(kActionPrefix);
    action += operation;
    return action;
}

VUKWReply<QString> VUKWOstrelWebServiceOperations::sendGetUserGuidRequest(VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    // The first call of every sign-in: its 401 is the service refusing the
    // credential, which the sign-in must tell from a failure of the service.
    return perform<adb_GetUserGuid_t, QString>(stub, env, ErrorMapping::Client, noFields, [&](auto *response) {
        return VUKWMessageValues::guidText(adb_GetUserGuidResponse_get_GetUserGuidResult(response, &env), env);
    });
}

// The value is the service's errCode, passed on without being interpreted. An empty error
// therefore says only that a response came; whether the set was cancelled has to be judged from
// the value.
VUKWReply<qint64> VUKWOstrelWebServiceOperations::sendCancelBatchRequest(std::int64_t batchId, std::int32_t batchReason,
    const QString &reasonString, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_CancelBatch_t, qint64>(
        stub, env, ErrorMapping::Client,
        [&](adb_CancelBatch_t *request) {
            // The chain stops at the first setter that fails, and its false makes perform drop the
            // request. The reason's enumeration message is made only after the id was set, so an
            // early failure leaves no object behind.
            return succeeded(adb_CancelBatch_set_batchID(request, &env, batchId))
                && succeeded(adb_CancelBatch_set_bcr(request, &env,
                    enumeration(&adb_BatchCancelReason_create, &adb_BatchCancelReason_set_BatchCancelReason_enum,
                        batchReason, env)))
                && setText(&adb_CancelBatch_set_reason, request, env, reasonString);
        },
        [&](auto *response) { return qint64(adb_CancelBatchResponse_get_errCode(response, &env)); });
}

// Follows the convention of sendCancelBatchRequest: the errCode is the reply's value and does not
// become an error here.
VUKWReply<qint64> VUKWOstrelWebServiceOperations::sendCompleteBatchRequest(
    std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_CompleteBatch_t, qint64>(
        stub, env, ErrorMapping::Client,
        [&](adb_CompleteBatch_t *request) { return succeeded(adb_CompleteBatch_set_batchID(request, &env, batchId)); },
        [&](auto *response) { return qint64(adb_CompleteBatchResponse_get_errCode(response, &env)); });
}

namespace {

// DownloadDataFile's request fields, whatever becomes of the file.
auto dataFileRequest(std::int64_t batchId, const QString &fileName, VUKSoapEnvironment &env)
{
    // The id is copied because it is a parameter of this function and would be gone when the
    // lambda runs. The name and the environment are references to the caller's objects, so the
    // lambda may not outlive the send method's call; both overloads pass it directly to perform,
    // which runs it before returning.
    return [batchId, &fileName, &env](adb_DownloadDataFile_t *request) {
        return succeeded(adb_DownloadDataFile_set_batchID(request, &env, batchId))
            && setText(&adb_DownloadDataFile_set_fileName, request, env, fileName);
    };
}

} // namespace

// Holds the whole file in memory; the overload that takes a device is the one for large files.
// With the Envelope mapping a 401 is not singled out here, but ends as an unknown error carrying
// the fault's reason, if there is one.
VUKWReply<QByteArray> VUKWOstrelWebServiceOperations::sendDownloadDataFileRequest(
    std::int64_t batchId, const QString &fileName, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_DownloadDataFile_t, QByteArray>(
        stub, env, ErrorMapping::Envelope, dataFileRequest(batchId, fileName, env), [&](auto *response) {
            return VUKWMessageValues::bytes(adb_DownloadDataFileResponse_get_DownloadDataFileResult(response, &env));
        });
}

// Bytes reach the device before it is known whether the exchange succeeds, and a later failure
// does not take them back. On an error the caller has to treat what was written as incomplete. The
// device must already be open for writing.
VUKWReply<bool> VUKWOstrelWebServiceOperations::sendDownloadDataFileRequest(
    std::int64_t batchId, const QString &fileName, QIODevice &into, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    // The result's base64 text is decoded while the reply arrives and its
    // bytes go straight into `into`: neither the reply nor the file is held.
    VUKSoapBase64Decoder decoder([&into](std::string_view bytes) {
        // A partial write counts as a failure just like the -1 that QIODevice returns on an error.
        // With 4096 bytes offered and 4000 taken, the comparison gives false, since the missing 96
        // would leave a gap in the file.
        return into.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    });
    // The path names the nesting of the reply's elements from the outside in, so it has to change
    // if the result's place in the message does. The decoder's answer is returned to the reader,
    // so a bad character or a failed write is not lost on the way.
    VUKSoapTextDiversion diversion{{"Envelope", "Body", "DownloadDataFileResponse", "DownloadDataFileResult"},
        [&decoder](std::string_view text) { return decoder.append(text); }};
    // Takes the diversion out of the environment on each way out, an exception included. It is
    // declared after the decoder and the diversion and so is destroyed before them; otherwise the
    // environment would keep a pointer to a dead local, and a later call with it would use that.
    struct Diverted {
        VUKSoapEnvironment &env;
        ~Diverted() { env.setReplyTextDiversion(nullptr); }
    } diverted{env};
    // Must be set before perform, because the text is diverted while the reply is being read
    // inside the send.
    env.setReplyTextDiversion(&diversion);
    return perform<adb_DownloadDataFile_t, bool>(
        stub, env, ErrorMapping::Envelope, dataFileRequest(batchId, fileName, env), [&](auto *response) {
            // The result was taken out of the reply as it came: the
            // response holds the other fields only.
            (void)response;
            // A reply without an error can still have the value false, namely when the diversion
            // did not see the result element. The caller has to check both before using the file.
            VUKWReply<bool> reply;
            // Base64 works in groups of four characters for three bytes: QUJD is ABC, while a text
            // that stops after QUJ has lost its last character. Only at the end can this be told,
            // since a piece that arrives midway may well stop inside a group.
            if (!decoder.finish()) // the text ended inside a quad: no base64
                reply.error = VUKWebServicesUnknownError();
            else
                reply.value = diversion.seen;
            return reply;
        });
}

// replacingUnknown has no code for this operation, so a failure stays an unknown error with the
// fault's reason as its text. The same holds for the other downloads and for the configuration
// queries.
VUKWReply<QByteArray> VUKWOstrelWebServiceOperations::sendDownloadDictionaryRequest(
    const QString &name, const QString &version, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_DownloadDictionary_t, QByteArray>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_DownloadDictionary_t *request) {
            return setText(&adb_DownloadDictionary_set_DictionaryName, request, env, name)
                && setText(&adb_DownloadDictionary_set_version, request, env, version);
        },
        [&](auto *response) {
            return VUKWMessageValues::bytes(
                adb_DownloadDictionaryResponse_get_DownloadDictionaryResult(response, &env));
        });
}

// File name and project are both plain texts, so swapping them compiles; the file name comes first
// in the parameters.
VUKWReply<QByteArray> VUKWOstrelWebServiceOperations::sendDownloadFileFromConfigFolderRequest(
    const QString &fileName, const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_DownloadFileFromConfigFolder_t, QByteArray>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_DownloadFileFromConfigFolder_t *request) {
            return setText(&adb_DownloadFileFromConfigFolder_set_filename, request, env, fileName)
                && setText(&adb_DownloadFileFromConfigFolder_set_projectId, request, env, projectId);
        },
        [&](auto *response) {
            return VUKWMessageValues::bytes(
                adb_DownloadFileFromConfigFolderResponse_get_DownloadFileFromConfigFolderResult(response, &env));
        });
}

// The optional separates two outcomes: a response without projects gives an empty list, while a
// call without a response leaves the value unset and the error filled.
VUKWReply<std::optional<QList<VUKWProjectRecord>>> VUKWOstrelWebServiceOperations::sendGetAvailableProjectsRequest(
    const QString &language, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetAvailableProjects_t, std::optional<QList<VUKWProjectRecord>>>(
        stub, env, ErrorMapping::Client,
        [&](adb_GetAvailableProjects_t *request) {
            return setText(&adb_GetAvailableProjects_set_LanguageCode, request, env, language);
        },
        [&](auto *response) {
            adb_ArrayOfProjectRecord_t *list
                = adb_GetAvailableProjectsResponse_get_GetAvailableProjectsResult(response, &env);
            QList<VUKWProjectRecord> projects;
            // An absent list counts as length 0, which skips the loop and with it the getter that
            // would need the list.
            const int count = list ? adb_ArrayOfProjectRecord_sizeof_ProjectRecord(list, &env) : 0;
            for (int i = 0; i < count; ++i) {
                // Null entries are passed over, so the result can be shorter than the count, and a
                // position in it need not be the position in the message.
                if (adb_ProjectRecord_t *item = adb_ArrayOfProjectRecord_get_ProjectRecord_at(list, &env, i))
                    projects.append(projectRecord(item, env));
            }
            return std::optional(projects);
        });
}

// Here a response without a set is an error, which is why convert returns a whole reply instead of
// a value. Callers get either a set or an error code.
VUKWReply<std::optional<VUKWBatchRecord>> VUKWOstrelWebServiceOperations::sendGetBatchRequest(
    const QString &projectId, std::uint32_t operationKey, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetBatch_t, std::optional<VUKWBatchRecord>>(
        stub, env, ErrorMapping::Client,
        [&](adb_GetBatch_t *request) {
            return setText(&adb_GetBatch_set_projectID, request, env, projectId)
                && succeeded(adb_GetBatch_set_batchOp(request, &env, batchOP(operationKey, env)));
        },
        [&](auto *response) -> VUKWReply<std::optional<VUKWBatchRecord>> {
            std::optional<VUKWBatchRecord> batch
                = batchRecord(adb_GetBatchResponse_get_GetBatchResult(response, &env), env);
            // A set that came back wins: the service's error code is not looked at in that case.
            if (batch)
                return {std::move(batch), VUKError()};
            // Only code 2 means the used-up allowance. Any other code, 0 included, becomes the
            // general download error, so an answer with neither a set nor a code is still
            // reported.
            const bool quotaUsedUp = adb_GetBatchResponse_get_errorCode(response, &env) == kDailyQuotaExceededCode;
            return {std::nullopt,
                VUKWebServicesErrorWithCode(
                    quotaUsedUp ? VUKWebServicesErrorBatchDailyQuotaExceeded : VUKWebServicesErrorCannotDownloadBatch)};
        });
}

// Returns an empty list when the service answers with no cancelled sets, and an unset value when
// there was no response.
VUKWReply<std::optional<QList<VUKWCancelBatchRecord>>> VUKWOstrelWebServiceOperations::sendGetCancelledBatchesRequest(
    std::uint32_t operationKey, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetCancelledBatches_t, std::optional<QList<VUKWCancelBatchRecord>>>(
        stub, env, ErrorMapping::Client,
        [&](adb_GetCancelledBatches_t *request) {
            return succeeded(adb_GetCancelledBatches_set_batchOp(request, &env, batchOP(operationKey, env)));
        },
        [&](auto *response) {
            adb_ArrayOfCancelBatchRecord_t *list
                = adb_GetCancelledBatchesResponse_get_GetCancelledBatchesResult(response, &env);
            QList<VUKWCancelBatchRecord> batches;
            const int count = list ? adb_ArrayOfCancelBatchRecord_sizeof_CancelBatchRecord(list, &env) : 0;
            for (int i = 0; i < count; ++i) {
                // Absent entries and those with id 0 drop out here: of three entries with the ids
                // 7, 0 and 9, two records remain, in the service's order.
                if (std::optional<VUKWCancelBatchRecord> batch
                    = cancelBatchRecord(adb_ArrayOfCancelBatchRecord_get_CancelBatchRecord_at(list, &env, i), env))
                    batches.append(std::move(*batch));
            }
            return std::optional(batches);
        });
}

VUKWReply<std::optional<QStringList>> VUKWOstrelWebServiceOperations::sendGetConfigFilenameListRequest(
    const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetConfigFilenameList_t, std::optional<QStringList>>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_GetConfigFilenameList_t *request) {
            return setText(&adb_GetConfigFilenameList_set_projectId, request, env, projectId);
        },
        [&](auto *response) {
            // Wrapped in an optional even when the list is empty, so that a project without
            // configuration files can be told from a failed call.
            return std::optional(VUKWMessageValues::stringList(
                adb_GetConfigFilenameListResponse_get_GetConfigFilenameListResult(response, &env), env));
        });
}

// The version is handed on as text; it is neither parsed nor compared here.
VUKWReply<QString> VUKWOstrelWebServiceOperations::sendGetConfigVersionRequest(
    const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetConfigVersion_t, QString>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_GetConfigVersion_t *request) {
            return setText(&adb_GetConfigVersion_set_projectId, request, env, projectId);
        },
        [&](auto *response) { return text(adb_GetConfigVersionResponse_get_GetConfigVersionResult(response, &env)); });
}

// Pairs with sendSetCountryCodeRequest, which writes the same setting. The text is passed on
// without checking that it has the form of a country code.
VUKWReply<QString> VUKWOstrelWebServiceOperations::sendGetCountryCodeRequest(VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetCountryCode_t, QString>(stub, env, ErrorMapping::Envelope, noFields,
        [&](auto *response) { return text(adb_GetCountryCodeResponse_get_GetCountryCodeResult(response, &env)); });
}

VUKWReply<std::optional<QStringList>> VUKWOstrelWebServiceOperations::sendGetImageFileListRequest(
    std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetImageFileList_t, std::optional<QStringList>>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_GetImageFileList_t *request) {
            return succeeded(adb_GetImageFileList_set_batchID(request, &env, batchId));
        },
        [&](auto *response) {
            // As with the other lists, a set without images gives an empty list, not an unset
            // value.
            return std::optional(VUKWMessageValues::stringList(
                adb_GetImageFileListResponse_get_GetImageFileListResult(response, &env), env));
        });
}

// The bytes are passed on without a check of their length, so the caller has to make sure that
// they fit what it needs. An empty array may also come with an error, so that is to be looked at
// first.
VUKWReply<QByteArray> VUKWOstrelWebServiceOperations::sendGetInitVectorRequest(
    VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetInitVector_t, QByteArray>(stub, env, ErrorMapping::Envelope, noFields, [&](auto *response) {
        return VUKWMessageValues::bytes(adb_GetInitVectorResponse_get_GetInitVectorResult(response, &env));
    });
}

// The number is a limit only when the reply has no error; without a response it was not set from
// the service's answer.
VUKWReply<qint64> VUKWOstrelWebServiceOperations::sendGetMaxBatchesAllowedRequest(
    VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetMaxBatchesAllowed_t, qint64>(stub, env, ErrorMapping::Client, noFields, [&](auto *response) {
        return qint64(adb_GetMaxBatchesAllowedResponse_get_GetMaxBatchesAllowedResult(response, &env));
    });
}

VUKWReply<std::optional<QStringList>> VUKWOstrelWebServiceOperations::sendGetSocietyListForProjectRequest(
    const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetSocietyListForProject_t, std::optional<QStringList>>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_GetSocietyListForProject_t *request) {
            return setText(&adb_GetSocietyListForProject_set_ProjectID, request, env, projectId);
        },
        [&](auto *response) {
            // An empty list means that the service named no societies for the project, while a
            // missing value means that it did not answer.
            return std::optional(VUKWMessageValues::stringList(
                adb_GetSocietyListForProjectResponse_get_GetSocietyListForProjectResult(response, &env), env));
        });
}

// In contrast to sendGetBatchRequest, a response without a set is not an error here. Both the
// error and the value can be empty, so callers must test the optional before using the set.
VUKWReply<std::optional<VUKWBatchRecord>> VUKWOstrelWebServiceOperations::sendGetSpecificBatchRequest(
    std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetSpecificBatch_t, std::optional<VUKWBatchRecord>>(
        stub, env, ErrorMapping::Client,
        [&](adb_GetSpecificBatch_t *request) {
            // The caller's set id goes into a field called ExternalBatchInstanceID, not batchID as
            // in the other requests.
            return succeeded(adb_GetSpecificBatch_set_ExternalBatchInstanceID(request, &env, batchId));
        },
        [&](auto *response) {
            return batchRecord(adb_GetSpecificBatchResponse_get_GetSpecificBatchResult(response, &env), env);
        });
}

// Like sendGetSpecificBatchRequest, reports "no set" as an empty value without an error.
VUKWReply<std::optional<VUKWStartNowBatchRecord>> VUKWOstrelWebServiceOperations::sendGetStartNowBatchRequest(
    VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetStartNowBatch_t, std::optional<VUKWStartNowBatchRecord>>(
        stub, env, ErrorMapping::Client, noFields, [&](auto *response) {
            return startNowBatchRecord(adb_GetStartNowBatchResponse_get_GetStartNowBatchResult(response, &env), env);
        });
}

// A separate exchange from sendGetInitVectorRequest, with its own error. A caller that needs both
// values has to check both replies. The length of the bytes is not checked here either.
VUKWReply<QByteArray> VUKWOstrelWebServiceOperations::sendGetSymKeyRequest(VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetSymKey_t, QByteArray>(stub, env, ErrorMapping::Envelope, noFields, [&](auto *response) {
        return VUKWMessageValues::bytes(adb_GetSymKeyResponse_get_GetSymKeyResult(response, &env));
    });
}

VUKWReply<std::int32_t> VUKWOstrelWebServiceOperations::sendGetUserRoleRequest(
    VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_GetUserRole_t, std::int32_t>(stub, env, ErrorMapping::Client, noFields, [&](auto *response) {
        adb_batchRole_t *role = adb_GetUserRoleResponse_get_GetUserRoleResult(response, &env);
        // The -1 stands for an answer that came without a role. When the call fails, convert does
        // not run, so the error and not the number tells of that.
        return role ? adb_batchRole_get_batchRole_enum(role, &env) : -1;
    });
}

// Returns only an error, as the response carries nothing that is read. Any response counts as
// success, which is why convert just gives true and perform's value is thrown away. The other
// methods that return a bare VUKError work in the same way.
VUKError VUKWOstrelWebServiceOperations::sendLogQVVersionRequest(
    std::int64_t batchId, const QString &version, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_LogQVVersion_t, bool>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_LogQVVersion_t *request) {
            return succeeded(adb_LogQVVersion_set_batchID(request, &env, batchId))
                && setText(&adb_LogQVVersion_set_version, request, env, version);
        },
        [](auto *) { return true; })
        .error;
}

// A failure that would be unknown comes back as the code for a set that could not be rejected, by
// way of replacingUnknown. A 401 keeps its own code, because this operation uses the Client
// mapping.
VUKError VUKWOstrelWebServiceOperations::sendRejectBatchRequest(
    std::int64_t batchId, std::int32_t rejectionType, qint64 duration, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_RejectBatch_t, bool>(
        stub, env, ErrorMapping::Client,
        [&](adb_RejectBatch_t *request) {
            // The field for the duration has 32 bits, while the parameter has 64. Only the low
            // half goes out: 2^32 + 5 would be sent as 5, so durations have to fit into 32 bits to
            // arrive whole.
            return succeeded(adb_RejectBatch_set_batchID(request, &env, batchId))
                && succeeded(adb_RejectBatch_set_rejectType(request, &env,
                    enumeration(
                        &adb_RejectionType_create, &adb_RejectionType_set_RejectionType_enum, rejectionType, env)))
                && succeeded(adb_RejectBatch_set_duration(request, &env, VUKWMessageValues::low32Bits(duration)));
        },
        [](auto *) { return true; })
        .error;
}

// The code is sent as given. An empty error means that the service responded, since the response
// itself is not read.
VUKError VUKWOstrelWebServiceOperations::sendSetCountryCodeRequest(
    const QString &countryCode, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_SetCountryCode_t, bool>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_SetCountryCode_t *request) {
            return setText(&adb_SetCountryCode_set_countryCode, request, env, countryCode);
        },
        [](auto *) { return true; })
        .error;
}

VUKError VUKWOstrelWebServiceOperations::sendSetTCAcceptedDate3Request(std::int64_t sourceId,
    const QString &sourceDescription, const QString &countryCode, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_SetTCAcceptedDate3_t, bool>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_SetTCAcceptedDate3_t *request) {
            // The source id is cut to its low 32 bits like the duration in sendRejectBatchRequest,
            // so larger ids would not arrive unchanged.
            return succeeded(adb_SetTCAcceptedDate3_set_sourceID(request, &env, VUKWMessageValues::low32Bits(sourceId)))
                && setText(&adb_SetTCAcceptedDate3_set_sourceDescription, request, env, sourceDescription)
                && setText(&adb_SetTCAcceptedDate3_set_countryCode, request, env, countryCode);
        },
        [](auto *) { return true; })
        .error;
}

// Society and project are both texts and go into differently named fields, so the order of the
// arguments matters and the compiler does not guard it.
VUKError VUKWOstrelWebServiceOperations::sendSetUserSocietyForProjectRequest(
    const QString &society, const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_SetUserSocietyForProject_t, bool>(
        stub, env, ErrorMapping::Envelope,
        [&](adb_SetUserSocietyForProject_t *request) {
            return setText(&adb_SetUserSocietyForProject_set_SocietyName, request, env, society)
                && setText(&adb_SetUserSocietyForProject_set_ProjectID, request, env, projectId);
        },
        [](auto *) { return true; })
        .error;
}

// A false from the service is an ordinary answer here and sets no error, unlike the false of an
// upload. Callers should look at the error first and then at the value.
VUKWReply<bool> VUKWOstrelWebServiceOperations::sendTCAcceptedRequest(VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_TCAccepted_t, bool>(stub, env, ErrorMapping::Envelope, noFields,
        [&](auto *response) { return adb_TCAcceptedResponse_get_TCAcceptedResult(response, &env); });
}

namespace {

// UploadBatchData with the value `data()` makes (called only when it is set).
VUKWReply<bool> uploadBatchData(const std::function<VUKSoapBase64Binary *()> &data, std::int64_t batchId,
    VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_UploadBatchData_t, bool>(
        stub, env, ErrorMapping::Client,
        [&](adb_UploadBatchData_t *request) {
            // The order matters: data() returns a raw pointer that only the setter receives. Made
            // before the id was set, the object would have no receiver if that first setter
            // failed.
            return succeeded(adb_UploadBatchData_set_batchID(request, &env, batchId))
                && succeeded(adb_UploadBatchData_set_data(request, &env, data()));
        },
        [&](auto *response) {
            return uploadAnswer(adb_UploadBatchDataResponse_get_UploadBatchDataResult(response, &env),
                VUKWebServicesErrorCannotUploadBatchData);
        });
}

} // namespace

VUKWReply<bool> VUKWOstrelWebServiceOperations::sendUploadBatchDataRequest(
    const QByteArray &data, std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    // Capturing by reference is enough, because the function runs inside perform, before this call
    // returns and while the caller's array still exists.
    return uploadBatchData([&] { return base64(data); }, batchId, stub, env);
}

// Hands over a source of bytes instead of the bytes themselves and does not read from it here. The
// rest of the exchange, the refusal code included, is the same as for the overload with an array.
VUKWReply<bool> VUKWOstrelWebServiceOperations::sendUploadBatchDataRequest(
    const std::shared_ptr<VUKSoapByteSource> &data, std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return uploadBatchData(
        [&] { return std::make_unique<VUKSoapBase64Binary>(VUKSoapBase64Binary::fromSource(data)).release(); }, batchId,
        stub, env);
}

VUKWReply<bool> VUKWOstrelWebServiceOperations::sendUploadBatchStatsRequest(
    const QByteArray &data, std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env)
{
    return perform<adb_UploadBatchStats_t, bool>(
        stub, env, ErrorMapping::Client,
        [&](adb_UploadBatchStats_t *request) {
            // The data is copied into the base64 object only once the id was set, so a failed
            // first setter costs no copy.
            return succeeded(adb_UploadBatchStats_set_batchID(request, &env, batchId))
                && succeeded(adb_UploadBatchStats_set_data(request, &env, base64(data)));
        },
        [&](auto *response) {
            // The statistics have their own refusal code, which is also the one replacingUnknown
            // gives this operation. A refused upload and an unexplained failure thus look the same
            // by code.
            return uploadAnswer(adb_UploadBatchStatsResponse_get_UploadBatchStatsResult(response, &env),
                VUKWebServicesErrorCannotUploadBatchStats);
        });
}

VUKError VUKWOstrelWebServiceOperations::processErrorResponseForOperation(
    std::string_view operation, const VUKSoapServiceClient *client)
{
    constexpr int kUnauthorizedStatus = 401;
    // The status is looked at before the envelope, so a 401 gives the unauthorized code even if a
    // fault came with it, and the fault's reason is not kept. Any other status, such as the 500
    // that usually goes with a SOAP fault, is left to the envelope.
    if (client && client->httpStatusCode() == kUnauthorizedStatus)
        return VUKWebServicesErrorWithCode(VUKWebServicesErrorUnauthorized);
    return processErrorResponseForOperation(operation, client ? client->lastResponseEnvelope() : nullptr);
}

// The operation's name is not used at this stage, so it has no parameter name; the code that
// depends on the operation is chosen afterwards in replacingUnknown.
VUKError VUKWOstrelWebServiceOperations::processErrorResponseForOperation(
    std::string_view, const VUKSoapEnvelope *envelope)
{
    // Without a reason in the envelope the error has an empty text, but it is still an unknown
    // error and not an empty one. replacingUnknown relies on that code to find the errors it may
    // replace.
    return VUKWebServicesUnknownError(VUKWSoapFaultReason::failureReason(envelope).value_or(QString()));
}

VUKError VUKWOstrelWebServiceOperations::replacingUnknown(std::string_view operation, const VUKError &error)
{
    // A more exact code, such as unauthorized or the used-up allowance, is kept. Replacing it as
    // well would hide from the caller why the operation failed.
    if (!error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorUnknown))
        return error;
    std::int64_t code = 0;
    // The names are compared by content, so it does not matter where the text comes from. Four
    // operations have a code of their own; for the rest the error goes back as it came, with its
    // reason.
    if (operation == kVUKWOstrelWebServiceOperationGetBatch)
        code = VUKWebServicesErrorCannotDownloadBatch;
    else if (operation == kVUKWOstrelWebServiceOperationUploadBatchData)
        code = VUKWebServicesErrorCannotUploadBatchData;
    else if (operation == kVUKWOstrelWebServiceOperationUploadBatchStats)
        code = VUKWebServicesErrorCannotUploadBatchStats;
    else if (operation == kVUKWOstrelWebServiceOperationRejectBatch)
        code = VUKWebServicesErrorCannotRejectBatch;
    else
        return error;
    // No user information (the fault's reason stays behind); the engine's error goes along.
    VUKError replaced = VUKWebServicesErrorWithCode(code);
    // Without this copy, the cause that perform attached, such as a timeout, would be lost for
    // just those operations whose code is replaced.
    if (const VUKError *underlying = error.underlyingError())
        replaced.setUnderlyingError(*underlying);
    return replaced;
}
