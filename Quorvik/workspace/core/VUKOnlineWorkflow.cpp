/*
 * Defines both interfaces' virtual destructors once, outside the header.
 */
#include "VUKOnlineWorkflow.h"

VUKSubmissionSurveyDelegate::~VUKSubmissionSurveyDelegate() = default;

VUKOnlineWorkflow::~VUKOnlineWorkflow() = default;
