/*
 * Finds a picture's dots per inch by reading small pieces of its bytes through a reader function,
 * so the parsers run the same way over an open file and over a buffer in memory. The first bytes
 * choose the JPEG, TIFF or PNG parser, and each parser walks its format's records from offset to
 * offset. A read past the end comes back short, so the parsers check the size they got before they
 * take numbers out of it. Exif data inside a JPEG is itself a TIFF structure and goes through the
 * TIFF parser with a reader of its own. Results pass one range check before they are returned.
 */
#include "VUKImageFileResolution.h"

#include <QByteArray>
#include <QFile>

#include <cmath>

namespace {

constexpr double CentimetresPerInch = 2.54;
constexpr double MetresPerInch = 0.0254;
constexpr int MaximumTiffEntries = 4096;
constexpr int MaximumPngChunks = 4096;

// The first byte is the most significant: 01 2C gives 1 * 256 + 44 = 300. The caller makes sure
// that `at + size` lies within the bytes and that size is at most 4, the width of the result. The
// cast to an unsigned byte keeps values from 0x80 up from being sign-extended into the higher
// bits.
std::uint32_t bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Runs from the last byte to the first, so 2C 01 also gives 300. The same limits on position and
// size hold as for bigEndian().
std::uint32_t littleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Unsigned integers of a TIFF structure in its byte order.
struct TiffOrder {
    bool bigEndian = false;
    std::uint32_t read(const QByteArray &bytes, qsizetype at, int size) const
    {
        // The leading :: is needed because the member `bigEndian` hides the function of that name
        // here.
        return bigEndian ? ::bigEndian(bytes, at, size) : littleEndian(bytes, at, size);
    }
};

} // namespace

std::optional<QSizeF> VUKImageFileResolution::dotsPerInchOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The reader holds the file by reference, which works because fromReader() finishes before
    // `file` goes out of scope. A failed seek gives empty bytes, which the parsers treat like the
    // end of the data.
    return fromReader([&file](std::int64_t offset, std::int64_t length) {
        if (offset < 0 || length <= 0 || !file.seek(offset))
            return QByteArray();
        return file.read(length);
    });
}

std::optional<QSizeF> VUKImageFileResolution::dotsPerInch(const QByteArray &bytes)
{
    return fromReader([&bytes](std::int64_t offset, std::int64_t length) {
        if (offset < 0 || length <= 0 || offset >= bytes.size())
            return QByteArray();
        // mid() shortens a range that runs past the end, matching what a file read gives there.
        return bytes.mid(offset, length);
    });
}

std::optional<QSizeF> VUKImageFileResolution::fromReader(const ByteReader &read)
{
    const QByteArray magic = read(0, 8);
    if (magic.startsWith("\xFF\xD8"))
        return fromJpeg(read);
    if (magic.startsWith("II*\0") || magic.startsWith("MM\0*"))
        return fromTiff(read, 0);
    if (magic == QByteArray("\x89PNG\r\n\x1A\n", 8))
        return fromPng(read);
    return std::nullopt;
}

// Both axes must pass, limits included, or there is no result at all: 300 by 0 is refused rather
// than returned with one usable number.
std::optional<QSizeF> VUKImageFileResolution::validated(double x, double y)
{
    const auto valid = [](double dpi) { return std::isfinite(dpi) && dpi >= MinimumDpi && dpi <= MaximumDpi; };
    if (!valid(x) || !valid(y))
        return std::nullopt;
    return QSizeF(x, y);
}

std::optional<QSizeF> VUKImageFileResolution::fromJpeg(const ByteReader &read)
{
    // Kept aside while the walk goes on, because a JFIF density in a later segment takes
    // precedence over it. Damage further on ends the loop but still returns what was found here.
    std::optional<QSizeF> exif;
    std::int64_t offset = 2;
    // The header segments come before the first scan.
    for (int segments = 0; segments < 256; ++segments) {
        const QByteArray marker = read(offset, 4);
        if (marker.size() < 4 || static_cast<std::uint8_t>(marker[0]) != 0xFF)
            break;
        const std::uint8_t type = static_cast<std::uint8_t>(marker[1]);
        if (type == 0xDA || type == 0xD9) // start of scan, end of image
            break;
        // The length counts its own two bytes but not the two marker bytes, so a value below 2
        // cannot be right and the walk stops.
        const std::uint32_t length = bigEndian(marker, 2, 2);
        if (length < 2)
            break;
        if (type == 0xE0) {
            const QByteArray app0 = read(offset + 4, 12);
            if (app0.size() >= 12 && app0.startsWith(QByteArray("JFIF\0", 5))) {
                // After the five bytes of the identifier come two of version, then the units at 7
                // and the densities at 8 and 10. Units other than 1 (per inch) and 2 (per
                // centimetre) give no absolute density, so the walk goes on and Exif can still
                // answer.
                const std::uint8_t units = static_cast<std::uint8_t>(app0[7]);
                const double x = bigEndian(app0, 8, 2);
                const double y = bigEndian(app0, 10, 2);
                if (units == 1)
                    return validated(x, y);
                if (units == 2)
                    return validated(x * CentimetresPerInch, y * CentimetresPerInch);
            }
        } else if (type == 0xE1 && !exif) {
            const QByteArray app1 = read(offset + 4, length - 2);
            if (app1.startsWith(QByteArray("Exif\0\0", 6))) {
                // Offsets inside Exif count from the TIFF header, so the copy starts there and the
                // base is 0.
                const QByteArray tiff = app1.mid(6);
                exif = fromTiff(
                    [&tiff](std::int64_t at, std::int64_t size) {
                        if (at < 0 || size <= 0 || at >= tiff.size())
                            return QByteArray();
                        return tiff.mid(at, size);
                    },
                    0);
            }
        }
        // With a length of 16, a segment at offset 2 is followed by one at 2 + 2 + 16 = 20.
        offset += 2 + length;
    }
    return exif;
}

std::optional<QSizeF> VUKImageFileResolution::fromTiff(const ByteReader &read, std::int64_t base)
{
    const QByteArray header = read(base, 8);
    if (header.size() < 8)
        return std::nullopt;
    TiffOrder order;
    order.bigEndian = header.startsWith("MM");
    // Offsets in the structure are relative to `base`, and the sum is made in 64 bits, so a large
    // 32-bit offset does not wrap.
    const std::uint32_t ifd = order.read(header, 4, 4);
    const QByteArray countBytes = read(base + ifd, 2);
    if (countBytes.size() < 2)
        return std::nullopt;
    const std::uint32_t count = order.read(countBytes, 0, 2);
    if (count == 0 || count > MaximumTiffEntries)
        return std::nullopt;
    // An entry takes 12 bytes: tag (2), type (2), value count (4), then the value or its offset
    // (4).
    const QByteArray entries = read(base + ifd + 2, std::int64_t(count) * 12);
    if (entries.size() < qsizetype(count) * 12)
        return std::nullopt;

    std::optional<double> x, y;
    std::uint32_t unit = 2; // inches when the file does not say
    // A RATIONAL is too big for the entry and is stored elsewhere as numerator and denominator:
    // 3000000 over 10000 gives 300. A zero denominator counts as no value.
    const auto rational = [&](std::uint32_t valueOffset) -> std::optional<double> {
        const QByteArray value = read(base + valueOffset, 8);
        if (value.size() < 8)
            return std::nullopt;
        const std::uint32_t denominator = order.read(value, 4, 4);
        if (denominator == 0)
            return std::nullopt;
        return double(order.read(value, 0, 4)) / denominator;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(i) * 12;
        const std::uint32_t tag = order.read(entries, at, 2);
        const std::uint32_t type = order.read(entries, at + 2, 2);
        if ((tag == 282 || tag == 283) && type == 5) { // XResolution, YResolution: RATIONAL
            const std::optional<double> value = rational(order.read(entries, at + 8, 4));
            (tag == 282 ? x : y) = value;
        } else if (tag == 296 && type == 3) { // ResolutionUnit: SHORT
            // A SHORT sits in the first two bytes of the value field in either byte order, so two
            // bytes are read, not four.
            unit = order.read(entries, at + 8, 2);
        }
    }
    if (!x || !y)
        return std::nullopt;
    if (unit == 2)
        return validated(*x, *y);
    if (unit == 3)
        return validated(*x * CentimetresPerInch, *y * CentimetresPerInch);
    return std::nullopt; // no absolute unit
}

std::optional<QSizeF> VUKImageFileResolution::fromPng(const ByteReader &read)
{
    std::int64_t offset = 8;
    for (int chunks = 0; chunks < MaximumPngChunks; ++chunks) {
        const QByteArray head = read(offset, 8);
        if (head.size() < 8)
            return std::nullopt;
        const std::uint32_t length = bigEndian(head, 0, 4);
        const QByteArray type = head.mid(4, 4);
        if (type == "IDAT" || type == "IEND")
            return std::nullopt;
        if (type == "pHYs") {
            const QByteArray data = read(offset + 8, 9);
            if (data.size() < 9 || length != 9 || static_cast<std::uint8_t>(data[8]) != 1)
                return std::nullopt; // unit 1 is the metre; 0 is only an aspect ratio
            // Pixels per metre become dots per inch: 11811 * 0.0254 is about 300.
            return validated(bigEndian(data, 0, 4) * MetresPerInch, bigEndian(data, 4, 4) * MetresPerInch);
        }
        // Besides its data a chunk has 12 bytes: length, type and checksum, 4 each. A 13-byte
        // first chunk at 8 thus leads to 33. Widening the length first keeps the sum from
        // wrapping.
        offset += 12 + std::int64_t(length);
    }
    return std::nullopt;
}
