#pragma once

// The grids' font size: the user's "fontSize" preference, unless it is below
// the smallest size a control uses (in particular 0 when the preference is
// missing), when the regular size is used instead. Column widths are stored
// at the regular size ("absolute" widths), so that stored column layouts do
// not depend on the font size.
namespace VUKTableFontSize {

inline constexpr double RegularSize = 13.0;
inline constexpr double MiniSize = 9.0;

inline double effectiveFontSize(double preference)
{
    return MiniSize > preference ? RegularSize : preference;
}
// A width shown at `fontSize`, at the regular size, and back.
inline double absoluteWidth(double width, double fontSize)
{
    return RegularSize * width / fontSize;
}
inline double widthForAbsoluteWidth(double absoluteWidth, double fontSize)
{
    return fontSize * absoluteWidth / RegularSize;
}

} // namespace VUKTableFontSize
