#pragma once

#include "VUKOutlineRepresentedObject.h"
#include "VUKOutlineViewItemFactory.h"

#include <QString>
#include <QVariant>

// What the outline tests list: sets with a "name" and a number of "pages".
class VUKOutlineTestSet : public VUKOutlineRepresentedObject {
public:
    VUKOutlineTestSet(QString name, int pages) : m_name(std::move(name)), m_pages(pages) { }
    QVariant valueForKey(const QString &key) const override
    {
        if (key == QLatin1String("name"))
            return m_name;
        if (key == QLatin1String("pages"))
            return m_pages;
        return {};
    }

private:
    QString m_name;
    int m_pages;
};

// A leaf item for a set.
inline VUKOutlineViewItem::Pointer leaf(const char *name, int pages = 1)
{
    return VUKOutlineViewItemFactory::leafItemWithRepresentedObject(
        std::make_shared<VUKOutlineTestSet>(QString::fromLatin1(name), pages));
}
