#include "VUKUnavailableOnlineService.h"

#include "VUKApplicationError.h"
#include "VUKError.h"
#include "VUKWebServicesError.h"

#include <QApplication>

bool VUKUnavailableOnlineService::launchLinkURLWithString(const QString &linkName)
{
    // No help link has an address without the service's link table.
    Q_UNUSED(linkName)
    QApplication::beep();
    return false;
}

bool VUKUnavailableOnlineService::loginUserWithError(VUKError *error)
{
    // Sign-in could not reach a server: there is none in this build.
    VUKSetError(error, VUKApplicationError::make(VUKApplicationError::LoginNoConnection));
    return false;
}

std::int32_t VUKUnavailableOnlineService::userRoleWithId(const QString &userId, VUKError *error)
{
    Q_UNUSED(userId)
    VUKSetError(error, VUKWebServicesUnknownError(QStringLiteral("Nobody is signed in.")));
    return 0;
}
