/*
 * Looks up a description and a suggestion for an error in a strings table and builds a new error
 * from them that keeps the domain, code and underlying error.
 */
#include "VUKErrorPresentationAdditions.h"

#include "VUKBundle.h"
#include "VUKError.h"

#include <cstdint>

namespace VUKErrorPresentationAdditions {

QString keyPrefix(const VUKError &error)
{
    // The cast keeps the low 32 bits, so a code of -1 is written as ffffffff, without a minus
    // sign.
    const auto low = static_cast<std::uint32_t>(error.code());
    return QStringLiteral("%1:(0x%2)").arg(error.domain()).arg(low, 8, 16, QLatin1Char('0'));
}

VUKError presentationError(const VUKBundle &bundle, const VUKError &error, const QString &table)
{
    const QString prefix = keyPrefix(error);
    const QString description
        = bundle.localizedString(prefix + QStringLiteral(".description"), table, VUKBundle::MissingKey::Key);
    const QString suggestion
        = bundle.localizedString(prefix + QStringLiteral(".suggestion"), table, VUKBundle::MissingKey::Key);
    // A missing entry reads as its key, which is not empty, so it passes this test; an entry with
    // empty text does not.
    if (description.isEmpty() || suggestion.isEmpty())
        return error;
    VUKError presentable(error.domain(), error.code(),
        {{VUKError::LocalizedDescriptionKey, description}, {VUKError::LocalizedRecoverySuggestionKey, suggestion}});
    if (const VUKError *underlying = error.underlyingError())
        presentable.setUnderlyingError(*underlying);
    return presentable;
}

} // namespace VUKErrorPresentationAdditions
