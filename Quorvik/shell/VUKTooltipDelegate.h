#pragma once

#include <QString>

class VUKTooltip;

// Hears about a tip popover's life and may keep it from showing. Every call
// is optional: the defaults let the popover show and do nothing else.
class VUKTooltipDelegate {
public:
    virtual ~VUKTooltipDelegate() = default;

    // False keeps the popover from showing.
    virtual bool tooltipShouldShow(VUKTooltip *tooltip)
    {
        Q_UNUSED(tooltip)
        return true;
    }
    // Before a shown popover closes, with the reason (VUKGettingStartedTips::CloseReason…).
    virtual void tooltipWillAttemptToClose(VUKTooltip *tooltip, const QString &reason)
    {
        Q_UNUSED(tooltip)
        Q_UNUSED(reason)
    }
    virtual void popoverWillShow(VUKTooltip *tooltip) { Q_UNUSED(tooltip) }
    virtual void popoverDidShow(VUKTooltip *tooltip) { Q_UNUSED(tooltip) }
    virtual void popoverDidClose(VUKTooltip *tooltip) { Q_UNUSED(tooltip) }
};
