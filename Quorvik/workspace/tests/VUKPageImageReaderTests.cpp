/*
 * Checks how pages are read from image files: the pixel format and unit size that come out, and
 * the error a bad file leaves behind. The tests build picture bytes in memory, put them in the
 * fixture's temporary folder and pass the resulting path to the reader. One test also hands images
 * straight to the reader's conversion step. Free helper functions forge a PNG header and measure
 * how far two pictures differ, because a JPEG does not give back the exact samples it was made
 * from.
 */
#include "VUKPageImageReader.h"

#include "VUKTestImages.h"
#include "VUKTestJpeg.h"

#include "VUKError.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Works out the CRC-32 that PNG chunks carry, bit by bit and without a table. The register starts
// with all bits set and is inverted at the end, so empty input gives 0 and the text "123456789"
// gives 0xCBF43926.
std::uint32_t crc32(const QByteArray &bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte such as 0x80 would otherwise be
        // sign-extended and change the upper 24 bits of the register too.
        crc ^= std::uint8_t(byte);
        // The unsigned subtraction makes a mask: all ones when the lowest bit is set, zero when it
        // is clear. The polynomial is thus mixed in exactly when a set bit is shifted out, with no
        // branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims `width` x `height` pixels, with a valid checksum.
QByteArray pngClaiming(QByteArray png, std::uint32_t width, std::uint32_t height)
{
    // PNG numbers are big-endian, so the highest byte goes first: 100000 is 0x000186A0 and is
    // written as 00 01 86 A0. The width lies at offset 16 and the height at 20, after the 8-byte
    // signature and the header chunk's length and type.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It has to be worked out after the new sizes are in place, or the decoder could
    // refuse the file for its checksum and the size limit would go untested.
    const std::uint32_t crc = crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    // The array was taken by value, so the caller's bytes keep their true header.
    return png;
}

// The mean difference of two pictures' red, green and blue samples.
double meanDifference(const QImage &a, const QImage &b)
{
    // 255 is the largest mean possible, so pictures of different sizes fail any sensible
    // threshold. Returning here also keeps the loops from reading outside the smaller picture.
    if (a.size() != b.size())
        return 255;
    // QImage::pixel gives a colour for any pixel format, so a grey picture can be compared with a
    // colour one.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Three samples per pixel were summed: one pixel that is off by 3, 6 and 0 gives 9 / 3 = 3.
    // Starting the product with 3.0 keeps it in floating point, so a large picture cannot overflow
    // an int.
    return sum / (3.0 * a.width() * a.height());
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder that
// QTemporaryDir removes at the end. File names therefore need to be distinct only within one test.
class VUKPageImageReaderTest : public testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        return VUKTestImages::write(folder.path(), name, bytes);
    }

    // Encodes with Qt's own writer. A failed write is reported with EXPECT_TRUE because the ASSERT
    // macros return without a value and cannot be used in a function that returns one; the caller
    // then goes on with whatever bytes there are.
    QByteArray encoded(const QImage &image, const char *format)
    {
        QByteArray bytes;
        // The buffer writes straight into the array it points to, so the array is declared first
        // and outlives it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        EXPECT_TRUE(writer.write(image));
        return bytes;
    }

    QTemporaryDir folder;
};

TEST_F(VUKPageImageReaderTest, GreyPagesStayEightBitGreyAndColourPagesBecomeRgb32)
{
    const std::vector<std::uint8_t> grey = {0, 64, 128, 255, 10, 20};
    std::optional<VUKPageImage> page
        = VUKPageImageReader::read(write(QStringLiteral("g.pgm"), VUKTestImages::pgm(3, 2, grey)));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isGrey());
    EXPECT_EQ(page->pixels().size(), QSize(3, 2));
    EXPECT_EQ(page->pixels().constScanLine(0)[1], 64);
    EXPECT_EQ(page->pixels().constScanLine(1)[2], 20);
    EXPECT_EQ(page->unitSize(), QSizeF(3, 2)); // no recorded resolution: units are pixels

    // Three bytes per pixel make red and green in the first row, then blue and (9, 8, 7) in the
    // second. The last pixel has three different samples, so swapped channels would show.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
    page = VUKPageImageReader::read(write(QStringLiteral("c.ppm"), VUKTestImages::ppm(2, 2, rgb)));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixels().format(), QImage::Format_RGB32);
    EXPECT_EQ(page->pixels().pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(page->pixels().pixel(1, 1), qRgb(9, 8, 7));
}

TEST_F(VUKPageImageReaderTest, ImageUnitsFollowTheRecordedResolution)
{
    const QImage image = VUKTestImages::page(300, 200);
    const QString path = VUKTestImages::writeImage(folder.path(), QStringLiteral("p.tiff"), image, "tiff", 144);
    const std::optional<VUKPageImage> page = VUKPageImageReader::read(path);
    ASSERT_TRUE(page);
    // At 144 dots per inch a pixel is 72 / 144 = 0.5 unit, so 300 pixels make 150 units and 200
    // make 100. The tolerance is needed because QImage holds resolution as whole dots per metre:
    // 5669 instead of 5669.29 gives about 150.008.
    EXPECT_NEAR(page->unitSize().width(), 150, 0.1);
    EXPECT_NEAR(page->unitSize().height(), 100, 0.1);
    EXPECT_NEAR(page->unitsPerPixel().width(), 0.5, 1e-3);
    // Asking for the size by path alone must agree with the page that was read in full, so a
    // caller may use either one.
    const std::optional<QSizeF> header = VUKPageImageReader::unitSizeOfFile(path);
    ASSERT_TRUE(header);
    EXPECT_EQ(*header, page->unitSize());
}

TEST_F(VUKPageImageReaderTest, OtherPixelFormatsAreConverted)
{
    struct Case {
        const char *name;
        QImage image;
        QImage::Format expected;
        QRgb corner;
    };
    QImage grey16(4, 4, QImage::Format_Grayscale16);
    grey16.fill(QColor(128, 128, 128));
    // The conversion supplies a grey colour table. The source's pixels were never set, so the fill
    // is what gives them a known value: index 0, which is black.
    QImage indexedGrey = QImage(4, 4, QImage::Format_Grayscale8).convertToFormat(QImage::Format_Indexed8);
    indexedGrey.fill(0);
    QImage indexedColour(4, 4, QImage::Format_Indexed8);
    // This image has the same pixel format as the one before. Only the colours in its table tell
    // them apart, so the conversion has to look at the table to choose between grey and RGB32.
    indexedColour.setColorTable({qRgb(200, 10, 10), qRgb(0, 0, 0)});
    indexedColour.fill(0);
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(0, 0, 255, 0)); // fully clear: white after laying over white
    QImage rgb888(4, 4, QImage::Format_RGB888);
    rgb888.fill(QColor(1, 2, 3));
    const Case cases[] = {
        {"16-bit grey", grey16, QImage::Format_Grayscale8, qRgb(128, 128, 128)},
        {"indexed grey", indexedGrey, QImage::Format_Grayscale8, qRgb(0, 0, 0)},
        {"indexed colour", indexedColour, QImage::Format_RGB32, qRgb(200, 10, 10)},
        {"translucent", translucent, QImage::Format_RGB32, qRgb(255, 255, 255)},
        {"24-bit", rgb888, QImage::Format_RGB32, qRgb(1, 2, 3)},
    };
    // The conversion is called on images in memory, so no file format can change their pixel
    // format on the way.
    for (const Case &c : cases) {
        const QImage converted = VUKPageImageReader::normalized(c.image);
        EXPECT_EQ(converted.format(), c.expected) << c.name;
        EXPECT_EQ(converted.pixel(0, 0), c.corner) << c.name;
    }
    // A translucent PNG file arrives laid over white.
    QImage half(2, 2, QImage::Format_ARGB32);
    // Black at alpha 128 over white leaves 255 - 128 = 127 in each channel. The check allows 2
    // either way for rounding in the blending.
    half.fill(qRgba(0, 0, 0, 128));
    const std::optional<VUKPageImage> page
        = VUKPageImageReader::read(write(QStringLiteral("a.png"), encoded(half, "png")));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixels().format(), QImage::Format_RGB32);
    EXPECT_NEAR(qRed(page->pixels().pixel(0, 0)), 127, 2);
}

TEST_F(VUKPageImageReaderTest, BadFilesAreRefusedWithAReason)
{
    const QImage image = VUKTestImages::page(64, 64);
    const QByteArray jpeg = encoded(image, "jpeg");
    const QByteArray tiff = encoded(image, "tiff");
    QByteArray corruptJpeg = jpeg;
    // The first 20 bytes stay as they are, so the file still begins like a JPEG and the failure is
    // expected in decoding, not in recognising the file.
    for (qsizetype i = 20; i < corruptJpeg.size(); i += 3)
        corruptJpeg[i] = char(0xFF);
    QByteArray corruptTiff = tiff;
    corruptTiff.replace(4, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)); // first directory far past the end
    // Headers claiming 100,000 x 100,000 pixels, and one within every side
    // limit but far beyond the allocation limit.
    const QByteArray hugePng = pngClaiming(encoded(QImage(1, 1, QImage::Format_RGB32), "png"), 100000, 100000);
    const QByteArray hugePgm = QByteArray("P5\n100000 100000\n255\n") + QByteArray(64, 'x');
    // 30000 x 30000 is 900 million samples, while 64 follow the header. The row expects
    // SizeRefused alone, so the claimed size has to be judged before the lack of data is noticed.
    const QByteArray largePgm = QByteArray("P5\n30000 30000\n255\n") + QByteArray(64, 'x');

    struct Case {
        const char *name;
        QString path;
        // The codes that are accepted for this file. There are two where the fault may be met
        // either before or during decoding.
        std::vector<std::int64_t> codes;
    };
    using R = VUKPageImageReader;
    // The files are written while this table is being built, so they are all in place before the
    // first read. The "missing" row only forms a path and writes nothing.
    const Case cases[] = {
        {"missing", folder.filePath(QStringLiteral("missing.jpg")), {R::FileNotReadable}},
        {"not an image", write(QStringLiteral("text.jpg"), "hello"), {R::FileNotReadable}},
        {"empty", write(QStringLiteral("empty.tif"), QByteArray()), {R::FileNotReadable}},
        {"truncated JPEG", write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 3)), {R::DecodingFailed}},
        {"corrupt JPEG", write(QStringLiteral("bad.jpg"), corruptJpeg), {R::DecodingFailed}},
        {"truncated TIFF", write(QStringLiteral("cut.tif"), tiff.left(tiff.size() / 2)), {R::DecodingFailed}},
        {"corrupt TIFF", write(QStringLiteral("bad.tif"), corruptTiff), {R::FileNotReadable, R::DecodingFailed}},
        {"huge PNG", write(QStringLiteral("huge.png"), hugePng), {R::SizeRefused}},
        // Qt's reader refuses this header itself.
        {"huge PGM", write(QStringLiteral("huge.pgm"), hugePgm), {R::SizeRefused, R::DecodingFailed}},
        {"large PGM", write(QStringLiteral("large.pgm"), largePgm), {R::SizeRefused}},
    };
    for (const Case &c : cases) {
        // A new error for each row, so that details left by an earlier file cannot satisfy the
        // checks of a later one.
        VUKError error;
        EXPECT_FALSE(VUKPageImageReader::read(c.path, &error)) << c.name;
        EXPECT_EQ(error.domain(), VUKPageImageReader::ErrorDomain) << c.name;
        EXPECT_FALSE(error.localizedDescription().isEmpty()) << c.name;
        EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), c.path) << c.name;
        EXPECT_TRUE(std::find(c.codes.begin(), c.codes.end(), error.code()) != c.codes.end())
            << c.name << " " << error.code();
    }
}

// A JPEG is a page only when its data runs to its end-of-image marker: cut
// short anywhere (the first 4 KB of a large scan, or just before the
// marker), Qt's decoder would make a picture with a grey end.
TEST_F(VUKPageImageReaderTest, AJpegCutShortIsDamagedNotAGreyPage)
{
    const QImage image = VUKTestImages::page(1600, 1200);
    const QByteArray baseline = encoded(image, "jpeg");
    // The fixture's encoder has no progressive option, so this picture is written by hand. The
    // inner block ends the writer and the buffer before the bytes are used.
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(image));
    }
    // With fewer than 4096 bytes, left(4096) would return the whole file and the row for the first
    // 4 KB would cut nothing.
    ASSERT_GT(baseline.size(), 8192);
    // The row that lacks its end marker drops exactly the last two bytes, which is right only if
    // the marker is the last thing in the file.
    ASSERT_TRUE(baseline.endsWith("\xFF\xD9"));

    const struct {
        const char *name;
        QByteArray bytes;
        bool page;
    } cases[] = {
        {"whole", baseline, true},
        {"whole, progressive", progressive, true},
        {"whole, with bytes after its end", baseline + QByteArray(100, '\0') + "trailer", true},
        {"its first 4 KB", baseline.left(4096), false},
        {"all but its end marker", baseline.left(baseline.size() - 2), false},
        {"half of a progressive one", progressive.left(progressive.size() / 2), false},
    };
    for (const auto &c : cases) {
        VUKError error;
        const std::optional<VUKPageImage> page
            = VUKPageImageReader::read(write(QStringLiteral("page.jpg"), c.bytes), &error);
        EXPECT_EQ(bool(page), c.page) << c.name;
        if (c.page) {
            EXPECT_EQ(page->pixels().size(), QSize(1600, 1200)) << c.name;
        } else {
            EXPECT_EQ(error.code(), VUKPageImageReader::DecodingFailed) << c.name;
        }
    }
}

// A JPEG whose data is damaged is a damaged page, however it was made to
// look whole: cut and closed with an end-of-image marker (inside a scan, or
// between the scans of a progressive or multi-scan picture), or with its
// data overwritten. Every whole kind a scanner or encoder writes is a page
// in its own colours: baseline, progressive, restart markers, one scan per
// component, Adobe CMYK, grey, an EXIF segment.
TEST_F(VUKPageImageReaderTest, AJpegWithDamagedDataIsDamagedAndEveryWholeKindIsAPage)
{
    const QImage colour = VUKTestImages::page(640, 480);
    const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    using VUKTestJpeg::closedAt;
    using VUKTestJpeg::encode;
    using VUKTestJpeg::overwritten;
    using VUKTestJpeg::scanDataStart;
    const QByteArray baseline = encode(colour);
    const QByteArray progressive = encode(colour, {.progressive = true});
    const QByteArray restarts = encode(colour, {.restartRows = 1});
    const QByteArray separateScans = encode(colour, {.scanPerComponent = true});
    const std::vector<qsizetype> progressiveScans = VUKTestJpeg::scanStarts(progressive);
    const std::vector<qsizetype> componentScans = VUKTestJpeg::scanStarts(separateScans);
    // The rows below use scans 2 and 3 of the progressive picture and scan 2 of the other. These
    // assertions stop the test before an index could run past either vector. Three is exact for
    // the second because each colour component has a scan of its own.
    ASSERT_GE(progressiveScans.size(), 6u);
    ASSERT_EQ(componentScans.size(), 3u);
    // The cut is placed halfway through the compressed data, not halfway through the file. With
    // data from 600 in a file of 10000 bytes it falls at 600 + 4700 = 5300, so the headers stay
    // complete.
    const qsizetype baselineData = scanDataStart(baseline, VUKTestJpeg::scanStarts(baseline).front());
    // The length is given because the literal contains zero bytes; without it the array would end
    // after its first four characters.
    const QByteArray exif = QByteArray("Exif\0\0II*\0\x08\0\0\0\0\0", 16);

    const struct {
        const char *name; // the fault when the row fails
        QByteArray bytes;
        QImage expected; // null: damaged
    } cases[] = {
        {"a baseline JPEG cut in its data and closed was taken",
            closedAt(baseline, baselineData + (baseline.size() - baselineData) / 2), {}},
        {"a progressive JPEG cut inside a scan and closed was taken",
            closedAt(progressive, (progressiveScans[2] + progressiveScans[3]) / 2), {}},
        {"a progressive JPEG cut between two scans and closed was taken", closedAt(progressive, progressiveScans[3]),
            {}},
        {"a colour JPEG cut before its last component's scan and closed was taken",
            closedAt(separateScans, componentScans[2]), {}},
        {"a baseline JPEG with overwritten data was taken", overwritten(baseline, 64), {}},
        {"a JPEG with restart markers and overwritten data was taken", overwritten(restarts, 64), {}},
        {"a baseline JPEG was refused", baseline, colour},
        {"a progressive JPEG was refused", progressive, colour},
        {"a JPEG with restart markers was refused", restarts, colour},
        {"a JPEG of one scan per component was refused", separateScans, colour},
        {"an Adobe CMYK JPEG was refused or miscoloured", encode(colour, {.cmyk = true}), colour},
        {"a grey JPEG was refused", encode(grey), grey},
        {"a JPEG with an EXIF segment was refused", encode(colour, {.app1 = exif}), colour},
        {"a JPEG with a padding byte before its end marker was refused",
            baseline.left(baseline.size() - 2) + QByteArray("\0\xFF\xD9", 3), colour},
    };
    // The trace adds the row's fault to any failure in this pass, so the checks below need not
    // repeat it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VUKError error;
        const std::optional<VUKPageImage> page
            = VUKPageImageReader::read(write(QStringLiteral("page.jpg"), c.bytes), &error);
        if (c.expected.isNull()) {
            EXPECT_FALSE(page);
            EXPECT_EQ(error.code(), VUKPageImageReader::DecodingFailed);
            continue;
        }
        // An assertion, because the page is dereferenced below. A refused page therefore ends the
        // whole test and the rows after it are not run.
        ASSERT_TRUE(page) << error.localizedFailureReason().toStdString();
        EXPECT_EQ(page->isGrey(), c.expected.format() == QImage::Format_Grayscale8);
        // JPEG loses detail, so equality would be too strict. A mean of 6 out of 255 leaves room
        // for that loss but not for wrong colours: white taken for black would add 255 per sample.
        EXPECT_LT(meanDifference(page->pixels(), c.expected), 6.0);
    }
}

// The smallest page there can be: one sample, with units equal to pixels because the file records
// no resolution.
TEST_F(VUKPageImageReaderTest, ASinglePixelPageIsAPage)
{
    const std::optional<VUKPageImage> page
        = VUKPageImageReader::read(write(QStringLiteral("one.pgm"), VUKTestImages::pgm(1, 1, {77})));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->unitSize(), QSizeF(1, 1));
    EXPECT_EQ(page->pixels().constScanLine(0)[0], 77);
}

} // namespace
