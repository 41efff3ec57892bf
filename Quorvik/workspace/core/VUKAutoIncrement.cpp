#include "VUKAutoIncrement.h"

#include "VUKStringExtensions.h"

#include <limits>

QString VUKAutoIncrement::nextValue(const QString &previous)
{
    std::int64_t number = 0;
    if (VUKStringExtensions::tryParseInteger(previous, number)) {
        if (number == std::numeric_limits<std::int64_t>::max())
            return {};
        return QString::number(number + 1);
    }
    const std::int64_t numeral = VUKStringExtensions::romanNumeralIntegerValue(previous);
    if (numeral < 0)
        return {};
    const QString next = VUKStringExtensions::romanNumeralFromInteger(std::uint64_t(numeral) + 1);
    return next.isEmpty() ? QString() : next;
}
