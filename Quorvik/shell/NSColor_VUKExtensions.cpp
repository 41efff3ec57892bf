/*
 * Derives softened colours and a lightness measure from a given colour, without keeping state.
 */
#include "NSColor_VUKExtensions.h"

#include <algorithm>

namespace NSColor_VUKExtensions {

QColor extraDesaturatedColor(const QColor &color)
{
    const QColor hsv = color.toHsv();
    float hue = hsv.hsvHueF();
    if (hue < 0) // achromatic colours report no hue
        hue = 0;
    const float brightness = hsv.valueF();
    // Brightness 0.6 becomes 0.6 + 0.4 × 0.25 = 0.7, while black rises to 0.25 and white stays at
    // 1.
    return QColor::fromHsvF(hue, hsv.hsvSaturationF() * 0.25f, brightness + (1.0f - brightness) * 0.25f, hsv.alphaF());
}

double extraWindowsBrightnessComponent(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const float r = rgb.redF(), g = rgb.greenF(), b = rgb.blueF();
    return (std::min({r, g, b}) + std::max({r, g, b})) / 2.0;
}

QColor extraPublishPreviewBackgroundColor()
{
    return QColor(124, 135, 150);
}

} // namespace NSColor_VUKExtensions
