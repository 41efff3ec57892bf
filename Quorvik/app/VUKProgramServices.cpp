#include "VUKProgramServices.h"

#include "VUKOnlineService.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKSignInWindows.h"
#include "VUKSubmissionSurveyController.h"

VUKProgramServices::VUKProgramServices() : m_signInWindows(std::make_unique<VUKSignInWindows>())
{
    VUKOnlineService &online = VUKOnlineService::onlineService();
    online.setPresenter(m_signInWindows.get());
    VUKReviewFeedbackStorage &feedback = VUKReviewFeedbackStorage::sharedFeedbackStorage();
    online.setFeedbackStorage(&feedback);
    m_services.online = &online;
    m_services.feedback = &feedback;
    m_survey = std::make_unique<VUKSubmissionSurveyController>();
    VUKOnlineWorkflow::setShared(m_survey.get());
}

VUKProgramServices::~VUKProgramServices()
{
    if (VUKOnlineWorkflow::shared() == m_survey.get())
        VUKOnlineWorkflow::setShared(nullptr);
    m_survey.reset();
    VUKOnlineService &online = VUKOnlineService::onlineService();
    online.setFeedbackStorage(nullptr);
    VUKReviewFeedbackStorage::resetSharedFeedbackStorage();
    online.setPresenter(nullptr);
    VUKOnlineService::shutdown();
}
