/*
 * Supplies the fixed lists of location codes and language filters, and looks up the texts that
 * belong to them through VUKBundle. Nothing is stored here: each call builds its answer again, so
 * a caller that needs a list often should keep it. locationDictinary() takes its keys from
 * locationCodes(), which makes the code list the one place to change when a location is added,
 * together with a text named "Location_" and the code.
 */
#include "VUKFPreferences.h"

#include "VUKBundle.h"
#include "VUKFConstants.h"

QString VUKFPreferences::systemLanguage()
{
    // Names the library's own table, while the location names are asked for with a null table
    // name.
    return VUKBundle::text(kVUKApplicationLanguage, VUKBundle::MissingKey::Key, QStringLiteral("VUKFoundation"));
}

QStringList VUKFPreferences::locationCodes()
{
    // The codes ascend over the whole list, a state sorting after "USA" because it begins with it.
    // The map built from them iterates by key and so gives the same order; a code put in out of
    // place would make the two differ.
    return {
        // Countries and regions ("UKI" the United Kingdom, "OTH" other locations).
        QStringLiteral("AUS"),
        QStringLiteral("AUT"),
        QStringLiteral("BEL"),
        QStringLiteral("CAN"),
        QStringLiteral("CHE"),
        QStringLiteral("CHN"),
        QStringLiteral("CZE"),
        QStringLiteral("DEU"),
        QStringLiteral("DNK"),
        QStringLiteral("ESP"),
        QStringLiteral("FIN"),
        QStringLiteral("FRA"),
        QStringLiteral("GRC"),
        QStringLiteral("HRV"),
        QStringLiteral("HUN"),
        QStringLiteral("ITA"),
        QStringLiteral("JPN"),
        QStringLiteral("KOR"),
        QStringLiteral("LUX"),
        QStringLiteral("MEX"),
        QStringLiteral("NLD"),
        QStringLiteral("NOR"),
        QStringLiteral("NZL"),
        QStringLiteral("OTH"),
        QStringLiteral("PRI"),
        QStringLiteral("PRT"),
        QStringLiteral("SWE"),
        QStringLiteral("TUR"),
        QStringLiteral("UKI"),
        QStringLiteral("USA"),
        // US states.
        QStringLiteral("USAAK"),
        QStringLiteral("USAAL"),
        QStringLiteral("USAAR"),
        QStringLiteral("USAAZ"),
        QStringLiteral("USACA"),
        QStringLiteral("USACO"),
        QStringLiteral("USACT"),
        QStringLiteral("USADE"),
        QStringLiteral("USAFL"),
        QStringLiteral("USAGA"),
        QStringLiteral("USAHI"),
        QStringLiteral("USAIA"),
        QStringLiteral("USAID"),
        QStringLiteral("USAIL"),
        QStringLiteral("USAIN"),
        QStringLiteral("USAKS"),
        QStringLiteral("USAKY"),
        QStringLiteral("USALA"),
        QStringLiteral("USAMA"),
        QStringLiteral("USAMD"),
        QStringLiteral("USAME"),
        QStringLiteral("USAMI"),
        QStringLiteral("USAMN"),
        QStringLiteral("USAMO"),
        QStringLiteral("USAMS"),
        QStringLiteral("USAMT"),
        QStringLiteral("USANC"),
        QStringLiteral("USAND"),
        QStringLiteral("USANE"),
        QStringLiteral("USANH"),
        QStringLiteral("USANJ"),
        QStringLiteral("USANM"),
        QStringLiteral("USANV"),
        QStringLiteral("USANY"),
        QStringLiteral("USAOH"),
        QStringLiteral("USAOK"),
        QStringLiteral("USAOR"),
        QStringLiteral("USAPA"),
        QStringLiteral("USARI"),
        QStringLiteral("USASC"),
        QStringLiteral("USASD"),
        QStringLiteral("USATN"),
        QStringLiteral("USATX"),
        QStringLiteral("USAUT"),
        QStringLiteral("USAVA"),
        QStringLiteral("USAVT"),
        QStringLiteral("USAWA"),
        QStringLiteral("USAWI"),
        QStringLiteral("USAWV"),
        QStringLiteral("USAWY"),
    };
}

QMap<QString, QString> VUKFPreferences::locationDictinary()
{
    const VUKBundle &bundle = VUKBundle::mainBundle();
    QMap<QString, QString> locations;
    // For "DEU" the key is "Location_DEU", and that key becomes the value when the text is
    // missing, so a code never drops out of the map.
    for (const QString &code : locationCodes())
        locations.insert(
            code, bundle.localizedString(QStringLiteral("Location_") + code, QString(), VUKBundle::MissingKey::Key));
    return locations;
}

QStringList VUKFPreferences::langList()
{
    // The wildcard leads and the rest follows a chosen order, not the alphabet.
    return {QStringLiteral("*"), QStringLiteral("EN"), QStringLiteral("FR"), QStringLiteral("DE"), QStringLiteral("IT"),
        QStringLiteral("ES"), QStringLiteral("SV")};
}
