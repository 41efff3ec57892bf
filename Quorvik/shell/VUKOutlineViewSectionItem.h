#pragma once

#include "VUKOutlineViewLeafItem.h"

// An item showing a represented object over its subitems; always a group.
class VUKOutlineViewSectionItem : public VUKOutlineViewLeafItem {
public:
    VUKOutlineViewSectionItem(std::shared_ptr<VUKOutlineRepresentedObject> object, Items subitems);

    bool isGroup() const override { return true; }
    bool isSection() const override { return true; }
    Items subitems() const override { return m_subitems; }
    void setSubitems(const Items &subitems) override { m_subitems = subitems; }
    void sortUsingFunction(const Comparator &compare) override;

private:
    Items m_subitems;
};
