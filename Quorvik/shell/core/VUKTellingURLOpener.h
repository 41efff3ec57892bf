#pragma once

#include "VUKExternalURLOpener.h"
#include "VUKPrompts.h"

#include <functional>

class QWidget;

// Opens addresses through another opener (the desktop's browser) and tells
// the user when it could not: a desktop without a browser or mail program
// leaves a help link, the project's page or the acknowledgements silent but
// for a beep. The notice names the address, selectable, so that the user can
// copy it into a browser. Addresses refused before they reach the desktop
// (not http, https or mailto: a page's file: or script link) are refused
// without a notice, as every opener refuses them.
class VUKTellingURLOpener : public VUKExternalURLOpener {
public:
    // `opener` and `prompts` are lent; `window` names the window the notice
    // goes on (none, or returning null: a window of its own).
    VUKTellingURLOpener(VUKExternalURLOpener &opener, VUKPrompts &prompts, std::function<QWidget *()> window = {});

    // The notice for `address`, which could not be opened: "LinkNotOpened"
    // with "LinkNotOpenedMessage" naming the address (a local file by its path).
    static VUKPrompts::Alert alertFor(const QUrl &address);

    // Tells the user that `address` could not be opened.
    void tell(const QUrl &address);

protected:
    bool openCheckedURL(const QUrl &url) override;

private:
    VUKExternalURLOpener &m_opener;
    VUKPrompts &m_prompts;
    std::function<QWidget *()> m_window;
};
