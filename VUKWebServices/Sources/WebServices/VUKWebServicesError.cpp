/*
 * Defines the library's error domain and the two functions that make errors in it.
 */
#include "VUKWebServicesError.h"

const QString VUKWebServicesErrorDomain = QStringLiteral("VUKWebServicesErrorDomain");

VUKError VUKWebServicesErrorWithCode(std::int64_t code)
{
    return VUKError(VUKWebServicesErrorDomain, code);
}

VUKError VUKWebServicesUnknownError(const QString &failureReason)
{
    QVariantMap userInfo;
    // An empty but non-null text is still stored as the reason.
    if (!failureReason.isNull())
        userInfo.insert(VUKError::LocalizedFailureReasonKey, failureReason);
    return VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnknown, userInfo);
}
