#pragma once

#include "VUKOnlineServiceLinks.h"

#include <QStringList>

// An online service for tests: records the help links it is asked to open,
// answers `opens` for each, and gives `user` as the signed-in user's name.
class VUKFakeOnlineServiceLinks : public VUKOnlineServiceLinks {
public:
    bool launchLinkURLWithString(const QString &linkName) override
    {
        launched.append(linkName);
        return opens;
    }
    QString userName() const override { return user; }

    QStringList launched;
    bool opens = true;
    QString user;
};
