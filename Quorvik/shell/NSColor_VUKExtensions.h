#pragma once

#include <QColor>

// Colour functions of the application's own look. The custom views and
// controls draw in the washed-out form of their colours while their window is
// not the active one.
namespace NSColor_VUKExtensions {

// Same hue and alpha, saturation × 0.25, brightness moved a quarter of the way
// to white.
QColor extraDesaturatedColor(const QColor &color);

// The mean of the smallest and the largest of red, green and blue (0 to 1).
double extraWindowsBrightnessComponent(const QColor &color);

// RGB (124, 135, 150), opaque.
QColor extraPublishPreviewBackgroundColor();

} // namespace NSColor_VUKExtensions
