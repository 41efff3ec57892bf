#pragma once

#include "VUKFourCharCode.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>

// A failure reported to a caller: a domain, an integer code and a dictionary of
// user information with the texts shown to the user. Errors are values; the
// underlying error is shared between copies.
class VUKError {
public:
    // User-information keys.
    static const QString LocalizedDescriptionKey;
    static const QString LocalizedFailureReasonKey;
    static const QString LocalizedRecoverySuggestionKey;
    static const QString FilePathKey;

    VUKError() = default; // no error
    VUKError(QString domain, std::int64_t code, QVariantMap userInfo = {});

    static VUKError withDescription(QString domain, std::int64_t code, const QString &description,
        const QString &failureReason = {}, const QString &recoverySuggestion = {});

    bool isNull() const { return m_domain.isEmpty(); }
    explicit operator bool() const { return !isNull(); }

    const QString &domain() const { return m_domain; }
    std::int64_t code() const { return m_code; }
    const QVariantMap &userInfo() const { return m_userInfo; }

    // The description from the user information, or a generic sentence naming
    // the domain and code when there is none.
    QString localizedDescription() const;
    QString localizedFailureReason() const;
    QString localizedRecoverySuggestion() const;

    const VUKError *underlyingError() const { return m_underlying.get(); }
    VUKError &setUnderlyingError(const VUKError &underlying);

    VUKError &setUserInfoValue(const QString &key, const QVariant &value);

    bool is(const QString &domain, std::int64_t code) const { return m_domain == domain && m_code == code; }

private:
    QString m_domain;
    std::int64_t m_code = 0;
    QVariantMap m_userInfo;
    std::shared_ptr<const VUKError> m_underlying;
};

// Stores `value` through an optional out-parameter, the way every fallible call
// of the system reports its failure.
inline void VUKSetError(VUKError *error, const VUKError &value)
{
    if (error)
        *error = value;
}
