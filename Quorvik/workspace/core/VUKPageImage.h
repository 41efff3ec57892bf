#pragma once

#include <QImage>
#include <QSizeF>

// A decoded page picture ready to show and filter: 8-bit grey
// (Format_Grayscale8) for grey scans, opaque 32-bit colour (Format_RGB32)
// for every other picture, with its size in image units.
//
// Image units are the units in which focus rectangles, guides and reference
// points are measured: pixels × 72 ÷ the resolution the file records (72 dpi
// when it records none, so that units are then pixels). Rectangles refer to
// the stored pixel grid; an Exif orientation is not applied.
class VUKPageImage {
public:
    VUKPageImage() = default;
    VUKPageImage(QImage pixels, QSizeF unitSize);

    bool isNull() const { return m_pixels.isNull(); }
    const QImage &pixels() const { return m_pixels; }
    bool isGrey() const { return m_pixels.format() == QImage::Format_Grayscale8; }
    // The picture's size in image units.
    QSizeF unitSize() const { return m_unitSize; }
    // Image units per pixel, horizontally and vertically.
    QSizeF unitsPerPixel() const;
    // The bytes of the decoded pixels.
    qint64 byteCount() const { return m_pixels.sizeInBytes(); }

private:
    QImage m_pixels;
    QSizeF m_unitSize;
};
