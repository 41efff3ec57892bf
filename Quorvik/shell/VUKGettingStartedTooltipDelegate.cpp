#include "VUKGettingStartedTooltipDelegate.h"

#include "VUKGettingStartedTooltip.h"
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
}

void VUKGettingStartedTooltipDelegate::popoverDidClose(VUKTooltip *tooltip)
{
    if (m_reasons.value(tooltip) == VUKGettingStartedTips::CloseReasonStandard) {
        QWidget *anchor = m_anchors.value(tooltip);
        if (!m_tips.isAlertSuppressed() && anchor && anchor->window()->isVisible())
            VUKGettingStartedTooltip::beginDismissNotice(anchor->window(), m_tips);
        if (!tooltip->tooltipId().isEmpty())
            m_tips.switchOffTip(tooltip->tooltipId());
        resetAnchorView(nullptr, tooltip);
    }
    resetCloseReason(QString(), tooltip);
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
    if (reason.isNull())
        m_reasons.remove(tooltip);
    else
        m_reasons.insert(tooltip, reason);
}
