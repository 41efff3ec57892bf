#pragma once

#include <QColor>
#include <QString>

class VUKUserDefaults;

// The colour of the field highlight on the page image, kept in the preference
// "hilightColor" as a colour name ("#rrggbb").
namespace VUKHighlightColor {

// Red: the colour when the preference is absent or unreadable.
QColor defaultColor();

// The colour the preference names, or nothing (an invalid colour) when it is
// absent or does not name a colour.
QColor storedColor(const VUKUserDefaults &defaults);

// The stored colour, or the default.
QColor color(const VUKUserDefaults &defaults);

} // namespace VUKHighlightColor
