#pragma once

#include "VUKExternalURLOpener.h"

// The desktop's own browser and mail program (QDesktopServices). The program
// makes one and lends it to every window that opens addresses.
class VUKDesktopURLOpener : public VUKExternalURLOpener {
protected:
    bool openCheckedURL(const QUrl &url) override;
};
