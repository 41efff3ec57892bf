#pragma once

#include "VUKApplicationError.h"
#include "VUKError.h"

#include <QString>

#include <array>
#include <cstdint>

class VUKBundle;

// What the application does with each error before the user sees it:
// - the application's six codes ('onlr', 'licf', '!T&C', 'clgi', 'tmla',
//   '!=uc'): the two texts of table "Alerts", or the error itself when one of
//   them is empty;
// - any other application code: itself;
// - web service '????': nothing, unless it carries the transport's error
//   (the service cannot be reached, its certificate is not trusted): then
//   that error's text, with "WsErr" as suggestion (and a line in the log);
// - web service '!aut': nothing, and a sign-out unless one is already pending;
// - anything else: itself.
//
// A sign-out asked for stays pending until signOutDidFinish(), so that many
// unauthorised calls failing together sign the user out once.
class VUKErrorFilter {
public:
    // The application's codes whose texts come from "Alerts" (VUKApplicationError).
    static constexpr std::array<std::int32_t, 6> ApplicationErrorCodes = {
        VUKApplicationError::LinkNeedsInternet,
        VUKApplicationError::LoginNoConnection,
        VUKApplicationError::TermsNotAccepted,
        VUKApplicationError::LoginCancelled,
        VUKApplicationError::TooManyLoginAttempts,
        VUKApplicationError::OfflineCredentialMismatch,
    };

    struct Verdict {
        // What to show; a null error shows nothing.
        VUKError presented;
        // The user is to be signed out (queued, after the presentation).
        bool signOut = false;
    };

    explicit VUKErrorFilter(const VUKBundle &bundle);

    Verdict filter(const VUKError &error);

    bool isSignOutPending() const { return m_signOutPending; }
    // The pending sign-out ran (or was refused by the user): the next
    // unauthorised error signs out again.
    void signOutDidFinish() { m_signOutPending = false; }

private:
    const VUKBundle &m_bundle;
    bool m_signOutPending = false;
};
