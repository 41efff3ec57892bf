#pragma once

#include "VUKWOstrelWebService.h"

// The three calls of the keying service's JSON API that the review feedback
// store and pane make: the list, the details of one feedback and its
// acceptance. Each returns at once and calls its completion exactly once, on
// any thread (callers move to their own). The application's implementation
// forwards to the keying service object (VUKOstrelReviewFeedbackService);
// tests answer from a script.
class VUKReviewFeedbackService {
public:
    using ListCompletion = VUKWOstrelWebService::ReviewFeedbackListCompletion;
    using DetailsCompletion = VUKWOstrelWebService::ReviewFeedbackDetailsCompletion;
    using AcceptCompletion = VUKWOstrelWebService::AcceptReviewFeedbackCompletion;

    virtual ~VUKReviewFeedbackService() = default;

    virtual void getReviewFeedbackListWithCompletion(ListCompletion completion) = 0;
    virtual void receiveDetailsForReviewFeedback(const VUKWReviewFeedback &feedback, DetailsCompletion completion) = 0;
    virtual void acceptReviewFeedback(const VUKWReviewFeedback &feedback, AcceptCompletion completion) = 0;
};
