#pragma once

#include <QString>

#include <functional>

// The questions and notices of the enter-data mode, shown as sheets on the
// mode's window by the widget side and answered later. Texts are keys of the
// strings table; the widget looks them up. Tests answer them at will.
class VUKEnterDataPrompts {
public:
    struct Alert {
        QString titleKey; // the bold message
        QString messageKey; // the informative text; a format when `argument` is set
        QString argument; // fills the message's %@ / %1 place
        QString defaultButtonKey; // return code 1
        QString alternateButtonKey; // return code 0; empty: a single button
        bool suppressionBox = false; // "DoNotShowMessageAgain"
    };
    // The return code (1: the default button) and whether the suppression box was ticked.
    using AlertEnd = std::function<void(int returnCode, bool suppress)>;

    virtual ~VUKEnterDataPrompts() = default;

    // Shows `alert`; `end` (may be empty: nothing waits) runs once after it has gone.
    virtual void beginAlert(const Alert &alert, AlertEnd end) = 0;
    // Shows the notice that the document still has invalid fields; `end`
    // runs once after it has gone.
    virtual void beginValidationRequest(std::function<void()> end) = 0;
};
