#pragma once

#include "VUKGettingStartedTips.h"
#include "VUKTooltipDelegate.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Applies the getting-started rules to tip popovers: a popover shows unless
// its (non-empty) identifier was dismissed; it is painted in the tips' light
// yellow; a tip shown once counts as read, so it is dismissed for good as it
// shows (a tip that came back on every page until closed by hand would stand
// in the keyer's way all day). The user's own close (reason
// "VUKTooltipCloseReasonStandard") asks nothing more: Help › Show Tips Again
// brings the tips back. Owners that show their tips one at a time learn of
// the user's close through tipClosedByUser and show the next.
//
// One delegate may serve several popovers: it remembers, per popover, the
// anchor it was shown against and the reason of its latest close request.
class VUKGettingStartedTooltipDelegate : public VUKTooltipDelegate {
public:
    explicit VUKGettingStartedTooltipDelegate(const VUKGettingStartedTips &tips);

    bool tooltipShouldShow(VUKTooltip *tooltip) override;
    void tooltipWillAttemptToClose(VUKTooltip *tooltip, const QString &reason) override;
    void popoverWillShow(VUKTooltip *tooltip) override;
    void popoverDidShow(VUKTooltip *tooltip) override;
    void popoverDidClose(VUKTooltip *tooltip) override;

    // Sets the popover's entry, or removes it for a null view or reason.
    void resetAnchorView(QWidget *view, const VUKTooltip *tooltip);
    void resetCloseReason(const QString &reason, const VUKTooltip *tooltip);

    QWidget *anchorViewForTooltip(const VUKTooltip *tooltip) const { return m_anchors.value(tooltip); }
    QString closeReasonForTooltip(const VUKTooltip *tooltip) const { return m_reasons.value(tooltip); }

    // Called after the user closed a popover (Escape or its close button).
    std::function<void(VUKTooltip *tooltip)> tipClosedByUser;

private:
    VUKGettingStartedTips m_tips;
    QHash<const VUKTooltip *, QPointer<QWidget>> m_anchors;
    QHash<const VUKTooltip *, QString> m_reasons;
};
