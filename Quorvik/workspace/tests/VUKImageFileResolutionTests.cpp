/*
 * Checks how the dots per inch of an image are read from its file header. Most inputs are built
 * here byte by byte: tiffHeader and jfifHeader make bare headers without pixel data, and withExif
 * puts a TIFF header inside a JPEG one. Some files written by Qt are read as well. Headers that
 * are cut short, damaged or without a usable resolution have to give no value.
 */
#include "VUKImageFileResolution.h"

#include "VUKTestImages.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A TIFF header and first directory with XResolution, YResolution (as given)
// and, when `unit` is not 0, ResolutionUnit.
QByteArray tiffHeader(bool bigEndian, std::uint32_t x, std::uint32_t xDenominator, std::uint32_t y,
    std::uint32_t yDenominator, std::uint16_t unit)
{
    QByteArray bytes;
    const auto put16 = [&](std::uint16_t v) {
        char b[2];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    const auto put32 = [&](std::uint32_t v) {
        char b[4];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    // The two letters tell the byte order, and the numbers after them, starting with 42 and the
    // directory's offset 8, are written in that order.
    bytes.append(bigEndian ? "MM" : "II");
    put16(42);
    put32(8);
    const std::uint16_t entries = unit ? 3 : 2;
    put16(entries);
    // The offset just past the directory: 8 bytes of header, 2 for the entry count, 12 per entry
    // and 4 for the link to the next directory. With three entries that is 8 + 2 + 36 + 4 = 50, so
    // x lies at 50 and y at 58.
    const std::uint32_t rationals = 8 + 2 + entries * 12 + 4;
    // An entry is tag, type, count and a four-byte value. A rational (type 5) takes eight bytes,
    // so the entry holds its offset instead.
    put16(282), put16(5), put32(1), put32(rationals);
    put16(283), put16(5), put32(1), put32(rationals + 8);
    // A short (type 3) fits into the value field itself and is padded there to four bytes.
    if (unit)
        put16(296), put16(3), put32(1), put16(unit), put16(0);
    put32(0); // no next directory
    put32(x), put32(xDenominator), put32(y), put32(yDenominator);
    return bytes;
}

QByteArray jfifHeader(std::uint8_t units, std::uint16_t x, std::uint16_t y)
{
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end.
    QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x02", 13);
    bytes.append(char(units));
    bytes.append(char(x >> 8)).append(char(x & 0xff)).append(char(y >> 8)).append(char(y & 0xff));
    bytes.append("\x00\x00", 2);
    return bytes;
}

QByteArray withExif(QByteArray jpeg, const QByteArray &tiff)
{
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker. For a TIFF part of 66 bytes
    // the payload is 72 and the length 74.
    const int length = int(payload.size()) + 2;
    jpeg.append("\xFF\xE1", 2).append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    // The start-of-scan marker, after which a JPEG has no more header segments of this kind to
    // search.
    return jpeg.append("\xFF\xDA\x00\x02", 4);
}

void expectDpi(const std::optional<QSizeF> &dpi, double x, double y)
{
    // Leaves only this helper on failure, before the empty value is read; the calling test goes
    // on.
    ASSERT_TRUE(dpi.has_value());
    // The tolerance allows for formats that store whole dots per metre: 144 dpi is 5669.3, and
    // 5669 reads back as 143.99.
    EXPECT_NEAR(dpi->width(), x, 0.05);
    EXPECT_NEAR(dpi->height(), y, 0.05);
}

TEST(VUKImageFileResolution, FilesWrittenByQtRecordTheirResolution)
{
    QTemporaryDir folder;
    const QImage page = VUKTestImages::page(40, 30);
    for (const char *format : {"jpeg", "tiff", "png"}) {
        const QString path = VUKTestImages::writeImage(
            folder.path(), QStringLiteral("page.") + QLatin1String(format), page, format, 144);
        SCOPED_TRACE(format);
        expectDpi(VUKImageFileResolution::dotsPerInchOfFile(path), 144, 144);
    }
}

TEST(VUKImageFileResolution, HeadersOfEveryKind)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        std::optional<QSizeF> dpi;
    };
    const QByteArray end("\xFF\xDA\x00\x02", 4);
    // Expected values are in inches: 600/2 gives 300, and 40 per centimetre gives 40 * 2.54 =
    // 101.6. A TIFF without a unit counts as inches, while a unit that gives only the aspect ratio
    // yields nothing.
    const Case cases[] = {
        {"JFIF dots per inch", jfifHeader(1, 300, 150) + end, QSizeF(300, 150)},
        {"JFIF dots per centimetre", jfifHeader(2, 100, 100) + end, QSizeF(254, 254)},
        {"JFIF aspect only", jfifHeader(0, 1, 1) + end, std::nullopt},
        {"Exif after an aspect-only JFIF", withExif(jfifHeader(0, 1, 1), tiffHeader(true, 300, 1, 300, 1, 2)),
            QSizeF(300, 300)},
        {"TIFF little-endian, inches", tiffHeader(false, 600, 2, 400, 1, 2), QSizeF(300, 400)},
        {"TIFF big-endian, unit absent", tiffHeader(true, 200, 1, 200, 1, 0), QSizeF(200, 200)},
        {"TIFF centimetres", tiffHeader(false, 40, 1, 40, 1, 3), QSizeF(101.6, 101.6)},
        {"TIFF without an absolute unit", tiffHeader(false, 300, 1, 300, 1, 1), std::nullopt},
        {"TIFF zero denominator", tiffHeader(false, 300, 0, 300, 1, 2), std::nullopt},
        {"TIFF zero resolution", tiffHeader(false, 0, 1, 0, 1, 2), std::nullopt},
        {"TIFF absurd resolution", tiffHeader(false, 4000000, 1, 300, 1, 2), std::nullopt},
        {"PGM", VUKTestImages::pgm(2, 2, {1, 2, 3, 4}), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QSizeF> dpi = VUKImageFileResolution::dotsPerInch(c.bytes);
        if (c.dpi)
            expectDpi(dpi, c.dpi->width(), c.dpi->height());
        else
            EXPECT_FALSE(dpi.has_value());
    }
}

TEST(VUKImageFileResolution, CutHeadersAnswerNothingWithoutFault)
{
    QTemporaryDir folder;
    const QImage page = VUKTestImages::page(20, 20);
    const QByteArray whole[] = {
        withExif(jfifHeader(0, 1, 1), tiffHeader(true, 300, 1, 300, 1, 2)),
        tiffHeader(false, 600, 2, 400, 1, 2),
    };
    for (const QByteArray &bytes : whole) {
        // Stops before the last eight bytes. The plain TIFF has 66 bytes, so lengths 0 to 57 are
        // tried, and its first rational, at bytes 50 to 57, is incomplete in each of them.
        for (qsizetype length = 0; length < bytes.size() - 8; ++length)
            EXPECT_FALSE(VUKImageFileResolution::dotsPerInch(bytes.left(length)).has_value()) << length;
    }
    // Damaged offsets and lengths point nowhere.
    QByteArray tiff = tiffHeader(false, 600, 2, 400, 1, 2);
    // The lowest byte of the directory offset: 8 becomes 240, far beyond the 66 bytes there are.
    tiff[4] = char(0xF0);
    EXPECT_FALSE(VUKImageFileResolution::dotsPerInch(tiff).has_value());
    QByteArray jpeg = jfifHeader(1, 300, 300);
    jpeg[2] = char(0x00); // no segment marker
    EXPECT_FALSE(VUKImageFileResolution::dotsPerInch(jpeg).has_value());
    EXPECT_FALSE(VUKImageFileResolution::dotsPerInchOfFile(folder.filePath(QStringLiteral("missing.jpg"))));
}

} // namespace
