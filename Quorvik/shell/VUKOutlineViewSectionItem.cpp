/*
 * Adds subitems to a leaf item and sorts that one level in place: a negative comparison puts the
 * first item earlier, and ties keep their order.
 */
#include "VUKOutlineViewSectionItem.h"

#include <algorithm>
#include <utility>

VUKOutlineViewSectionItem::VUKOutlineViewSectionItem(
    std::shared_ptr<VUKOutlineRepresentedObject> object, Items subitems)
    : VUKOutlineViewLeafItem(std::move(object)), m_subitems(std::move(subitems))
{
}

void VUKOutlineViewSectionItem::sortUsingFunction(const Comparator &compare)
{
    std::stable_sort(m_subitems.begin(), m_subitems.end(),
        [&compare](const Pointer &a, const Pointer &b) { return compare(*a, *b) < 0; });
}
