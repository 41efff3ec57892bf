#pragma once

#include <QString>

#include <utility>

// A user name and password handed between the sign-in, the keychain and the
// web services, with how long it may be kept. A missing password (a null
// string) is told apart from an empty one.
class VUKURLCredential {
public:
    enum class Persistence {
        None, // kept no longer than this session
        Permanent, // may be kept in the user's keychain
    };

    VUKURLCredential() = default;
    VUKURLCredential(QString user, QString password, Persistence persistence)
        : m_user(std::move(user)), m_password(std::move(password)), m_persistence(persistence)
    {
    }

    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }
    bool hasPassword() const { return !m_password.isNull(); }
    Persistence persistence() const { return m_persistence; }

    bool operator==(const VUKURLCredential &other) const = default;

private:
    QString m_user;
    QString m_password;
    Persistence m_persistence = Persistence::None;
};
