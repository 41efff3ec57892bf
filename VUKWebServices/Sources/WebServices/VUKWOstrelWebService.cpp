/*
 * Ties the abstract service to its concrete class through a factory, and gives the calls that a
 * subclass may leave unoverridden a default body that fails with one shared error.
 */
#include "VUKWOstrelWebService.h"

#include "VUKWCocoaError.h"
#include "VUKWOstrelWebServiceImpl.h"

namespace {

VUKError featureUnsupported()
{
    return VUKError(kVUKWCocoaErrorDomain, VUKWCocoaErrorFeatureUnsupported);
}

} // namespace

std::unique_ptr<VUKWOstrelWebService> VUKWOstrelWebService::newServiceWithURL(const QUrl &serviceURL)
{
    // The address is passed on unchecked, and the caller owns the result; the base's virtual
    // destructor lets it be deleted through the interface pointer.
    return std::make_unique<VUKWOstrelWebServiceImpl>(serviceURL);
}

std::optional<VUKWBatchRecord> VUKWOstrelWebService::batchForProjectId(const QString &, std::uint32_t, VUKError *error)
{
    VUKSetError(error, featureUnsupported());
    return std::nullopt;
}

void VUKWOstrelWebService::fetchAuthorizationFormURLWithCompletion(FetchAuthorizationFormURLCompletion completion)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test. The completion
    // runs before this method returns, so a caller must not hold a lock that its completion takes.
    if (completion)
        completion(std::nullopt, featureUnsupported());
}

void VUKWOstrelWebService::fetchUserCredentialUsingAuthorizationCode(
    const QString &, FetchUserCredentialCompletion completion)
{
    if (completion)
        completion(std::nullopt, featureUnsupported());
}

void VUKWOstrelWebService::logoutUserWithCompletion(LogoutCompletion completion)
{
    // A successful reply without an address also gives an empty QUrl, so the receiver must look at
    // the error to tell the two apart.
    if (completion)
        completion(QUrl(), featureUnsupported());
}

void VUKWOstrelWebService::getReviewFeedbackListWithCompletion(ReviewFeedbackListCompletion completion)
{
    if (completion)
        completion(std::nullopt, featureUnsupported());
}

void VUKWOstrelWebService::receiveDetailsForReviewFeedback(
    const VUKWReviewFeedback &, ReviewFeedbackDetailsCompletion completion)
{
    if (completion)
        completion(std::nullopt, featureUnsupported());
}

void VUKWOstrelWebService::acceptReviewFeedback(const VUKWReviewFeedback &, AcceptReviewFeedbackCompletion completion)
{
    // With no result to pass, the error alone tells the receiver that the feedback was not
    // accepted.
    if (completion)
        completion(featureUnsupported());
}
