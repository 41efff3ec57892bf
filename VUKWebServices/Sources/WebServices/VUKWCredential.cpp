/*
 * Checks both texts before building the shared pair, so a holder of a credential need not test its
 * user or password for null.
 */
#include "VUKWCredential.h"

std::shared_ptr<const VUKWCredential> VUKWCredential::credentialWithUser(const QString &user, const QString &password)
{
    if (user.isNull() || password.isNull())
        return nullptr;
    return std::make_shared<const VUKWCredential>(ConstructionKey(), user, password);
}

VUKWCredential::VUKWCredential(ConstructionKey, QString user, QString password)
    : m_user(std::move(user)), m_password(std::move(password))
{
}
