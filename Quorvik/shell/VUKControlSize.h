#pragma once

#include <QFont>

// The three sizes controls come in. Their font sizes are fixed points rather
// than the desktop's, so that layouts measured in points stay as designed.
enum class VUKControlSize { Regular, Small, Mini };

inline constexpr double kVUKRegularSystemFontSize = 13.0;
inline constexpr double kVUKSmallSystemFontSize = 11.0;
inline constexpr double kVUKMiniSystemFontSize = 9.0;

inline double VUKSystemFontSizeForControlSize(VUKControlSize size)
{
    switch (size) {
    case VUKControlSize::Regular: return kVUKRegularSystemFontSize;
    case VUKControlSize::Small: return kVUKSmallSystemFontSize;
    case VUKControlSize::Mini: return kVUKMiniSystemFontSize;
    }
    return kVUKRegularSystemFontSize;
}

// The application's font at `pointSize`, bold when asked.
inline QFont VUKSystemFont(double pointSize, bool bold = false)
{
    QFont font;
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}
