#include "VUKOnlineServiceLinks.h"

#include <atomic>

namespace {
std::atomic<VUKOnlineServiceLinks *> g_shared{nullptr};
}

VUKOnlineServiceLinks::~VUKOnlineServiceLinks()
{
    // A registered service that goes away unregisters itself.
    VUKOnlineServiceLinks *self = this;
    g_shared.compare_exchange_strong(self, nullptr);
}

VUKOnlineServiceLinks *VUKOnlineServiceLinks::shared()
{
    return g_shared;
}

void VUKOnlineServiceLinks::setShared(VUKOnlineServiceLinks *service)
{
    g_shared = service;
}
