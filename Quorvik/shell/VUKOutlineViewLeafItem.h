#pragma once

#include "VUKOutlineViewItem.h"

// An item showing one represented object, without subitems.
class VUKOutlineViewLeafItem : public VUKOutlineViewItem {
public:
    explicit VUKOutlineViewLeafItem(std::shared_ptr<VUKOutlineRepresentedObject> object);

    std::shared_ptr<VUKOutlineRepresentedObject> representedObject() const override { return m_object; }
    void setRepresentedObject(std::shared_ptr<VUKOutlineRepresentedObject> object) override;
    bool isGroup() const override { return false; }
    bool isSection() const override { return false; }
    Items subitems() const override { return {}; }
    void setSubitems(const Items &) override { }
    // The represented object's value for the key named by the identifier.
    QVariant valueByIdentifier(const QString &identifier) const override;
    void sortUsingFunction(const Comparator &) override { }

private:
    std::shared_ptr<VUKOutlineRepresentedObject> m_object;
};
