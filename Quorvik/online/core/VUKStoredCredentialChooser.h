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
    // candidate: only when the service answered and refused that one. An
    // outage, an untrusted certificate or declined terms would meet the
    // next one too.
    static bool triesNextAfter(const VUKError &failure);
};
