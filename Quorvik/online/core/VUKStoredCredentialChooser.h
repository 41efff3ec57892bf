#pragma once

#include "VUKURLCredential.h"

#include <QList>
#include <QString>

class VUKError;

// Which of the keyring's credentials of the service a start signs in with,
// and in what order. The keyring is shared: beside the item the program
// stored lie items of another account, an older copy, one a password
// manager made, in whatever order the keyring gives them. An item with an
// empty password signs nobody in; the account the program last signed in is
// the one the user expects; the others are tried before the user is asked.
class VUKStoredCredentialChooser {
public:
    // The credentials to try, best first: those with a password that is not
    // empty, the ones of `lastUser` before the rest, each group in the
    // keyring's order, each user and password once.
    static QList<VUKURLCredential> candidates(const QList<VUKURLCredential> &found, const QString &lastUser);

    // Whether a sign-in that failed with `failure` goes on with the next
    // candidate: only when the service refused that one (it answered 401:
    // Unauthorized) or named no account for it. Anything else -- a fault of
    // the service, an unreadable answer, an outage, an untrusted
    // certificate, declined terms -- says nothing against the credential
    // and would meet the next one too: signing another account in would
    // then replace the user's valid item.
    static bool triesNextAfter(const VUKError &failure);
};
