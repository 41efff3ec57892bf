#pragma once

#include "VUKPrompts.h"

#include <QString>

// A question or notice of the keying workspace, named by keys of the strings
// table, and the alert the program's prompts show for it: titled by the
// program (so that the title is not cut), the title as the bold text and the
// message below it; a question when it offers a choice, else a warning that
// only tells. A key missing from the table shows as nothing. The alert is
// named after its message key, so that whoever answers it can tell which it is.
struct VUKEnterDataAlert {
    QString titleKey; // the bold message
    QString messageKey; // the informative text; a format when `argument` is set
    QString argument; // fills the message's %@ place
    QString defaultButtonKey; // the default answer
    QString alternateButtonKey; // the alternate answer; empty: a single button
    bool suppressionBox = false; // "DoNotShowMessageAgain"

    VUKPrompts::Alert prompt() const;
};
