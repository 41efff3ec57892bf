#pragma once

#include "VUKTestService.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>
#include <memory>

// The keying and statistics services of the local test service, the keying
// one signed in as `user`.
struct VUKServiceClients {
    std::unique_ptr<VUKWOstrelWebServiceImpl> server;
    std::unique_ptr<VUKWOstrelStatsWebService> stats;

    static VUKServiceClients signedIn(const VUKTestService &service, const QString &user)
    {
        VUKServiceClients clients;
        clients.server = std::make_unique<VUKWOstrelWebServiceImpl>(QUrl(service.keyingServiceUrl()));
        clients.server->setUserName(user, "test-token");
        clients.stats = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(service.statisticsServiceUrl()));
        return clients;
    }
};

// Runs the event loop until `condition` holds; false when `milliseconds` passed first.
inline bool vukWaitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
