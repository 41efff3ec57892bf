/*
 * Gives the wire name of each operation as a compile-time character array, so that sending,
 * building action strings and choosing error codes all work from one spelling. In the operations'
 * source a macro pastes an operation's name onto the common prefix to find its constant, so the
 * part after the prefix has to match the suffix of the generated message types letter for letter.
 * Being inline, an array included from several sources is still one object in the program.
 */
#pragma once

// The names of the keying service's operations that the client sends, as the
// service knows them; SubmitReview belongs to the statistics service but is
// named under the same prefix.
inline constexpr char kVUKWOstrelWebServiceOperationGetUserGuid[] = "GetUserGuid";
inline constexpr char kVUKWOstrelWebServiceOperationCancelBatch[] = "CancelBatch";
inline constexpr char kVUKWOstrelWebServiceOperationCompleteBatch[] = "CompleteBatch";
inline constexpr char kVUKWOstrelWebServiceOperationDownloadDataFile[] = "DownloadDataFile";
inline constexpr char kVUKWOstrelWebServiceOperationDownloadDictionary[] = "DownloadDictionary";
inline constexpr char kVUKWOstrelWebServiceOperationDownloadFileFromConfigFolder[] = "DownloadFileFromConfigFolder";
inline constexpr char kVUKWOstrelWebServiceOperationGetAvailableProjects[] = "GetAvailableProjects";
// Besides naming the exchange, this is compared by content in replacingUnknown, which gives the
// operation an error code of its own. RejectBatch, UploadBatchData and UploadBatchStats are used
// there in the same way.
inline constexpr char kVUKWOstrelWebServiceOperationGetBatch[] = "GetBatch";
inline constexpr char kVUKWOstrelWebServiceOperationGetCancelledBatches[] = "GetCancelledBatches";
inline constexpr char kVUKWOstrelWebServiceOperationGetConfigFilenameList[] = "GetConfigFilenameList";
inline constexpr char kVUKWOstrelWebServiceOperationGetConfigVersion[] = "GetConfigVersion";
inline constexpr char kVUKWOstrelWebServiceOperationGetCountryCode[] = "GetCountryCode";
inline constexpr char kVUKWOstrelWebServiceOperationGetImageFileList[] = "GetImageFileList";
inline constexpr char kVUKWOstrelWebServiceOperationGetInitVector[] = "GetInitVector";
inline constexpr char kVUKWOstrelWebServiceOperationGetMaxBatchesAllowed[] = "GetMaxBatchesAllowed";
inline constexpr char kVUKWOstrelWebServiceOperationGetSocietyListForProject[] = "GetSocietyListForProject";
inline constexpr char kVUKWOstrelWebServiceOperationGetSpecificBatch[] = "GetSpecificBatch";
inline constexpr char kVUKWOstrelWebServiceOperationGetStartNowBatch[] = "GetStartNowBatch";
inline constexpr char kVUKWOstrelWebServiceOperationGetSymKey[] = "GetSymKey";
inline constexpr char kVUKWOstrelWebServiceOperationGetUserRole[] = "GetUserRole";
inline constexpr char kVUKWOstrelWebServiceOperationLogQVVersion[] = "LogQVVersion";
inline constexpr char kVUKWOstrelWebServiceOperationRejectBatch[] = "RejectBatch";
inline constexpr char kVUKWOstrelWebServiceOperationSetCountryCode[] = "SetCountryCode";
inline constexpr char kVUKWOstrelWebServiceOperationSetTCAcceptedDate3[] = "SetTCAcceptedDate3";
inline constexpr char kVUKWOstrelWebServiceOperationSetUserSocietyForProject[] = "SetUserSocietyForProject";
inline constexpr char kVUKWOstrelWebServiceOperationTCAccepted[] = "TCAccepted";
inline constexpr char kVUKWOstrelWebServiceOperationUploadBatchData[] = "UploadBatchData";
inline constexpr char kVUKWOstrelWebServiceOperationUploadBatchStats[] = "UploadBatchStats";
// Has no entry in the keying operations' message table, so perform cannot be used with it there.
inline constexpr char kVUKWOstrelWebServiceOperationSubmitReview[] = "SubmitReview";
