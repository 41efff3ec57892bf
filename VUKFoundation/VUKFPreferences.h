#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Shared lists and values of the user interface: its language, the record
// locations by code and the language filters. The stored preferences
// themselves live in VUKUserDefaults.
class VUKFPreferences {
public:
    // The language code of the localization the user interface runs in: the
    // text of "ApplicationLanguage" in the library's strings table
    // ("VUKFoundation"), or that key itself when the table lacks it.
    static QString systemLanguage();

    // The 80 location codes (30 countries and regions, then the 50 US states
    // written "USA" and the state's two letters) to their display names, the
    // application's texts of "Location_<code>" (the key itself when missing).
    // A new map on every call.
    static QMap<QString, QString> locationDictinary();

    // The location codes in the order the table lists them.
    static QStringList locationCodes();

    // The language filters: "*" (all languages), "EN", "FR", "DE", "IT", "ES", "SV".
    static QStringList langList();
};
