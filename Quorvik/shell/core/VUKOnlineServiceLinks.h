#pragma once

#include <QString>

// What the shell's windows need of the online service: opening a named help
// link and the signed-in user's name. The online service implements it; the
// program hands it to the windows that open help links (a window given none
// beeps instead).
class VUKOnlineServiceLinks {
public:
    virtual ~VUKOnlineServiceLinks();

    // Opens the address of the help link named `linkName` with the desktop's
    // handler. False when offline (after telling the user), when the name has
    // no address or when it cannot be opened.
    virtual bool launchLinkURLWithString(const QString &linkName) = 0;
    // The signed-in user's name; empty when nobody is signed in.
    virtual QString userName() const = 0;
};
