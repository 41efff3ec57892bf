#pragma once

#include "VUKError.h"
#include "VUKFourCharCode.h"

#include <QString>

#include <cstdint>

// The error domain of the web-service library and its codes, each the
// four-character code packed big-endian. Every error the library makes
// itself carries this domain; only Unknown may carry user information (the
// failure reason: a SOAP fault's reason text, else the fault's XML).
extern const QString VUKWebServicesErrorDomain; // "VUKWebServicesErrorDomain"

// A JSON request cannot be built.
inline constexpr std::int64_t VUKWebServicesErrorBadRequest = VUKFourCharCode("breq");
// No transfer can be made for a JSON request.
inline constexpr std::int64_t VUKWebServicesErrorNoSuchDataTransport = VUKFourCharCode("!dtr");
// A SOAP call got no response: a fault, a transport failure, an unreadable
// reply, or a call that could not be sent at all.
inline constexpr std::int64_t VUKWebServicesErrorUnknown = VUKFourCharCode("????");
// The service answered HTTP 401.
inline constexpr std::int64_t VUKWebServicesErrorUnauthorized = VUKFourCharCode("!aut");
inline constexpr std::int64_t VUKWebServicesErrorCannotDownloadBatch = VUKFourCharCode("bc!d");
inline constexpr std::int64_t VUKWebServicesErrorBatchDailyQuotaExceeded = VUKFourCharCode("bcdq");
inline constexpr std::int64_t VUKWebServicesErrorCannotUploadBatchData = VUKFourCharCode("bc!u");
inline constexpr std::int64_t VUKWebServicesErrorCannotUploadBatchStats = VUKFourCharCode("bs!u");
inline constexpr std::int64_t VUKWebServicesErrorCannotRejectBatch = VUKFourCharCode("bc!r");

// An error of the library's domain with `code` and no user information.
VUKError VUKWebServicesErrorWithCode(std::int64_t code);
// VUKWebServicesErrorUnknown with `failureReason` as its failure reason
// (none for a null text).
VUKError VUKWebServicesUnknownError(const QString &failureReason = {});
