/*
 * Declares static makers for outline items, so no factory object is needed to call them.
 */
#pragma once

#include "VUKOutlineViewItem.h"

// Makes the three kinds of outline items.
class VUKOutlineViewItemFactory {
public:
    // With an empty list the result does not count as a group until subitems are set.
    static VUKOutlineViewItem::Pointer groupItemWithTitle(
        const QString &title, const VUKOutlineViewItem::Items &subitems);
    static VUKOutlineViewItem::Pointer leafItemWithRepresentedObject(
        std::shared_ptr<VUKOutlineRepresentedObject> object);
    static VUKOutlineViewItem::Pointer sectionItemWithRepresentedObject(
        std::shared_ptr<VUKOutlineRepresentedObject> object, const VUKOutlineViewItem::Items &subitems);
};
