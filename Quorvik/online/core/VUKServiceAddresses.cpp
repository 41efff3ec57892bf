/*
 * Resolves each service address by walking a list of candidates and taking the first that parses
 * as a web address with a host. The two service getters differ in the key, variable and staging
 * path they hand to address(), which orders the candidates and passes them through usable(). The
 * news address puts a single variable through the same filter, so a mistyped override falls back
 * to the next source instead of ending the search.
 */
#include "VUKServiceAddresses.h"

#include "VUKBundle.h"
#include "VUKUserDefaults.h"

#include <QtGlobal>

const QString VUKServiceAddresses::KeyingKey = QStringLiteral("OstrelServiceURL");
const QString VUKServiceAddresses::StatisticsKey = QStringLiteral("OstrelStatsServiceURL");
const QString VUKServiceAddresses::StagingKey = QStringLiteral("EnableStageService");
const char VUKServiceAddresses::KeyingVariable[] = "QUORVIK_SERVICE_URL";
const char VUKServiceAddresses::StatisticsVariable[] = "QUORVIK_STATS_SERVICE_URL";
const char VUKServiceAddresses::NewsVariable[] = "QUORVIK_NEWS_URL";

namespace {

QUrl usable(const QString &text)
{
    // Strict parsing turns down text that the tolerant mode would repair, such as a lone "%";
    // blanks around the address are forgiven by the trim.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

} // namespace

QUrl VUKServiceAddresses::keyingServiceURL(const VUKBundle &bundle, const VUKUserDefaults &defaults)
{
    return address(bundle, defaults, KeyingKey, KeyingVariable, QStringLiteral("/ws/Ostrel"));
}

QUrl VUKServiceAddresses::statisticsServiceURL(const VUKBundle &bundle, const VUKUserDefaults &defaults)
{
    return address(bundle, defaults, StatisticsKey, StatisticsVariable, QStringLiteral("/ws/OstrelStats"));
}

QString VUKServiceAddresses::newsAddress(const QString &shipped)
{
    const QUrl given = usable(qEnvironmentVariable(NewsVariable));
    return given.isEmpty() ? shipped : given.toString();
}

QUrl VUKServiceAddresses::address(const VUKBundle &bundle, const VUKUserDefaults &defaults, const QString &key,
    const char *variable, const QString &stagingPath)
{
    // With the preference off this stays empty, which usable() rejects, so the loop below needs no
    // special case for staging.
    const QString staging
        = defaults.boolForKey(StagingKey) ? QStringLiteral("https://") + stagingHost() + stagingPath : QString();
    const QString shipped = bundle.objectForInfoDictionaryKey(key).toString();
    for (const QString &candidate : {qEnvironmentVariable(variable), defaults.stringForKey(key), staging, shipped}) {
        if (const QUrl url = usable(candidate); url.isValid())
            return url;
    }
    return {};
}
