#pragma once

#include "VUKGettingStartedTips.h"
#include "VUKTooltipDelegate.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

// Applies the getting-started rules to tip popovers: a popover shows unless
// its (non-empty) identifier was dismissed; it is painted in the tips' light
// yellow; and only the user's own close (reason "VUKTooltipCloseReasonStandard")
// dismisses it for good, first showing, unless suppressed, the notice that
// tells how to get tips back on the anchor's window. A close by the program,
// or one that went round performClose(), leaves the preferences alone.
//
// One delegate may serve several popovers: it remembers, per popover, the
// anchor it was shown against and the reason of its latest close request.
class VUKGettingStartedTooltipDelegate : public VUKTooltipDelegate {
public:
    VUKGettingStartedTooltipDelegate() = default;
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

private:
    VUKGettingStartedTips m_tips;
    QHash<const VUKTooltip *, QPointer<QWidget>> m_anchors;
    QHash<const VUKTooltip *, QString> m_reasons;
};
