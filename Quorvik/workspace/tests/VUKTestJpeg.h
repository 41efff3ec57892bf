#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// JPEG fixtures made with libjpeg as encoders make them, beyond what Qt's
// writer offers: restart markers, a colour picture in separate scans, Adobe
// CMYK, an EXIF segment; and the places in a file where its scans begin.
namespace VUKTestJpeg {

struct Options {
    bool progressive = false;
    // A restart marker after every this many rows of blocks (0: none).
    int restartRows = 0;
    // A colour picture written as one scan per component (sequential).
    bool scanPerComponent = false;
    // Written as CMYK the way Adobe writes it (inverted), no black ink.
    bool cmyk = false;
    // The body of an APP1 segment, such as "Exif\0\0" and a TIFF header.
    QByteArray app1 = {};
    int quality = 90;
};

// `image` (grey when Format_Grayscale8, else colour) as a JPEG file.
QByteArray encode(const QImage &image, const Options &options = {});
// The offsets of the start-of-scan markers (FF DA) of a file, in order.
std::vector<qsizetype> scanStarts(const QByteArray &jpeg);

} // namespace VUKTestJpeg
