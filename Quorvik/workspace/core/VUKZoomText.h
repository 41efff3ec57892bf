#pragma once

#include <QString>

#include <optional>

// The text of the zoom box: a typed zoom and the text shown for a scale.
namespace VUKZoomText {

constexpr double MinimumPercent = 1;
constexpr double MaximumPercent = 1000;

// A typed zoom as a percentage: every "%" is removed and the rest must read
// as a number from 1 to 1000 ("250", "250%" and "2%5%0" give 250).
std::optional<double> typedPercent(const QString &text);

// "150%" for a scale of 1.5: the scale × 100 rounded to a whole number.
QString textForScale(double scale);

} // namespace VUKZoomText
