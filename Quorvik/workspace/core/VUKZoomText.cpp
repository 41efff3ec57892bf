/*
 * Turns the text typed as a zoom into a percentage, or nothing when it can't be one, and a scale
 * factor into percent text.
 */
#include "VUKZoomText.h"

#include "VUKStringExtensions.h"
#include "VUKStringRegExp.h"

#include <cmath>

namespace VUKZoomText {

std::optional<double> typedPercent(const QString &text)
{
    const QString digits = VUKStringRegExp::stringByReplaceAllMatches(text, QStringLiteral("%"), QString());
    double value = 0;
    // The finite check matters: NaN compares false both ways and would pass the range test below.
    if (digits.isNull() || !VUKStringExtensions::tryParseFloat(digits, value) || !std::isfinite(value))
        return std::nullopt;
    if (value < MinimumPercent || value > MaximumPercent)
        return std::nullopt;
    return value;
}

QString textForScale(double scale)
{
    const float percent = std::round(float(scale * 100.0));
    return QString::number(double(percent), 'g', 6) + QLatin1Char('%');
}

} // namespace VUKZoomText
