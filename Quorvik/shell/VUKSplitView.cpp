/*
 * Corrects the pane sizes after the fact: QSplitter moves the divider first, then
 * keepWithinLimits() reads the result and sets new sizes if the limits ask for others.
 */
#include "VUKSplitView.h"

#include "VUKSplitViewLimits.h"

VUKSplitView::VUKSplitView(QWidget *parent) : QSplitter(Qt::Vertical, parent)
{
    setChildrenCollapsible(false);
    connect(this, &QSplitter::splitterMoved, this, &VUKSplitView::keepWithinLimits);
}

void VUKSplitView::keepWithinLimits()
{
    const QList<int> sizes = this->sizes();
    // The limits describe one divider between two panes, so a splitter with another count is left
    // as it is.
    if (sizes.size() != 2)
        return;
    const QWidget *top = window();
    const auto limits = VUKSplitViewLimits::limits(top->height(), top->minimumHeight(), sizes.at(0) + sizes.at(1));
    const QList<int> kept = VUKSplitViewLimits::constrainedSizes(sizes, limits);
    if (kept != sizes)
        setSizes(kept);
}

void VUKSplitView::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    keepWithinLimits();
}
