#pragma once

#include <QString>
#include <QUrl>

class VUKBundle;
class VUKUserDefaults;

// Where the keying and statistics services are; the one place the program
// and the online service take them from. In this order, the first usable
// address wins:
//   1. the environment variable QUORVIK_SERVICE_URL / QUORVIK_STATS_SERVICE_URL,
//   2. a preference of the same name as the bundle key,
//   3. the staging service ("https://<stagingHost()>/ws/Ostrel" and
//      "/ws/OstrelStats") when the preference "EnableStageService" is set,
//   4. the information property list's "OstrelServiceURL" /
//      "OstrelStatsServiceURL" (its percent escapes read as escapes).
// Only http and https addresses with a host count; anything else is passed over.
class VUKServiceAddresses {
public:
    static const QString KeyingKey; // "OstrelServiceURL"
    static const QString StatisticsKey; // "OstrelStatsServiceURL"
    static const QString StagingKey; // "EnableStageService"
    static const char KeyingVariable[]; // "QUORVIK_SERVICE_URL"
    static const char StatisticsVariable[]; // "QUORVIK_STATS_SERVICE_URL"

    static QString stagingHost() { return QStringLiteral("keying-staging.quorvik.org"); }

    static QUrl keyingServiceURL(const VUKBundle &bundle, const VUKUserDefaults &defaults);
    static QUrl statisticsServiceURL(const VUKBundle &bundle, const VUKUserDefaults &defaults);

    static const char NewsVariable[]; // "QUORVIK_NEWS_URL"
    // The news pane's address while online: QUORVIK_NEWS_URL when it holds a
    // usable address (a local service's news page), else `shipped` (the
    // strings table's "NewsUrl").
    static QString newsAddress(const QString &shipped);

private:
    static QUrl address(const VUKBundle &bundle, const VUKUserDefaults &defaults, const QString &key,
        const char *variable, const QString &stagingPath);
};
