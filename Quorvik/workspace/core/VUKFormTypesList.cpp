/*
 * Builds the numbered list of form types for a page and turns a typed key back into a position in
 * that list. The lookup compares the shortcuts stored in the items, so it follows whatever
 * numbering items() gave them.
 */
#include "VUKFormTypesList.h"

#include "VUKCConfigManager.h"
#include "VUKStringExtensions.h"

QList<VUKFormTypesList::Item> VUKFormTypesList::items(
    VUKCConfigManager &config, const QString &currentType, bool forceSelection)
{
    QList<Item> withFields;
    QList<Item> withoutFields;
    for (const QString &type : config.documentTypes()) {
        Item item;
        item.type = type;
        item.displayName = config.documentTypeDisplayNameForDocType(type);
        item.hasEntryFields = !config.hasNoEntryFieldsForDocType(type);
        item.current = !forceSelection && type.compare(currentType, Qt::CaseInsensitive) == 0;
        (item.hasEntryFields ? withFields : withoutFields).append(item);
    }
    // Numbered after joining: with three types that have fields and two that have none, the first
    // of the latter gets "4".
    QList<Item> all = withFields + withoutFields;
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i].shortcut = keyEquivalentForFormTypeAtIndex(i);
    return all;
}

QString VUKFormTypesList::keyEquivalentForFormTypeAtIndex(qsizetype index)
{
    // Index 0 gives "1", 8 gives "9", 9 gives "0", 10 gives "A" and 35 gives "Z".
    if (index >= 0 && index < 9)
        return QString(QChar(char16_t(u'1' + index)));
    if (index == 9)
        return QStringLiteral("0");
    if (index >= 10 && index < 36)
        return QString(QChar(char16_t(u'A' + (index - 10))));
    return QString();
}

qsizetype VUKFormTypesList::indexForKey(const QList<Item> &items, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).shortcut.isEmpty() && items.at(i).shortcut.compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString VUKFormTypesList::descriptionHtml(const QString &type, const QString &configured, const QString &askToChoose)
{
    if (type.isEmpty())
        return askToChoose;
    const QString description = VUKStringExtensions::stringByUnescapingXMLEntities(configured);
    // Trimming serves the blank test alone; the text returned keeps its surrounding white space.
    return description.trimmed().isEmpty() ? QString() : description;
}
