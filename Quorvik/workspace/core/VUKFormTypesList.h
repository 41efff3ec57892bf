#pragma once

#include <QList>
#include <QString>

class VUKCConfigManager;

// The form types the keyer chooses from for a page: the project's form types
// in two groups (those with fields to key first, then those without, each in
// the configuration's order), numbered across both groups with a one-key
// shortcut each ("1" to "9", "0", then "A" to "Z"; none beyond).
class VUKFormTypesList {
public:
    struct Item {
        QString type;
        QString displayName;
        QString shortcut;
        bool hasEntryFields = true;
        bool current = false; // the page's form type, shown in bold unless the keyer must choose
    };

    // `currentType` is compared ignoring case.
    static QList<Item> items(VUKCConfigManager &config, const QString &currentType, bool forceSelection);
    static QString keyEquivalentForFormTypeAtIndex(qsizetype index);
    // The first item whose shortcut is `typed` (ignoring case); -1 for none.
    static qsizetype indexForKey(const QList<Item> &items, const QString &typed);
    // What the picker's description box shows for the highlighted form type
    // `type` whose configured description is `configured`: `askToChoose`
    // while none is highlighted, else the description with its XML entities
    // unescaped; null when the form type has none, and the box then gives its
    // room to the list of its fields rather than stand empty.
    static QString descriptionHtml(const QString &type, const QString &configured, const QString &askToChoose);
};
