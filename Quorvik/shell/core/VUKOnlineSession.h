#pragma once

#include "VUKOnlineServiceLinks.h"

#include <QString>

#include <cstdint>

class VUKError;
// Hears from the online service after every sign-in, on the main thread
// (declared by the online service: QuorvikOnlineCore's VUKOnlineServiceDelegate.h).
class VUKOnlineServiceDelegate;

// What the application controller, the main window and the preferences
// window ask of the online service: signing in and out, the help links, the
// user's role and the project's help page. The online service implements it;
// a build without it uses an implementation that answers "not signed in".
class VUKOnlineSession : public VUKOnlineServiceLinks {
public:
    // False when this build cannot sign in at all: the application then shows
    // its window without a signed-in user instead of asking for credentials.
    virtual bool isSignInAvailable() const = 0;
    // Signs in (the help-link table refreshed and a stored credential tried
    // under a wait window that shows at once, else the sign-in dialog); false
    // with the application error in `error` when cancelled or failed.
    virtual bool loginUserWithError(VUKError *error) = 0;
    // Forgets the user's credentials and tells the keying service.
    virtual void logoutUser() = 0;
    // The signed-in user's id (a guid text); empty when nobody is signed in.
    virtual QString userId() const = 0;
    // The keying service's answer for the user's role: 0 none, 1 keyer,
    // 2 reviewer; 0 when the call fails (the error handed out when asked for).
    virtual std::int32_t userRoleWithId(const QString &userId, VUKError *error) = 0;
    // The address of the project's help page; empty when there is none.
    virtual QString wikiURLForProjectName(const QString &projectName, const QString &docName, const QString &langCode)
        = 0;
    // Not owned; null clears it.
    virtual void setDelegate(VUKOnlineServiceDelegate *delegate) = 0;
};
