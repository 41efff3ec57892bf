#pragma once

#include "VUKChannelLookupTables.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>

// The page pane's pixel filters, each a VUKChannelLookupTables:
//
// Colour controls (brightness and contrast, each meant for -100 to 100): with
// b = brightness ÷ 100 and c = contrast ÷ 100 × 3 + 1 for a positive
// contrast, (contrast ÷ 100 + 1) × 0.75 + 0.25 otherwise (so -100 gives 0.25,
// 0 gives 1 and 100 gives 4), a sample v in [0, 1] becomes
// (v − 0.5) × c + 0.5 + b, kept within [0, 1] and rounded to 8 bits.
//
// High contrast: an ends-in contrast stretch of each channel's histogram. The
// darkest 5 % of the samples become 0, the lightest 5 % become 255 and the
// samples between are spread linearly over the whole range. A grey page of
// which 80 % or more of the samples are black is left as it is, and so is a
// channel with a single value.
namespace VUKImageFilters {

using Histogram = std::array<std::uint64_t, 256>;

constexpr double HighContrastLowPercent = 5;
constexpr double HighContrastHighPercent = 5;
// A grey page with at least this share of black samples is not stretched
// (0.8 as a 32-bit float).
constexpr double BlackShareLimit = 0.800000011920929;

double inputBrightness(std::int64_t brightness);
double inputContrast(std::int64_t contrast);
VUKChannelLookupTables colorControls(std::int64_t brightness, std::int64_t contrast);

// One histogram per channel (red, green, blue); a grey picture fills only the
// first. Pictures other than Format_Grayscale8 and Format_RGB32 give nothing.
std::optional<std::array<Histogram, 3>> histograms(const QImage &image);

// The stretch table of one channel; the identity when its samples have one value.
VUKChannelLookupTables::Table endsInStretchTable(const Histogram &histogram, double lowPercent, double highPercent);

// The high-contrast mapping of a page; the identity when the page is left as
// it is, nothing for pictures of other formats.
std::optional<VUKChannelLookupTables> highContrastTables(const QImage &page);

} // namespace VUKImageFilters
