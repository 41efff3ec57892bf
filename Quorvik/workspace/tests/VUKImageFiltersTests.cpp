/*
 * Checks the lookup tables behind brightness, contrast and high contrast against slow, direct
 * computations. referenceColorControl works out one sample and referenceStretch a whole table from
 * sorted samples, and the tables under test must agree with them entry by entry. Later tests apply
 * the tables to grey and colour pictures, and the last one follows a page whose filtered picture
 * is kept between changes.
 */
#include "VUKFilteredPage.h"
#include "VUKImageFilters.h"
#include "VUKPageImageReader.h"

#include "VUKTestImages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The colour controls written out directly: contrast about mid grey, then brightness.
std::uint8_t referenceColorControl(int sample, std::int64_t brightness, std::int64_t contrast)
{
    const double b = brightness / 100.0;
    // The two branches meet at a factor of 1 for contrast 0. Above it the factor rises to 4, below
    // it falls to 0.25: 50 gives 2.5, and -50 gives 0.5 * 0.75 + 0.25 = 0.625.
    const double c = contrast > 0 ? contrast / 100.0 * 3 + 1 : (contrast / 100.0 + 1) * 0.75 + 0.25;
    const double v = (sample / 255.0 - 0.5) * c + 0.5 + b;
    // Clamped before rounding, as the conversion to a byte would wrap: sample 200 with brightness
    // 25 gives 0.784 + 0.25 = 1.034, which becomes 255.
    return std::uint8_t(std::lround(std::min(1.0, std::max(0.0, v)) * 255));
}

// The ends-in stretch from the sorted samples: the sample at the 5 % place
// becomes 0, the one at the 95 % place 255, the rest spread between.
VUKChannelLookupTables::Table referenceStretch(std::vector<std::uint8_t> samples)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    // The sample list must not be empty. With 20 samples floor(20 * 0.05) is 1, so the places are
    // 1 and 18; with a single sample both places are 0.
    const int low = samples[std::size_t(std::floor(n * 0.05))];
    const int high = samples[n - 1 - std::size_t(std::floor(n * 0.05))];
    VUKChannelLookupTables::Table table;
    for (int v = 0; v < 256; ++v) {
        // Equal ends leave the table unchanged, which also avoids a division by zero below. With
        // ends 10 and 200 the value 105 becomes 95 * 255 / 190 = 127.5, rounded to 128.
        if (high <= low)
            table[v] = std::uint8_t(v);
        else if (v <= low)
            table[v] = 0;
        else if (v >= high)
            table[v] = 255;
        else
            table[v] = std::uint8_t(std::lround((v - low) * 255.0 / (high - low)));
    }
    return table;
}

QImage greyImage(int width, int height, const std::vector<std::uint8_t> &samples)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    // Copied line by line because QImage pads each line to a multiple of four bytes: a width of 7
    // takes 8.
    for (int y = 0; y < height; ++y)
        std::copy_n(samples.begin() + std::ptrdiff_t(y) * width, width, image.scanLine(y));
    return image;
}

TEST(VUKImageFilters, ColourControlInputs)
{
    const std::pair<std::int64_t, double> contrasts[] = {{0, 1}, {-100, 0.25}, {100, 4}, {50, 2.5}, {-50, 0.625}};
    for (const auto &[contrast, input] : contrasts)
        EXPECT_DOUBLE_EQ(VUKImageFilters::inputContrast(contrast), input) << contrast;
    EXPECT_DOUBLE_EQ(VUKImageFilters::inputBrightness(30), 0.3);
    EXPECT_DOUBLE_EQ(VUKImageFilters::inputBrightness(-100), -1);
}

TEST(VUKImageFilters, ColourControlsMatchTheReferenceFormula)
{
    // Both ends of each range are included, since that is where the results are clamped most.
    for (std::int64_t brightness : {-100, -30, 0, 25, 100}) {
        for (std::int64_t contrast : {-100, -40, 0, 60, 100}) {
            const VUKChannelLookupTables tables = VUKImageFilters::colorControls(brightness, contrast);
            for (int v = 0; v < 256; ++v) {
                ASSERT_EQ(tables.table(0)[v], referenceColorControl(v, brightness, contrast))
                    << brightness << " " << contrast << " " << v;
                // Colour controls treat the channels alike, so the table of channel 2 must equal
                // that of channel 0.
                ASSERT_EQ(tables.table(2)[v], tables.table(0)[v]);
            }
        }
    }
    EXPECT_TRUE(VUKImageFilters::colorControls(0, 0).isIdentity());
}

TEST(VUKImageFilters, EndsInStretchMatchesSortedSamples)
{
    struct Case {
        const char *name;
        std::vector<std::uint8_t> samples;
    };
    // Squeezes the noise into 100 to 139, so that the stretch has a short range to spread.
    std::vector<std::uint8_t> narrow = VUKTestImages::noise(4000, 3);
    for (std::uint8_t &v : narrow)
        v = std::uint8_t(100 + v % 40);
    // Most samples land in 0 to 24 and the rest stay at 200 or above, with nothing between.
    std::vector<std::uint8_t> skewed = VUKTestImages::noise(999, 9);
    for (std::uint8_t &v : skewed)
        v = std::uint8_t(v < 200 ? v / 8 : v);
    // The last three cases are the edges: one value repeated and a single sample both give equal
    // ends, and two values of ten samples each put the ends at 10 and 200.
    const Case cases[] = {
        {"noise", VUKTestImages::noise(5000, 1)},
        {"narrow", narrow},
        {"skewed", skewed},
        {"flat", std::vector<std::uint8_t>(300, 77)},
        {"two values", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200}},
        {"one sample", {42}},
    };
    for (const Case &c : cases) {
        VUKImageFilters::Histogram histogram{};
        for (std::uint8_t v : c.samples)
            ++histogram[v];
        EXPECT_EQ(VUKImageFilters::endsInStretchTable(histogram, 5, 5), referenceStretch(c.samples)) << c.name;
    }
}

TEST(VUKImageFilters, MostlyBlackGreyPagesAreLeftAsTheyAre)
{
    // 85 % black: unchanged; 75 % black: stretched.
    std::vector<std::uint8_t> samples(100, 0);
    for (int i = 85; i < 100; ++i)
        samples[i] = std::uint8_t(100 + i);
    const std::optional<VUKChannelLookupTables> mostlyBlack
        = VUKImageFilters::highContrastTables(greyImage(10, 10, samples));
    ASSERT_TRUE(mostlyBlack);
    // The stretch alone would have changed this page: of the sorted samples, place 5 holds 0 and
    // place 94 holds 194. So it is the share of black that keeps the table unchanged.
    EXPECT_TRUE(mostlyBlack->isIdentity());

    for (int i = 75; i < 85; ++i)
        samples[i] = std::uint8_t(50 + i);
    const std::optional<VUKChannelLookupTables> stretched
        = VUKImageFilters::highContrastTables(greyImage(10, 10, samples));
    ASSERT_TRUE(stretched);
    EXPECT_FALSE(stretched->isIdentity());
    EXPECT_EQ(stretched->table(0), referenceStretch(samples));
}

TEST(VUKImageFilters, ColourPagesAreStretchedPerChannel)
{
    const int width = 40, height = 30;
    const std::vector<std::uint8_t> rgb = VUKTestImages::noise(std::size_t(width) * height * 3, 5);
    QTemporaryDir folder;
    const std::optional<VUKPageImage> page = VUKPageImageReader::read(
        VUKTestImages::write(folder.path(), QStringLiteral("c.ppm"), VUKTestImages::ppm(width, height, rgb)));
    ASSERT_TRUE(page);
    std::vector<std::uint8_t> channels[3];
    // The samples run red, green, blue, so i % 3 is the channel. Green is halved here as it is in
    // the picture below, to keep the expected samples in step with it.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        channels[i % 3].push_back(i % 3 == 1 ? std::uint8_t(rgb[i] / 2) : rgb[i]);
    // Halve the green samples in the picture so the channels differ.
    QImage pixels = page->pixels();
    for (int y = 0; y < height; ++y) {
        // scanLine first detaches this copy from the page's picture, so the page itself is not
        // changed. The cast relies on 32 bits per pixel.
        auto *row = reinterpret_cast<QRgb *>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(qRed(row[x]), qGreen(row[x]) / 2, qBlue(row[x]));
    }
    const std::optional<VUKChannelLookupTables> tables = VUKImageFilters::highContrastTables(pixels);
    ASSERT_TRUE(tables);
    // Each channel has its own ends, so a table built from all the samples together would fail
    // here.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(tables->table(channel), referenceStretch(channels[channel])) << channel;

    const QImage stretched = tables->applied(pixels);
    ASSERT_EQ(stretched.format(), QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb in = pixels.pixel(x, y);
            ASSERT_EQ(stretched.pixel(x, y),
                qRgb(tables->table(0)[qRed(in)], tables->table(1)[qGreen(in)], tables->table(2)[qBlue(in)]));
        }
    }
    // A picture format it does not handle gives no tables, which differs from the unchanged tables
    // of a mostly black page.
    EXPECT_FALSE(VUKImageFilters::highContrastTables(QImage(4, 4, QImage::Format_ARGB32)));
}

TEST(VUKImageFilters, TablesComposeAndApplyToGreyPages)
{
    const VUKChannelLookupTables brighter = VUKImageFilters::colorControls(20, 0);
    const VUKChannelLookupTables steeper = VUKImageFilters::colorControls(0, 50);
    // The table in the argument is applied first. The order matters: sample 100 goes to 151 and
    // then to 186, but steeper before brighter would give 59 and then 110.
    const VUKChannelLookupTables both = steeper.after(brighter);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(both.table(0)[v], steeper.table(0)[brighter.table(0)[v]]);

    // Tall enough to be split into bands.
    const int width = 7, height = 1000;
    const std::vector<std::uint8_t> samples = VUKTestImages::noise(std::size_t(width) * height, 11);
    const QImage grey = greyImage(width, height, samples);
    const QImage mapped = both.applied(grey);
    ASSERT_EQ(mapped.format(), QImage::Format_Grayscale8);
    // Read through constScanLine because the lines of width 7 are padded, while `samples` has no
    // gaps.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(mapped.constScanLine(y)[x], both.table(0)[samples[std::size_t(y) * width + x]]);
}

TEST(VUKFilteredPage, KeepsOneDerivedPictureAndReusesItsBuffer)
{
    const std::vector<std::uint8_t> samples = VUKTestImages::noise(64 * 64, 2);
    VUKFilteredPage page;
    page.setPage(VUKPageImage(greyImage(64, 64, samples), QSizeF(64, 64)));

    // Without a filter the page itself is drawn.
    EXPECT_EQ(page.displayImage().constBits(), page.page().pixels().constBits());

    page.setBrightness(10);
    // constBits does not copy the picture, so comparing addresses shows whether two pictures share
    // one buffer.
    const uchar *derived = page.displayImage().constBits();
    EXPECT_NE(derived, page.page().pixels().constBits());
    EXPECT_EQ(page.displayImage().constScanLine(0)[0], VUKImageFilters::colorControls(10, 0).table(0)[samples[0]]);
    page.setBrightness(20);
    // The same address with new contents: a changed setting rewrites the derived picture in place
    // and does not allocate another.
    EXPECT_EQ(page.displayImage().constBits(), derived);
    EXPECT_EQ(page.displayImage().constScanLine(0)[0], VUKImageFilters::colorControls(20, 0).table(0)[samples[0]]);

    // High contrast, then brightness on top of it.
    page.setBrightness(0);
    page.setHighContrast(true);
    const VUKChannelLookupTables stretch = *VUKImageFilters::highContrastTables(page.page().pixels());
    EXPECT_EQ(page.displayImage().constScanLine(0)[0], stretch.table(0)[samples[0]]);
    page.setContrast(-30);
    // The page is stretched first and the colour controls work on the result, so the sample goes
    // through the two tables in that order.
    EXPECT_EQ(page.displayImage().constScanLine(0)[0],
        VUKImageFilters::colorControls(0, -30).table(0)[stretch.table(0)[samples[0]]]);

    // High contrast and contrast are still set here, but without a page the derived picture has to
    // go as well.
    page.setPage(VUKPageImage());
    EXPECT_TRUE(page.displayImage().isNull());
}

} // namespace
