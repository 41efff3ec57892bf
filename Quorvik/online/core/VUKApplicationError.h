#pragma once

#include "VUKError.h"
#include "VUKFourCharCode.h"

#include <QString>

// The application's own errors: what the sign-in, the help links and the
// image-set mode report.
// No texts are attached; they come from the "Alerts" table when the error is
// presented.
namespace VUKApplicationError {

inline const QString Domain = QStringLiteral("VUKApplicationErrorDomain");

enum Code : std::int32_t {
    LinkNeedsInternet = VUKFourCharCode("onlr"), // a help link opened while offline
    LoginNoConnection = VUKFourCharCode("licf"), // the keying service's host is unreachable
    TermsNotAccepted = VUKFourCharCode("!T&C"), // the user declined the terms and conditions
    LoginCancelled = VUKFourCharCode("clgi"), // the user cancelled the sign-in
    TooManyLoginAttempts = VUKFourCharCode("tmla"), // the third sign-in attempt failed
    OfflineCredentialMismatch = VUKFourCharCode("!=uc"), // offline credential differs from the stored signature
    FileNotWritten = VUKFourCharCode("wrf!"), // a new batch file or the survey answers could not be written
    LoginNoUserId = VUKFourCharCode("!uid"), // the keying service answered the sign-in without a user id
    // a review's survey answers would be sent without a signed-in user (a session still offline)
    SurveyNeedsSignIn = VUKFourCharCode("srv!"),
};

inline VUKError make(Code code)
{
    return VUKError(Domain, code);
}

} // namespace VUKApplicationError
