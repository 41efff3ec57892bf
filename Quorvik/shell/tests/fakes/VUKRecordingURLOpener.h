#pragma once

#include "VUKExternalURLOpener.h"

#include <QList>

// Records the addresses a window hands to the desktop instead of opening
// them; with `opens` false, it is a desktop that has nothing to open them with.
class VUKRecordingURLOpener : public VUKExternalURLOpener {
public:
    QList<QUrl> opened;
    bool opens = true;

protected:
    bool openCheckedURL(const QUrl &url) override
    {
        opened.append(url);
        return opens;
    }
};
