#pragma once

#include "VUKExternalURLOpener.h"

#include <QList>

// Records the addresses a window hands to the desktop instead of opening them.
class VUKRecordingURLOpener : public VUKExternalURLOpener {
public:
    QList<QUrl> opened;

protected:
    bool openCheckedURL(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
};
