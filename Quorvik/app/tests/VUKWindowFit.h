#pragma once

// What a user sees of a window on a small screen, as a list of faults: a
// window or sheet that reaches past the screen's available area, and any
// text the window cuts off (a button's, a tab's, a column header's, a
// label's, a list cell's) although the window has room for it. Text that
// truly cannot fit may be cut when its tooltip shows it whole -- but not the
// title of a command under the records (VUKElidingToolButton).
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace VUKWindowFit {

// The faults of `window` and every widget shown in it, each one line naming
// the widget ("QPushButton \"Download\": needs 96, has 80").
QStringList faults(QWidget *window);

// Whether `inner` lies within `outer`.
bool fitsWithin(const QRect &inner, const QRect &outer);

// A picture of `window` as `name`.png in `folder` (made when missing); false when it was not written.
bool keepPicture(QWidget *window, const QString &folder, const QString &name);

} // namespace VUKWindowFit
