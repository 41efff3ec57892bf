#pragma once

#include "VUKWBatchRecord.h"
#include "VUKWCancelBatchRecord.h"
#include "VUKWOstrelWebServiceOperationNames.h"
#include "VUKWProjectRecord.h"
#include "VUKWReply.h"
#include "VUKWStartNowBatchRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class VUKSoapByteSource;

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class VUKSoapEnvelope;
class VUKSoapEnvironment;
class VUKSoapServiceClient;
class VUKSoapStub;

// The 28 keying operations the client sends, each as its request writer
// (`send<Op>Request`): build the request message from the arguments (a null
// text leaves its field out), send it through the operation's wrapper on the
// call's stub, read the response into the result, free both messages.
//
// Reading follows one rule: texts from UTF-8 (null when absent, empty or not
// UTF-8), bytes decoded from base64, lists in the response's order (empty
// when the list is missing; items without valid text skipped), enumerations
// to their wire numbers (-1 for a text the client does not know), dates
// through VUKWUtils. With no response the error comes from the fault mapping
// below: Unauthorized for a 401 where the operation maps it, else Unknown
// with the fault's reason; the operations that replace Unknown (see
// `replacingUnknown`) do so with no user information. Either way the
// engine's own error (VUKWTransportFailure: the transport's URL error, or the
// engine's error number) goes with it as the underlying error.
class VUKWOstrelWebServiceOperations {
public:
    // The operations, in the order of the facade's methods.
    static constexpr std::array<std::string_view, 28> kOperations = {kVUKWOstrelWebServiceOperationGetUserGuid,
        kVUKWOstrelWebServiceOperationCancelBatch, kVUKWOstrelWebServiceOperationCompleteBatch,
        kVUKWOstrelWebServiceOperationDownloadDataFile, kVUKWOstrelWebServiceOperationDownloadDictionary,
        kVUKWOstrelWebServiceOperationDownloadFileFromConfigFolder, kVUKWOstrelWebServiceOperationGetAvailableProjects,
        kVUKWOstrelWebServiceOperationGetBatch, kVUKWOstrelWebServiceOperationGetCancelledBatches,
        kVUKWOstrelWebServiceOperationGetConfigFilenameList, kVUKWOstrelWebServiceOperationGetConfigVersion,
        kVUKWOstrelWebServiceOperationGetCountryCode, kVUKWOstrelWebServiceOperationGetImageFileList,
        kVUKWOstrelWebServiceOperationGetInitVector, kVUKWOstrelWebServiceOperationGetMaxBatchesAllowed,
        kVUKWOstrelWebServiceOperationGetSocietyListForProject, kVUKWOstrelWebServiceOperationGetSpecificBatch,
        kVUKWOstrelWebServiceOperationGetStartNowBatch, kVUKWOstrelWebServiceOperationGetSymKey,
        kVUKWOstrelWebServiceOperationGetUserRole, kVUKWOstrelWebServiceOperationLogQVVersion,
        kVUKWOstrelWebServiceOperationRejectBatch, kVUKWOstrelWebServiceOperationSetCountryCode,
        kVUKWOstrelWebServiceOperationSetTCAcceptedDate3, kVUKWOstrelWebServiceOperationSetUserSocietyForProject,
        kVUKWOstrelWebServiceOperationTCAccepted, kVUKWOstrelWebServiceOperationUploadBatchData,
        kVUKWOstrelWebServiceOperationUploadBatchStats};

    // The operations that only ask: sent twice, one changes nothing on the
    // service, so the transport may send it again when its connection dies
    // before the reply (and it keeps a connection open from an earlier
    // call). The service may act on any other (a set handed out, returned,
    // completed or rejected; an upload, a setting, a log line stored), and
    // its request never goes out twice.
    static constexpr std::array<std::string_view, 15> kIdempotentOperations = {
        kVUKWOstrelWebServiceOperationGetUserGuid, kVUKWOstrelWebServiceOperationDownloadDataFile,
        kVUKWOstrelWebServiceOperationDownloadDictionary, kVUKWOstrelWebServiceOperationDownloadFileFromConfigFolder,
        kVUKWOstrelWebServiceOperationGetAvailableProjects, kVUKWOstrelWebServiceOperationGetConfigFilenameList,
        kVUKWOstrelWebServiceOperationGetConfigVersion, kVUKWOstrelWebServiceOperationGetCountryCode,
        kVUKWOstrelWebServiceOperationGetImageFileList, kVUKWOstrelWebServiceOperationGetInitVector,
        kVUKWOstrelWebServiceOperationGetMaxBatchesAllowed, kVUKWOstrelWebServiceOperationGetSocietyListForProject,
        kVUKWOstrelWebServiceOperationGetSymKey, kVUKWOstrelWebServiceOperationGetUserRole,
        kVUKWOstrelWebServiceOperationTCAccepted};

    static bool isOperation(std::string_view operation);
    static bool isIdempotent(std::string_view operation);
    // "http://localhost/OstrelWebService/<operation>": the SOAP action and the
    // addressing action of every keying operation.
    static std::string actionForOperation(std::string_view operation);

    static VUKWReply<QString> sendGetUserGuidRequest(VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<qint64> sendCancelBatchRequest(std::int64_t batchId, std::int32_t batchReason,
        const QString &reasonString, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<qint64> sendCompleteBatchRequest(std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<QByteArray> sendDownloadDataFileRequest(
        std::int64_t batchId, const QString &fileName, VUKSoapStub &stub, VUKSoapEnvironment &env);
    // The same with the file's bytes written into `into` while the reply is
    // read: true when the reply carried the file and every byte was written.
    static VUKWReply<bool> sendDownloadDataFileRequest(
        std::int64_t batchId, const QString &fileName, QIODevice &into, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<QByteArray> sendDownloadDictionaryRequest(
        const QString &name, const QString &version, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<QByteArray> sendDownloadFileFromConfigFolderRequest(
        const QString &fileName, const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<std::optional<QList<VUKWProjectRecord>>> sendGetAvailableProjectsRequest(
        const QString &language, VUKSoapStub &stub, VUKSoapEnvironment &env);
    // No set in the answer (none, or one with id 0): BatchDailyQuotaExceeded
    // for the service's error code 2, else CannotDownloadBatch.
    static VUKWReply<std::optional<VUKWBatchRecord>> sendGetBatchRequest(
        const QString &projectId, std::uint32_t operationKey, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<std::optional<QList<VUKWCancelBatchRecord>>> sendGetCancelledBatchesRequest(
        std::uint32_t operationKey, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<std::optional<QStringList>> sendGetConfigFilenameListRequest(
        const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<QString> sendGetConfigVersionRequest(
        const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<QString> sendGetCountryCodeRequest(VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<std::optional<QStringList>> sendGetImageFileListRequest(
        std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<QByteArray> sendGetInitVectorRequest(VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<qint64> sendGetMaxBatchesAllowedRequest(VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<std::optional<QStringList>> sendGetSocietyListForProjectRequest(
        const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<std::optional<VUKWBatchRecord>> sendGetSpecificBatchRequest(
        std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<std::optional<VUKWStartNowBatchRecord>> sendGetStartNowBatchRequest(
        VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<QByteArray> sendGetSymKeyRequest(VUKSoapStub &stub, VUKSoapEnvironment &env);
    // The request has no fields.
    static VUKWReply<std::int32_t> sendGetUserRoleRequest(VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKError sendLogQVVersionRequest(
        std::int64_t batchId, const QString &version, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKError sendRejectBatchRequest(
        std::int64_t batchId, std::int32_t rejectionType, qint64 duration, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKError sendSetCountryCodeRequest(const QString &countryCode, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKError sendSetTCAcceptedDate3Request(std::int64_t sourceId, const QString &sourceDescription,
        const QString &countryCode, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKError sendSetUserSocietyForProjectRequest(
        const QString &society, const QString &projectId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<bool> sendTCAcceptedRequest(VUKSoapStub &stub, VUKSoapEnvironment &env);
    // An answer other than true: CannotUploadBatchData (Stats).
    static VUKWReply<bool> sendUploadBatchDataRequest(
        const QByteArray &data, std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    // The same with the data's base64 text made from `data` while the
    // request is sent.
    static VUKWReply<bool> sendUploadBatchDataRequest(const std::shared_ptr<VUKSoapByteSource> &data,
        std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env);
    static VUKWReply<bool> sendUploadBatchStatsRequest(
        const QByteArray &data, std::int64_t batchId, VUKSoapStub &stub, VUKSoapEnvironment &env);

    // The fault mapping of an operation without a response: Unauthorized when
    // the exchange's HTTP status was 401, else as the envelope variant with the
    // client's last reply.
    static VUKError processErrorResponseForOperation(std::string_view operation, const VUKSoapServiceClient *client);
    // Unknown, with the fault's reason text (else the fault's XML) as failure
    // reason when the reply held a fault.
    static VUKError processErrorResponseForOperation(std::string_view operation, const VUKSoapEnvelope *envelope);
    // The error an operation hands out for `error`: Unknown becomes the
    // operation's own code where it has one (GetBatch: CannotDownloadBatch;
    // UploadBatchData, UploadBatchStats: CannotUpload...; RejectBatch:
    // CannotRejectBatch), without user information but with Unknown's
    // underlying error; anything else stays.
    static VUKError replacingUnknown(std::string_view operation, const VUKError &error);
};
