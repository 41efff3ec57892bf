#pragma once

#include "VUKOutlineViewItem.h"

// A titled group of items. It counts as a group only while it has subitems;
// it has no represented object.
class VUKOutlineViewGroupItem : public VUKOutlineViewItem {
public:
    VUKOutlineViewGroupItem(QString title, Items subitems);

    QString title() const { return m_title; }

    std::shared_ptr<VUKOutlineRepresentedObject> representedObject() const override { return nullptr; }
    void setRepresentedObject(std::shared_ptr<VUKOutlineRepresentedObject>) override { }
    bool isGroup() const override { return !m_subitems.isEmpty(); }
    bool isSection() const override { return false; }
    Items subitems() const override { return m_subitems; }
    void setSubitems(const Items &subitems) override { m_subitems = subitems; }
    // The title for "title"; nothing for other identifiers.
    QVariant valueByIdentifier(const QString &identifier) const override;
    void sortUsingFunction(const Comparator &compare) override;

private:
    QString m_title;
    Items m_subitems;
};
