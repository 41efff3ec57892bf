#pragma once

#include <QString>

class VUKUserDefaults;

// Which getting-started tips the user has dismissed, kept in the preferences:
// "NoShowGSTips" maps each dismissed tip's identifier to true (a value that
// is not a dictionary, such as the registered default false, means none is
// dismissed), and "NoShowGSTipsAlert" true means the notice explaining how to
// get tips back is not shown again. Every change is written to disk at once.
//
// Each tip view and popover asks here before it shows; turning the tips back
// on posts VUKTooltipDidResetNotification so that shown owners show them again.
// A small value: copies share the preferences they were made with.
class VUKGettingStartedTips {
public:
    static const QString DidResetNotification; // "VUKTooltipDidResetNotification"
    static const QString DidCloseNotification; // "VUKTooltipDidCLoseNotification"
    static const QString CloseReasonStandard; // "VUKTooltipCloseReasonStandard": the user's close
    static const QString CloseReasonForce; // "VUKTooltipCloseReasonForce": the program's close

    // The tips kept in `defaults` (lent).
    explicit VUKGettingStartedTips(VUKUserDefaults &defaults);

    // Removes both preferences, writes them and posts DidResetNotification with no object.
    void resetAll();
    // True when "NoShowGSTips" holds a dictionary (even an empty one) or the notice is suppressed.
    bool isSomeTipsDisabled() const;

    // A tip view: false once its identifier (the empty one included) was dismissed.
    bool isCanShowTip(const QString &tooltipId) const;
    // A popover: an empty identifier always shows; another shows until dismissed.
    bool tooltipShouldShow(const QString &tooltipId) const;
    // Records the tip as dismissed.
    void switchOffTip(const QString &tooltipId);

    bool isAlertSuppressed() const;
    void suppressAlert();

private:
    VUKUserDefaults *m_defaults;
};
