/*
 * Finds each service's address by trying the environment variable, then the preference, then the
 * bundle's entry, and taking the first that passes usable(). The two public methods differ only in
 * the key and variable they hand to address().
 */
#include "VUKServiceAddresses.h"

#include "VUKBundle.h"
#include "VUKUserDefaults.h"

#include <QtGlobal>

const QString VUKServiceAddresses::KeyingKey = QStringLiteral("OstrelServiceURL");
const QString VUKServiceAddresses::StatisticsKey = QStringLiteral("OstrelStatsServiceURL");
const char VUKServiceAddresses::KeyingVariable[] = "QUORVIK_SERVICE_URL";
const char VUKServiceAddresses::StatisticsVariable[] = "QUORVIK_STATS_SERVICE_URL";

namespace {

QUrl usable(const QString &text)
{
    // Surrounding blanks are trimmed first, since strict parsing would reject them. A text such as
    // "localhost:8080" fails for want of a web scheme.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

} // namespace

QUrl VUKServiceAddresses::keyingServiceURL(const VUKBundle &bundle, const VUKUserDefaults &defaults)
{
    return address(bundle, defaults, KeyingKey, KeyingVariable);
}

QUrl VUKServiceAddresses::statisticsServiceURL(const VUKBundle &bundle, const VUKUserDefaults &defaults)
{
    return address(bundle, defaults, StatisticsKey, StatisticsVariable);
}

QUrl VUKServiceAddresses::address(
    const VUKBundle &bundle, const VUKUserDefaults &defaults, const QString &key, const char *variable)
{
    for (const QString &candidate : {qEnvironmentVariable(variable), defaults.stringForKey(key),
             bundle.objectForInfoDictionaryKey(key).toString()}) {
        if (const QUrl url = usable(candidate); url.isValid())
            return url;
    }
    // An empty URL tells the caller that none of the three sources gave a usable address.
    return {};
}
