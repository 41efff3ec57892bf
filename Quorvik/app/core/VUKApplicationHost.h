#pragma once

#include <QString>

#include <functional>

class VUKError;

// What the application controller asks of the program around it: the main
// window, showing errors and questions, the unread-feedback count, and ending
// the program. The program implements it with widgets; tests record it.
class VUKApplicationHost {
public:
    virtual ~VUKApplicationHost() = default;

    // Makes the main window and its first tabs (not shown yet).
    virtual void loadWindow() = 0;
    virtual void showWindow() = 0;
    // Takes the main window off the screen (the user signed out): until a
    // sign-in shows it again, closing windows does not end the program.
    virtual void hideWindow() = 0;
    // Shows an error already passed through the error filter.
    virtual void showError(const VUKError &error) = 0;
    // A window-modal question on the main window ("OKButton" gives 1, "CancelButton" 0).
    virtual void beginConfirmationSheet(const QString &title, const QString &message, std::function<void(int)> answer)
        = 0;
    // The number of feedback records without details (0: none shown).
    virtual void setBadgeCount(int count) = 0;
    // Ends the program through its normal quit (which asks the main window).
    virtual void terminate() = 0;
};
