#pragma once

#include "VUKPageImage.h"

#include <QImage>

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

class VUKError;

// Reads page image files (JPEG, TIFF, PNG and the other formats Qt reads) into
// VUKPageImage. Large scans are expected: the decoder may allocate up to
// AllocationLimitBytes, and a file whose header claims a picture that would
// need more, or a zero or absurd size, is refused before anything is decoded.
// 16-bit, indexed, CMYK and translucent pictures are converted (translucent
// ones laid over white). Only the first picture of a multi-page file is read.
// A file cut short is damaged (DecodingFailed), never a picture with a grey
// or empty end. JPEGs are decoded by VUKJpegDecoder, not Qt's reader: one
// that does not reach its end-of-image marker, or whose scans leave part of
// the picture out (VUKJpegStructure), is damaged before anything is decoded,
// and one whose data the decoder finds corrupt (a cut closed with an end
// marker, overwritten bytes) is damaged too.
//
// Decoding a large page takes seconds and up to AllocationLimitBytes: read()
// belongs on a worker thread (VUKPageImageLoader), never the main thread.
class VUKPageImageReader {
public:
    static const QString ErrorDomain; // "VUKPageImageErrorDomain"
    enum ErrorCode : std::int64_t {
        FileNotReadable = 1, // missing, unreadable or of no known image kind
        SizeRefused = 2, // zero, absurd or too large for the allocation limit
        DecodingFailed = 3, // corrupt or truncated picture data
    };

    // Qt's limit on one decoded picture, raised from its default of 128 MiB so
    // that 50-megapixel colour scans decode.
    static constexpr std::int64_t AllocationLimitBytes = std::int64_t(1) << 30;
    // What libjpeg may hold besides the picture while decoding one: a
    // progressive picture's coefficients, two bytes per sample, take twice
    // the largest picture accepted (four samples a pixel), and a little more.
    static constexpr std::int64_t JpegWorkingMemoryLimitBytes = 2 * AllocationLimitBytes + (std::int64_t(64) << 20);
    // A side longer than this is taken as a damaged header.
    static constexpr int MaximumSide = 60000;

    static std::optional<VUKPageImage> read(const QString &path, VUKError *error = nullptr);

    // The picture's size in image units from the file's header alone (the
    // answer of read() without decoding); nothing when the header is unreadable
    // or refused.
    static std::optional<QSizeF> unitSizeOfFile(const QString &path, VUKError *error = nullptr);

    // Converts a decoded picture to Format_Grayscale8 or Format_RGB32.
    static QImage normalized(const QImage &image);

private:
    static void raiseAllocationLimit();
    static bool isSizeAcceptable(const QSize &size);
    static QSizeF unitSize(const QSize &pixels, const QString &path);
    static std::optional<QImage> readJpeg(const QString &path, VUKError *error);
};
