#include "VUKOnlineWorkflow.h"

namespace {
VUKOnlineWorkflow *g_shared = nullptr;
}

VUKSubmissionSurveyDelegate::~VUKSubmissionSurveyDelegate() = default;

VUKOnlineWorkflow::~VUKOnlineWorkflow()
{
    if (g_shared == this)
        g_shared = nullptr;
}

VUKOnlineWorkflow *VUKOnlineWorkflow::shared()
{
    return g_shared;
}

void VUKOnlineWorkflow::setShared(VUKOnlineWorkflow *workflow)
{
    g_shared = workflow;
}
