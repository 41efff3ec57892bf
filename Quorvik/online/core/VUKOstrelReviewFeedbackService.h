#pragma once

#include "VUKReviewFeedbackService.h"

// The review feedback calls of the keying service object, as they are.
class VUKOstrelReviewFeedbackService : public VUKReviewFeedbackService {
public:
    // `server` is lent and outlives this object.
    explicit VUKOstrelReviewFeedbackService(VUKWOstrelWebService &server) : m_server(server) { }

    void getReviewFeedbackListWithCompletion(ListCompletion completion) override;
    void receiveDetailsForReviewFeedback(const VUKWReviewFeedback &feedback, DetailsCompletion completion) override;
    void acceptReviewFeedback(const VUKWReviewFeedback &feedback, AcceptCompletion completion) override;

private:
    VUKWOstrelWebService &m_server;
};
