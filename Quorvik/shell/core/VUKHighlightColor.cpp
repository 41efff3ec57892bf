#include "VUKHighlightColor.h"

#include "VUKFConstants.h"
#include "VUKUserDefaults.h"

namespace VUKHighlightColor {

QColor defaultColor()
{
    return QColor(Qt::red);
}

QColor storedColor(const VUKUserDefaults &defaults)
{
    const QVariant value = defaults.objectForKey(kVUKPreferencesHilightColor);
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return {};
    // Only the "#rrggbb" form is accepted: colour names of other kinds would
    // make the stored text depend on Qt's list of named colours.
    const QString text = value.toString().trimmed();
    if (text.size() != 7 || !text.startsWith(QLatin1Char('#')))
        return {};
    QColor color = QColor::fromString(text);
    return color.isValid() ? color : QColor();
}

QColor color(const VUKUserDefaults &defaults)
{
    const QColor stored = storedColor(defaults);
    return stored.isValid() ? stored : defaultColor();
}

} // namespace VUKHighlightColor
