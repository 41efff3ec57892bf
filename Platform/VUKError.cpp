/*
 * Builds error values whose texts for the user live in a dictionary under fixed keys, and turns
 * packed four-character codes back into text. A text that was not stored reads as an empty string,
 * except the description, which falls back to a sentence made from the domain and code. The
 * setters return the error itself, so they can be chained on a new value.
 */
#include "VUKError.h"

const QString VUKError::LocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
const QString VUKError::LocalizedFailureReasonKey = QStringLiteral("NSLocalizedFailureReason");
const QString VUKError::LocalizedRecoverySuggestionKey = QStringLiteral("NSLocalizedRecoverySuggestion");
const QString VUKError::FilePathKey = QStringLiteral("NSFilePath");

QString VUKFourCharCodeString(std::int32_t code)
{
    const auto value = static_cast<std::uint32_t>(code);
    QString text;
    // Goes from the highest byte down: 0x62726571 gives 0x62, 0x72, 0x65 and 0x71, so "breq". The
    // text is always four characters long, as a zero byte goes in as a null character.
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(QChar(static_cast<char16_t>((value >> shift) & 0xffu)));
    return text;
}

VUKError::VUKError(QString domain, std::int64_t code, QVariantMap userInfo)
    : m_domain(std::move(domain)), m_code(code), m_userInfo(std::move(userInfo))
{
}

VUKError VUKError::withDescription(QString domain, std::int64_t code, const QString &description,
    const QString &failureReason, const QString &recoverySuggestion)
{
    QVariantMap info;
    // A null text leaves its key out. An empty one that is not null is stored, though
    // localizedDescription() treats it like a missing one.
    if (!description.isNull())
        info.insert(LocalizedDescriptionKey, description);
    if (!failureReason.isNull())
        info.insert(LocalizedFailureReasonKey, failureReason);
    if (!recoverySuggestion.isNull())
        info.insert(LocalizedRecoverySuggestionKey, recoverySuggestion);
    return VUKError(std::move(domain), code, std::move(info));
}

QString VUKError::localizedDescription() const
{
    const QString description = m_userInfo.value(LocalizedDescriptionKey).toString();
    if (!description.isEmpty())
        return description;
    return QStringLiteral("The operation couldn\u2019t be completed. (%1 error %2.)").arg(m_domain).arg(m_code);
}

QString VUKError::localizedFailureReason() const
{
    return m_userInfo.value(LocalizedFailureReasonKey).toString();
}

QString VUKError::localizedRecoverySuggestion() const
{
    return m_userInfo.value(LocalizedRecoverySuggestionKey).toString();
}

VUKError &VUKError::setUnderlyingError(const VUKError &underlying)
{
    // The copy is made before the assignment, so even passing the error itself makes no cycle. A
    // null error clears the link.
    m_underlying = underlying.isNull() ? nullptr : std::make_shared<const VUKError>(underlying);
    return *this;
}

VUKError &VUKError::setUserInfoValue(const QString &key, const QVariant &value)
{
    // An invalid variant means removal, so no key is left holding one.
    if (value.isValid())
        m_userInfo.insert(key, value);
    else
        m_userInfo.remove(key);
    return *this;
}
