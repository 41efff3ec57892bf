/*
 * Lays out and paints a title bar over a content area, each holding one optional child view. Both
 * setters go through replaceSubview(), which swaps the view and runs layoutSubviews(); resizing
 * and changes of title height or border run the same layout. Painting and layout share
 * m_titleHeight and m_drawsBorder, so a change to either needs both a new layout and a repaint.
 * Whether the window is active affects colours only, so an activation change just repaints.
 */
#include "VUKCaptionView.h"

#include "NSColor_VUKExtensions.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

VUKCaptionView::VUKCaptionView(QWidget *parent)
    : QWidget(parent),
      m_gradientColorBottom(QColor::fromRgbF(0.714f, 0.714f, 0.714f)),
      m_gradientColorTop(QColor::fromRgbF(0.89f, 0.89f, 0.89f)),
      m_borderColor(QColor::fromRgbF(0.463f, 0.463f, 0.463f)),
      m_fillColor(palette().color(QPalette::Window))
{
    // Qt does not clear the background, so paintEvent() must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The slots are QPointers and become null when a view is deleted elsewhere. Passing null empties
// the slot and deletes the old view.
void VUKCaptionView::replaceSubview(QPointer<QWidget> &slot, QWidget *view)
{
    // Without this check, setting the current view again would delete it.
    if (slot == view)
        return;
    // The new view is taken in before the old one goes, so that a view taken
    // from inside the old one is not deleted with it.
    QWidget *old = slot;
    slot = view;
    if (view) {
        view->setParent(this);
        // setParent() hides a widget, so it has to be shown again.
        view->show();
    }
    delete old;
    layoutSubviews();
}

void VUKCaptionView::setTitleView(QWidget *view)
{
    replaceSubview(m_titleView, view);
}

void VUKCaptionView::setContentView(QWidget *view)
{
    replaceSubview(m_contentView, view);
}

void VUKCaptionView::setTitleHeight(double height)
{
    m_titleHeight = height;
    layoutSubviews();
    update();
}

void VUKCaptionView::setDrawsBorder(bool draws)
{
    m_drawsBorder = draws;
    layoutSubviews();
    update();
}

void VUKCaptionView::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void VUKCaptionView::setGradientColorTop(const QColor &color)
{
    m_gradientColorTop = color;
    update();
}

void VUKCaptionView::setGradientColorBottom(const QColor &color)
{
    m_gradientColorBottom = color;
    update();
}

bool VUKCaptionView::isKeyWindow() const
{
    return isActiveWindow();
}

QColor VUKCaptionView::actualBorderColor() const
{
    return isKeyWindow() ? m_borderColor : NSColor_VUKExtensions::extraDesaturatedColor(m_borderColor);
}

QRectF VUKCaptionView::titleRect() const
{
    return QRectF(1, 1, width() - 2, m_titleHeight);
}

QRectF VUKCaptionView::contentRect() const
{
    // Below the title bar and its separating line; the border takes one point
    // on the left, the right and the bottom.
    QRectF rect(0, m_titleHeight + 1, width(), height() - m_titleHeight - 1);
    // At 200 by 100 with title height 28, the area is (0, 29, 200, 71) without a border and (1,
    // 29, 198, 70) with one.
    if (m_drawsBorder)
        rect.adjust(1, 0, -1, -1);
    return rect;
}

void VUKCaptionView::layoutSubviews()
{
    const QRectF title = titleRect();
    // Three points stay free above and below: in a widget 200 wide with title height 28, the view
    // gets (1, 4, 198, 22).
    if (m_titleView)
        m_titleView->setGeometry(QRectF(title.x(), title.y() + 3, title.width(), m_titleHeight - 6).toRect());
    if (m_contentView)
        m_contentView->setGeometry(contentRect().toRect());
}

void VUKCaptionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void VUKCaptionView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        update();
}

void VUKCaptionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double w = width();
    const double h = height();
    const double th = m_titleHeight;
    const QColor border = actualBorderColor();

    // Title bar with its top corners cut diagonally by 2; the half-point
    // offsets put the one-point lines on whole pixels.
    QPainterPath bar;
    bar.moveTo(0.5, th);
    bar.lineTo(0.5, 2.5);
    bar.lineTo(2.5, 0.5);
    bar.lineTo(w - 2.5, 0.5);
    bar.lineTo(w - 0.5, 2.5);
    bar.lineTo(w - 0.5, th + 0.5);
    bar.lineTo(0.5, th + 0.5);
    bar.closeSubpath();

    QColor top = m_gradientColorTop;
    QColor bottom = m_gradientColorBottom;
    if (!isKeyWindow()) {
        top = NSColor_VUKExtensions::extraDesaturatedColor(top);
        bottom = NSColor_VUKExtensions::extraDesaturatedColor(bottom);
    }
    // The gradient runs upwards, so stop 0 is the bottom colour.
    QLinearGradient gradient(0, th + 0.5, 0, 0);
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    // The bar's path leaves the cut corners bare, and this fill covers them.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillPath(bar, gradient);
    painter.setPen(QPen(border, 1));
    painter.drawPath(bar);

    if (m_drawsBorder) {
        QPainterPath body;
        body.moveTo(w - 0.5, th + 0.5);
        body.lineTo(w - 0.5, h - 0.5);
        body.lineTo(0.5, h - 0.5);
        body.lineTo(0.5, th + 0.5);
        // Closing the path adds its top edge at th + 0.5, the separating line, so the line is
        // drawn again after the fill has covered part of it.
        body.closeSubpath();
        painter.fillPath(body, m_fillColor);
        painter.drawPath(body);
    } else {
        // Starts one point below th to keep the bar's bottom line: with height 28 the line takes
        // 28 to 29 and the fill begins at 29.
        painter.fillRect(QRectF(0, th + 1, w, h - th - 1), m_fillColor);
    }
}
