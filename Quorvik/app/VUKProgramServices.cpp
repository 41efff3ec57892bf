#include "VUKProgramServices.h"

#include "VUKOnlineService.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKSignInWindows.h"

VUKProgramServices::VUKProgramServices() : m_signInWindows(std::make_unique<VUKSignInWindows>())
{
    VUKOnlineService &online = VUKOnlineService::onlineService();
    online.setPresenter(m_signInWindows.get());
    VUKReviewFeedbackStorage &feedback = VUKReviewFeedbackStorage::sharedFeedbackStorage();
    online.setFeedbackStorage(&feedback);
    m_services.online = &online;
    m_services.feedback = &feedback;
}

VUKProgramServices::~VUKProgramServices()
{
    VUKOnlineService &online = VUKOnlineService::onlineService();
    online.setFeedbackStorage(nullptr);
    VUKReviewFeedbackStorage::resetSharedFeedbackStorage();
    online.setPresenter(nullptr);
    VUKOnlineService::shutdown();
}
