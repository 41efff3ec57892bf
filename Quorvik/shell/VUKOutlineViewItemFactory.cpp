/*
 * Builds outline items as shared objects and hands them back through the common item pointer, so
 * callers need not know the concrete classes.
 */
#include "VUKOutlineViewItemFactory.h"

#include "VUKOutlineViewGroupItem.h"
#include "VUKOutlineViewLeafItem.h"
#include "VUKOutlineViewSectionItem.h"

#include <utility>

VUKOutlineViewItem::Pointer VUKOutlineViewItemFactory::groupItemWithTitle(
    const QString &title, const VUKOutlineViewItem::Items &subitems)
{
    // The group gets its own list, but the items in it are shared with the caller's list.
    return std::make_shared<VUKOutlineViewGroupItem>(title, subitems);
}

VUKOutlineViewItem::Pointer VUKOutlineViewItemFactory::leafItemWithRepresentedObject(
    std::shared_ptr<VUKOutlineRepresentedObject> object)
{
    return std::make_shared<VUKOutlineViewLeafItem>(std::move(object));
}

VUKOutlineViewItem::Pointer VUKOutlineViewItemFactory::sectionItemWithRepresentedObject(
    std::shared_ptr<VUKOutlineRepresentedObject> object, const VUKOutlineViewItem::Items &subitems)
{
    return std::make_shared<VUKOutlineViewSectionItem>(std::move(object), subitems);
}
