#pragma once

#include <QString>
#include <QUrl>

class VUKBundle;
class VUKUserDefaults;

// Where the keying and statistics services are: the information property
// list's addresses ("OstrelServiceURL", "OstrelStatsServiceURL"), unless a
// preference of the same name or the environment variable
// QUORVIK_SERVICE_URL / QUORVIK_STATS_SERVICE_URL names another. The
// environment wins over the preference. Only http and https addresses with a
// host count; anything else is passed over.
class VUKServiceAddresses {
public:
    static const QString KeyingKey; // "OstrelServiceURL"
    static const QString StatisticsKey; // "OstrelStatsServiceURL"
    static const char KeyingVariable[]; // "QUORVIK_SERVICE_URL"
    static const char StatisticsVariable[]; // "QUORVIK_STATS_SERVICE_URL"

    static QUrl keyingServiceURL(const VUKBundle &bundle, const VUKUserDefaults &defaults);
    static QUrl statisticsServiceURL(const VUKBundle &bundle, const VUKUserDefaults &defaults);

private:
    static QUrl address(
        const VUKBundle &bundle, const VUKUserDefaults &defaults, const QString &key, const char *variable);
};
