/*
 * Compares two tab identifiers held in QVariants, types first, so that no conversion between types
 * can make them equal.
 */
#include "TabViewIdentifier.h"

namespace TabViewIdentifier {

bool isEqualToIdentifier(const QVariant &identifier, const QVariant &other)
{
    if (identifier.metaType() != other.metaType())
        return false;
    if (identifier.typeId() == QMetaType::QString)
        return identifier.toString() == other.toString();
    return identifier == other;
}

} // namespace TabViewIdentifier
