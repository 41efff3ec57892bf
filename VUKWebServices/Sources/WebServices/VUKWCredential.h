#pragma once

#include <QString>

#include <memory>

// The signed-in user's name and password (the access token) that every
// keying call carries in its WS-Security header. Immutable and shared: a
// copy is the same object. The password is a secret: nothing prints, logs
// or stores this object.
class VUKWCredential {
public:
    // A credential of the two texts; null when either is null (an empty text
    // is a value).
    static std::shared_ptr<const VUKWCredential> credentialWithUser(const QString &user, const QString &password);

    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }

    // Made by `credentialWithUser` only.
    class ConstructionKey {
        friend class VUKWCredential;
        ConstructionKey() = default;
    };
    VUKWCredential(ConstructionKey, QString user, QString password);

private:
    QString m_user;
    QString m_password;
};
