#pragma once

#include <QPoint>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

// A left click at `point` of a page shown in the real web view, delivered
// where Qt WebEngine takes its input (the view's focus proxy).
inline void clickWebEngineView(QWebEngineView *view, const QPoint &point)
{
    QWidget *target = view->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
}
