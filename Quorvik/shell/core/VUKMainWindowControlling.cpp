#include "VUKMainWindowControlling.h"

#include <atomic>

namespace {
std::atomic<VUKMainWindowControlling *> g_shared{nullptr};
}

VUKMainWindowControlling::~VUKMainWindowControlling()
{
    // A registered controller that goes away unregisters itself.
    VUKMainWindowControlling *self = this;
    g_shared.compare_exchange_strong(self, nullptr);
}

VUKMainWindowControlling *VUKMainWindowControlling::shared()
{
    return g_shared.load();
}

void VUKMainWindowControlling::setShared(VUKMainWindowControlling *controller)
{
    g_shared.store(controller);
}
