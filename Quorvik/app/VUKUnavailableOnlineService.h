#pragma once

#include "VUKOnlineSession.h"

#include <QtGlobal>

// The online service of an application controller given none (its own
// tests): nobody is signed in, no help link has an address, the role is
// "none" and the sign-in says it is not available, so the application shows
// its window signed out.
class VUKUnavailableOnlineService : public VUKOnlineSession {
public:
    bool launchLinkURLWithString(const QString &linkName) override;
    QString userName() const override { return {}; }
    bool isSignInAvailable() const override { return false; }
    void updateLinkURLs() override { }
    bool loginUserWithError(VUKError *error) override;
    void logoutUser() override { }
    QString userId() const override { return {}; }
    std::int32_t userRoleWithId(const QString &userId, VUKError *error) override;
    QString wikiURLForProjectName(const QString &, const QString &, const QString &) override { return {}; }
    // Nobody ever signs in here, so the delegate is never told anything.
    void setDelegate(VUKOnlineServiceDelegate *delegate) override { Q_UNUSED(delegate) }
};
