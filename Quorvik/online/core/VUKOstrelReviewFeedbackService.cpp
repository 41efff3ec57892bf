/*
 * Forwards the review feedback calls unchanged to the lent keying service object. Each completion
 * is moved along with its call, so that object alone decides when and on which thread it runs.
 */
#include "VUKOstrelReviewFeedbackService.h"

void VUKOstrelReviewFeedbackService::getReviewFeedbackListWithCompletion(ListCompletion completion)
{
    m_server.getReviewFeedbackListWithCompletion(std::move(completion));
}

void VUKOstrelReviewFeedbackService::receiveDetailsForReviewFeedback(
    const VUKWReviewFeedback &feedback, DetailsCompletion completion)
{
    m_server.receiveDetailsForReviewFeedback(feedback, std::move(completion));
}

void VUKOstrelReviewFeedbackService::acceptReviewFeedback(
    const VUKWReviewFeedback &feedback, AcceptCompletion completion)
{
    m_server.acceptReviewFeedback(feedback, std::move(completion));
}
