/*
 * Answers tip popovers as they ask to show, appear and close. tooltipWillAttemptToClose() stores
 * the reason that popoverDidClose() reads, so a close counts as the user's only if its request
 * came first. The popover pointers in both hashes serve only as keys.
 */
#include "VUKGettingStartedTooltipDelegate.h"

#include "VUKTooltip.h"

VUKGettingStartedTooltipDelegate::VUKGettingStartedTooltipDelegate(const VUKGettingStartedTips &tips) : m_tips(tips)
{
}

bool VUKGettingStartedTooltipDelegate::tooltipShouldShow(VUKTooltip *tooltip)
{
    return m_tips.tooltipShouldShow(tooltip->tooltipId());
}

void VUKGettingStartedTooltipDelegate::tooltipWillAttemptToClose(VUKTooltip *tooltip, const QString &reason)
{
    resetCloseReason(reason, tooltip);
}

void VUKGettingStartedTooltipDelegate::popoverWillShow(VUKTooltip *tooltip)
{
    tooltip->setBackgroundColor(VUKTooltip::defaultBackgroundColor());
}

void VUKGettingStartedTooltipDelegate::popoverDidShow(VUKTooltip *tooltip)
{
    resetAnchorView(tooltip->anchorView(), tooltip);
    if (!tooltip->tooltipId().isEmpty())
        m_tips.switchOffTip(tooltip->tooltipId());
}

void VUKGettingStartedTooltipDelegate::popoverDidClose(VUKTooltip *tooltip)
{
    // Taken before the reason is removed below; other closes leave the anchor entry in place.
    const bool byUser = m_reasons.value(tooltip) == VUKGettingStartedTips::CloseReasonStandard;
    if (byUser)
        resetAnchorView(nullptr, tooltip);
    // Removed so that a later close of the same popover is not judged by this reason.
    resetCloseReason(QString(), tooltip);
    if (byUser && tipClosedByUser)
        tipClosedByUser(tooltip);
}

void VUKGettingStartedTooltipDelegate::resetAnchorView(QWidget *view, const VUKTooltip *tooltip)
{
    if (view)
        m_anchors.insert(tooltip, view);
    else
        m_anchors.remove(tooltip);
}

void VUKGettingStartedTooltipDelegate::resetCloseReason(const QString &reason, const VUKTooltip *tooltip)
{
    // Only a null reason removes the entry; an empty one is stored.
    if (reason.isNull())
        m_reasons.remove(tooltip);
    else
        m_reasons.insert(tooltip, reason);
}
