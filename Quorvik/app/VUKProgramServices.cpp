/*
 * Connects the shared online service to its sign-in windows and feedback store, and registers the
 * survey sheet as the online workflow. The service and store are borrowed, the windows owned, so
 * the destructor detaches each pointer before its target goes.
 */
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
    auto *survey = new VUKSubmissionSurveyController;
    m_survey = survey;
    // Converted while the survey is whole; the destroyed handler just compares this address,
    // without dereferencing it.
    VUKOnlineWorkflow *workflow = survey;
    VUKOnlineWorkflow::setShared(workflow);
    // The sheet's window may delete it first (it becomes the window's child).
    QObject::connect(survey, &QObject::destroyed, [workflow] {
        if (VUKOnlineWorkflow::shared() == workflow)
            VUKOnlineWorkflow::setShared(nullptr);
    });
}

VUKProgramServices::~VUKProgramServices()
{
    // Null if the sheet's window deleted it already, which makes this a no-op.
    delete m_survey.data();
    VUKOnlineService &online = VUKOnlineService::onlineService();
    online.setFeedbackStorage(nullptr);
    VUKReviewFeedbackStorage::resetSharedFeedbackStorage();
    online.setPresenter(nullptr);
    VUKOnlineService::shutdown();
}
