/*
 * Holds a title over a list of items, answers for the title alone, and sorts its own list without
 * descending into subitems.
 */
#include "VUKOutlineViewGroupItem.h"

#include <algorithm>
#include <utility>

VUKOutlineViewGroupItem::VUKOutlineViewGroupItem(QString title, Items subitems)
    : m_title(std::move(title)), m_subitems(std::move(subitems))
{
}

QVariant VUKOutlineViewGroupItem::valueByIdentifier(const QString &identifier) const
{
    if (identifier == QLatin1String("title"))
        return m_title;
    return {};
}

void VUKOutlineViewGroupItem::sortUsingFunction(const Comparator &compare)
{
    // Equal subitems keep their earlier order.
    std::stable_sort(m_subitems.begin(), m_subitems.end(),
        [&compare](const Pointer &a, const Pointer &b) { return compare(*a, *b) < 0; });
}
