/*
 * Computes 256-entry lookup tables that change a picture's tones, either from brightness and
 * contrast settings or from the picture's own histogram. For the second way the pixels are counted
 * per channel, the darkest and lightest values worth keeping are found from those counts, and the
 * range between them is stretched over 0 to 255. Nothing here changes the pixels; the tables are
 * handed back to the caller.
 */
#include "VUKImageFilters.h"

#include "VUKParallelRows.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

namespace VUKImageFilters {

double inputBrightness(std::int64_t brightness)
{
    return double(brightness) / 100.0;
}

// The two slopes meet at 1, no change, for a setting of 0. Upwards the factor rises to 4 at 100
// (50 gives 2.5); downwards it falls to 0.25 at -100, so the picture never goes fully flat within
// that range.
double inputContrast(std::int64_t contrast)
{
    if (contrast > 0)
        return double(contrast) / 100.0 * 3.0 + 1.0;
    return (double(contrast) / 100.0 + 1.0) * 0.75 + 0.25;
}

VUKChannelLookupTables colorControls(std::int64_t brightness, std::int64_t contrast)
{
    const double b = inputBrightness(brightness);
    const double c = inputContrast(contrast);
    VUKChannelLookupTables::Table table;
    for (int i = 0; i < 256; ++i) {
        // Contrast turns around mid-grey and brightness is added afterwards. With brightness 20
        // and contrast 0, input 100 becomes 0.392 + 0.2 = 0.592, stored as 151. Without the clamp,
        // results outside 0 to 1 would not fit the byte.
        const double v = std::clamp((i / 255.0 - 0.5) * c + 0.5 + b, 0.0, 1.0);
        table[i] = std::uint8_t(std::lround(v * 255.0));
    }
    return VUKChannelLookupTables(table);
}

// Grey pictures fill channel 0 and leave the other two at zero; RGB32 fills red, green and blue in
// that order. Other formats give nothing, as their pixels would be misread.
std::optional<std::array<Histogram, 3>> histograms(const QImage &image)
{
    const QImage::Format format = image.format();
    if (format != QImage::Format_Grayscale8 && format != QImage::Format_RGB32)
        return std::nullopt;
    std::array<Histogram, 3> total{};
    std::mutex mutex;
    const int width = image.width();
    VUKParallelRows::forEachBand(image.height(), [&](int first, int end) {
        // Each band counts into its own arrays, so the lock is needed just for the short merge at
        // its end and not for each pixel.
        std::array<Histogram, 3> band{};
        for (int y = first; y < end; ++y) {
            if (format == QImage::Format_Grayscale8) {
                const uchar *row = image.constScanLine(y);
                for (int x = 0; x < width; ++x)
                    ++band[0][row[x]];
            } else {
                const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = 0; x < width; ++x) {
                    const QRgb pixel = row[x];
                    ++band[0][(pixel >> 16) & 0xff];
                    ++band[1][(pixel >> 8) & 0xff];
                    ++band[2][pixel & 0xff];
                }
            }
        }
        const std::lock_guard lock(mutex);
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 256; ++i)
                total[channel][i] += band[channel][i];
    });
    return total;
}

VUKChannelLookupTables::Table endsInStretchTable(const Histogram &histogram, double lowPercent, double highPercent)
{
    const std::uint64_t count = std::accumulate(histogram.begin(), histogram.end(), std::uint64_t(0));
    if (count == 0)
        return VUKChannelLookupTables::identityTable();
    // Shares are numbers of samples: 1 percent of 1000 is 10. The comparisons below are strict, so
    // exactly 10 samples at value 0 do not make 0 the low end.
    const double lowShare = double(count) * lowPercent / 100.0;
    const double highShare = double(count) * highPercent / 100.0;

    // low: the least value with more than the low share of the samples at or
    // below it; high: the greatest with more than the high share at or above.
    int low = 0;
    std::uint64_t below = 0;
    for (int v = 0; v < 256; ++v) {
        below += histogram[v];
        if (double(below) > lowShare) {
            low = v;
            break;
        }
    }
    int high = 255;
    std::uint64_t above = 0;
    for (int v = 255; v >= 0; --v) {
        above += histogram[v];
        if (double(above) > highShare) {
            high = v;
            break;
        }
    }
    // A single-valued or very narrow histogram has no range to stretch. Leaving here also keeps
    // the divisor below above zero.
    if (high <= low)
        return VUKChannelLookupTables::identityTable();

    VUKChannelLookupTables::Table table;
    for (int v = 0; v < 256; ++v) {
        // With low 50 and high 200, value 100 becomes 50 * 255 / 150 = 85.
        if (v <= low)
            table[v] = 0;
        else if (v >= high)
            table[v] = 255;
        else
            table[v] = std::uint8_t(std::lround(double(v - low) * 255.0 / double(high - low)));
    }
    return table;
}

std::optional<VUKChannelLookupTables> highContrastTables(const QImage &page)
{
    const std::optional<std::array<Histogram, 3>> counted = histograms(page);
    if (!counted)
        return std::nullopt;
    if (page.format() == QImage::Format_Grayscale8) {
        const Histogram &grey = (*counted)[0];
        const double samples = double(page.width()) * page.height();
        // Enough pixels of exactly 0 skip the stretch for a grey page. The limit is a fraction of
        // all pixels, not a percentage.
        if (double(grey[0]) >= BlackShareLimit * samples)
            return VUKChannelLookupTables();
        return VUKChannelLookupTables(endsInStretchTable(grey, HighContrastLowPercent, HighContrastHighPercent));
    }
    // Each colour channel gets its own ends, so the stretch can shift the balance between colours.
    return VUKChannelLookupTables(endsInStretchTable((*counted)[0], HighContrastLowPercent, HighContrastHighPercent),
        endsInStretchTable((*counted)[1], HighContrastLowPercent, HighContrastHighPercent),
        endsInStretchTable((*counted)[2], HighContrastLowPercent, HighContrastHighPercent));
}

} // namespace VUKImageFilters
