#pragma once

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QByteArray;

// The resolution a page image file records in its header, read without
// decoding the picture: JPEG (JFIF density, else the Exif resolution), TIFF
// (XResolution, YResolution and ResolutionUnit of the first image) and PNG
// (the pHYs chunk). Files of other kinds, files that record no absolute
// resolution and files whose values are damaged or absurd answer nothing.
class VUKImageFileResolution {
public:
    // Resolutions outside this range are taken as damaged.
    static constexpr double MinimumDpi = 1;
    static constexpr double MaximumDpi = 100000;

    // Dots per inch, horizontally and vertically.
    static std::optional<QSizeF> dotsPerInchOfFile(const QString &path);
    static std::optional<QSizeF> dotsPerInch(const QByteArray &bytes);

private:
    // Bytes [offset, offset + length) of the file or buffer; fewer at its end.
    using ByteReader = std::function<QByteArray(std::int64_t offset, std::int64_t length)>;

    static std::optional<QSizeF> fromReader(const ByteReader &read);
    static std::optional<QSizeF> fromJpeg(const ByteReader &read);
    static std::optional<QSizeF> fromTiff(const ByteReader &read, std::int64_t base);
    static std::optional<QSizeF> fromPng(const ByteReader &read);
    static std::optional<QSizeF> validated(double x, double y);
};
