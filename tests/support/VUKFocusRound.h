#pragma once

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// One stop of the keyboard: the widget that has it and, for a label, the
// text of the link it chose (empty: the label holds the keyboard with no
// link, where Return does nothing).
struct VUKFocusStop {
    QWidget *widget = nullptr;
    QString link;
    bool operator==(const VUKFocusStop &) const = default;
};

inline void PrintTo(const VUKFocusStop &stop, std::ostream *out)
{
    if (!stop.widget) {
        *out << "(no end)";
        return;
    }
    *out << stop.widget->metaObject()->className() << "(" << stop.widget->objectName().toStdString() << ")";
    if (qobject_cast<QLabel *>(stop.widget))
        *out << " link \"" << stop.link.toStdString() << "\"";
}

inline VUKFocusStop vukFocusStop(QWidget *widget)
{
    const auto *label = qobject_cast<QLabel *>(widget);
    return {widget, label ? label->selectedText() : QString()};
}

// The stops Tab (or Shift+Tab) makes from `start` until the keyboard is back
// on it or, given `within`, on a widget it does not accept; a last stop with
// no widget when neither came within `limit` keys (a stop it never leaves,
// or a walk that loses the keyboard). With `within`, `start` is the first stop.
inline QList<VUKFocusStop> vukFocusRound(
    QWidget *start, Qt::Key key, const std::function<bool(const QWidget *)> &within = {}, int limit = 40)
{
    start->setFocus(Qt::OtherFocusReason);
    QList<VUKFocusStop> stops;
    if (within)
        stops.append(vukFocusStop(start));
    for (int n = 0; n < limit; ++n) {
        QWidget *from = QApplication::focusWidget();
        if (!from)
            break;
        QTest::keyClick(from, key);
        QWidget *focus = QApplication::focusWidget();
        if (focus == start || (within && focus && !within(focus)))
            return stops;
        stops.append(vukFocusStop(focus));
    }
    stops.append(VUKFocusStop{});
    return stops;
}

// Tab's stops end (they are not lost in a trap), stop once on each of
// `links` (the texts of the links of the labels on the way, in order) and on
// no label without a link, and Shift+Tab's stops are Tab's, backwards.
inline void vukExpectStops(const QList<VUKFocusStop> &forward, QList<VUKFocusStop> backward, const QStringList &links)
{
    EXPECT_TRUE(forward.isEmpty() || forward.last().widget) << "Tab has no end: " << testing::PrintToString(forward);
    QStringList reached;
    for (const VUKFocusStop &stop : forward) {
        if (qobject_cast<QLabel *>(stop.widget)) {
            EXPECT_FALSE(stop.link.isEmpty())
                << "Tab stops on a label with no link chosen: " << testing::PrintToString(stop);
            reached.append(stop.link);
        }
    }
    EXPECT_EQ(reached.join(QStringLiteral(" | ")).toStdString(), links.join(QStringLiteral(" | ")).toStdString())
        << "the links Tab reached";
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward) << "Shift+Tab does not go back the way Tab went";
}

// Tab goes round the window from `start` and back, and Shift+Tab the same
// way back (vukExpectStops). Returns Tab's stops.
inline QList<VUKFocusStop> vukExpectFocusRound(QWidget *start, const QStringList &links)
{
    const QList<VUKFocusStop> forward = vukFocusRound(start, Qt::Key_Tab);
    vukExpectStops(forward, vukFocusRound(start, Qt::Key_Backtab), links);
    return forward;
}

// The same for a stretch of the Tab order that Tab and Shift+Tab leave at
// either end (a pane whose neighbours keep Tab for themselves, as the keying
// grids do): from `first`, its first stop, Tab goes to its last and leaves,
// and Shift+Tab from there comes back the same way.
inline QList<VUKFocusStop> vukExpectFocusStretch(
    QWidget *first, const QStringList &links, const std::function<bool(const QWidget *)> &within)
{
    const QList<VUKFocusStop> forward = vukFocusRound(first, Qt::Key_Tab, within);
    if (forward.isEmpty() || !forward.last().widget) {
        vukExpectStops(forward, forward, links);
        return forward;
    }
    vukExpectStops(forward, vukFocusRound(forward.last().widget, Qt::Key_Backtab, within), links);
    return forward;
}
