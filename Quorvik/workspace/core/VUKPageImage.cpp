/*
 * Pairs a picture with its unit size and derives the scale between them.
 */
#include "VUKPageImage.h"

#include <utility>

VUKPageImage::VUKPageImage(QImage pixels, QSizeF unitSize) : m_pixels(std::move(pixels)), m_unitSize(unitSize)
{
}

QSizeF VUKPageImage::unitsPerPixel() const
{
    // A null picture has no pixels to divide by.
    if (m_pixels.isNull())
        return QSizeF(1, 1);
    return QSizeF(m_unitSize.width() / m_pixels.width(), m_unitSize.height() / m_pixels.height());
}
