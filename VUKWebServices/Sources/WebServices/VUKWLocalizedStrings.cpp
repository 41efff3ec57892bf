/*
 * Stores the three values as given and dumps them through VUKWDescription, where a null code or
 * text shows as "<null>" and an empty one as nothing.
 */
#include "VUKWLocalizedStrings.h"

#include "VUKWDescription.h"

VUKWLocalizedStrings::VUKWLocalizedStrings(qint64 stringId, QString code, QString text)
    : m_stringId(stringId), m_code(std::move(code)), m_text(std::move(text))
{
}

QString VUKWLocalizedStrings::debugDescription() const
{
    using D = VUKWDescription;
    return D::object(QStringLiteral("VUKWLocalizedStrings"), this,
        {{QStringLiteral("stringId"), D::number(m_stringId)}, {QStringLiteral("code"), D::text(m_code)},
            {QStringLiteral("text"), D::text(m_text)}})
        .debugDescription();
}
