#pragma once

#include <QString>

#include <functional>

class QWidget;
class VUKModeController;

// What the main window controller asks of its window: the mode tabs (by
// identifier), the title, the welcome text, the keyboard focus and the
// questions it puts to the user. The application's main window implements
// it over its widgets; tests implement it over the tab view's rules alone.
class VUKMainWindowHost {
public:
    virtual ~VUKMainWindowHost() = default;

    // A tab showing `mode`'s view (none for a null mode). Selecting a tab
    // that exists and is not selected tells the controller "will select"
    // (while the old tab is still selected) and then "did select".
    virtual void addTab(const QString &identifier, const QString &title, VUKModeController *mode) = 0;
    virtual void removeTab(const QString &identifier) = 0;
    virtual void selectTab(const QString &identifier) = 0;
    virtual void setTabEnabled(const QString &identifier, bool enabled) = 0;
    virtual bool isTabEnabled(const QString &identifier) const = 0;
    // Empty when none is selected.
    virtual QString selectedTabIdentifier() const = 0;

    virtual void setWindowTitle(const QString &title) = 0;
    virtual void setWelcomeText(const QString &text) = 0;
    // The mode's view takes the keyboard focus.
    virtual void focusModeView(VUKModeController *mode) = 0;
    virtual bool isWindowVisible() const = 0;
    virtual QWidget *window() const = 0;

    // A window-modal question with "OKButton" (code 1) and "CancelButton" (0);
    // `answer` runs after the sheet has gone.
    virtual void beginConfirmationSheet(const QString &title, const QString &message, std::function<void(int)> answer)
        = 0;
    // A window-modal notice with one button; nothing waits for it.
    virtual void beginNoticeSheet(const QString &title, const QString &message) = 0;
    // An application-modal question; true for the default button ("OKButton").
    virtual bool runQuitQuestion(const QString &title, const QString &message) = 0;
};
