#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// JPEG fixtures made with libjpeg as encoders make them, beyond what Qt's
// writer offers: restart markers, a colour picture in separate scans, Adobe
// CMYK, an EXIF segment; the places in a file where its scans begin; and
// files damaged as downloads and disks damage them.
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
// Where the entropy-coded data of the scan starting at `scan` begins.
qsizetype scanDataStart(const QByteArray &jpeg, qsizetype scan);

// `jpeg` cut at `at` and closed with an end-of-image marker, as a download
// cut short and "repaired" looks.
QByteArray closedAt(const QByteArray &jpeg, qsizetype at);
// `jpeg` with `count` bytes of its first scan's data, from its middle on,
// overwritten with other bytes (none of them a marker's).
QByteArray overwritten(const QByteArray &jpeg, qsizetype count);

} // namespace VUKTestJpeg
