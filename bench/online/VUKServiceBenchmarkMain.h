#pragma once

#include "VUKBenchmarkMain.h"
#include "VUKTestService.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

// The two service objects of the test service's canned account "tester"
// (any user name; its token).
struct VUKServiceBenchmarkFacades {
    std::unique_ptr<VUKWOstrelWebServiceImpl> server;
    std::unique_ptr<VUKWOstrelStatsWebService> stats;

    static VUKServiceBenchmarkFacades signedIn(const VUKTestService &service, const QString &userName)
    {
        VUKServiceBenchmarkFacades made;
        made.server = std::make_unique<VUKWOstrelWebServiceImpl>(QUrl(service.keyingServiceUrl()));
        made.server->setUserName(userName, QStringLiteral("test-token"));
        made.stats = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(service.statisticsServiceUrl()));
        return made;
    }
};

// The main of a benchmark program that talks to the local test service: an
// application folder, preferences and temporary folder of this run only
// (named after `name`), the service started for the run and lent through
// `service` while the benchmarks run.
inline int VUKRunServiceBenchmarks(int argc, char **argv, const char *name, VUKTestService *&service)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vuk-%1-XXXXXX").arg(QLatin1String(name)));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/.cache"));
    QCoreApplication application(argc, argv);
    QString error;
    std::unique_ptr<VUKTestService> started = VUKTestService::start(&error);
    if (!started) {
        std::fprintf(stderr, "the test service did not start: %s\n", qPrintable(error));
        return 1;
    }
    service = started.get();
    const int result = VUKRunBenchmarks(argc, argv);
    service = nullptr;
    return result;
}
