#pragma once

#include "VUKControlSize.h"

#include <QPointer>
#include <QPushButton>

#include <QMenu>

// A pop-up button whose body is a push button: a click on the body sends the
// button's action (clicked) on release; only a press on the arrow strip at the
// right end opens the menu.
class VUKSeparatedPopUpButton : public QPushButton {
    Q_OBJECT

public:
    explicit VUKSeparatedPopUpButton(QWidget *parent = nullptr);

    QMenu *popUpMenu() const { return m_menu; }
    void setPopUpMenu(QMenu *menu);

    VUKControlSize controlSize() const { return m_controlSize; }
    void setControlSize(VUKControlSize size);

    // Width of the arrow strip: 18 points at the regular size, 16 at the others.
    static int imageWidth(VUKControlSize size);

    // Whether a press at `position` opens the menu: in the arrow strip, or
    // anywhere while the button is disabled.
    static bool shouldShowPopUp(const QPointF &position, const QSizeF &size, VUKControlSize controlSize, bool enabled);

    // The rectangle the bezel is drawn in.
    static QRectF bezelRect(const QRectF &frame, VUKControlSize controlSize);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showPopUp();

    QPointer<QMenu> m_menu;
    VUKControlSize m_controlSize = VUKControlSize::Regular;
};
