#pragma once

#include "VUKError.h"
#include "VUKWLocalizedStrings.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class VUKOnlineService;

// The windows of the sign-in, as the online service asks for them: the wait
// window, the sign-in dialog, the terms-and-conditions window, alerts and the
// presentation of errors. The application implements it with its windows;
// tests with scripted answers. Every operation is called on the main thread.
class VUKSignInPresenter {
public:
    // How the sign-in dialog ended.
    struct DialogOutcome {
        bool finished = false; // false: the user cancelled
        bool loginSuccess = false; // a credential signed in
        VUKError error; // the error of the dialog's last sign-in, if any
    };
    // How the terms window ended.
    struct TermsOutcome {
        bool accepted = false;
        QString countryCode;
        // The chosen answer to "how did you hear of us"; its text is the free
        // text for the "Other" answer.
        std::optional<VUKWLocalizedStrings> decisionAnswer;
    };

    virtual ~VUKSignInPresenter() = default;

    // Shows a modal wait window titled `title` while `work` runs on a worker
    // thread, and returns once the work has ended. The main thread keeps
    // serving events meanwhile (the work may need it, for the terms window).
    // The window's Cancel (and Escape) runs `cancel` once, on the main
    // thread, to make the work end early; still it returns only once the
    // work has ended.
    virtual void runWithWaitWindow(
        const QString &title, const std::function<void()> &work, const std::function<void()> &cancel)
        = 0;
    // Runs the sign-in dialog modally; it signs in through
    // VUKOnlineService::loginUserWithCredential on a worker thread.
    virtual DialogOutcome runSignInDialog(VUKOnlineService &service) = 0;
    // Runs the terms window modally with the agreements page (none: no page)
    // and the suggested answers.
    virtual TermsOutcome runTermsWindow(const QUrl &agreementsURL, const QList<VUKWLocalizedStrings> &answers) = 0;
    // An application-modal alert with one OK button.
    virtual void showAlert(const QString &title, const QString &message) = 0;
    // The application's chance to rewrite an error before it is shown.
    virtual VUKError willPresentError(const VUKError &error) { return error; }
    // Shows an error to the user.
    virtual void presentError(const VUKError &error) = 0;
    // The system's alert sound.
    virtual void beep() = 0;
};
