/*
 * Paints a picture fitted into its frame and turns mouse presses into single and double click
 * calls on the delegate. Both press handlers lead to countClick(), which keeps its own series from
 * the time and place of the last press. The delegate is a plain pointer, so it must outlive the
 * view or be reset.
 */
#include "VUKImageView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>

VUKImageView::VUKImageView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

void VUKImageView::setImage(const QImage &image)
{
    // QImage compares pixel contents, so an equal copy causes no repaint either.
    if (image == m_image)
        return;
    m_image = image;
    update();
}

void VUKImageView::setTransparentBackground(bool transparent)
{
    m_transparentBackground = transparent;
    update();
}

QRectF VUKImageView::imageFrame() const
{
    const QRectF inset = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Returning here also keeps the divisions below from meeting a zero image size.
    if (m_image.isNull() || inset.isEmpty())
        return QRectF(inset.center(), QSizeF(0, 0));
    // The smaller ratio makes both sides fit: a 200 by 50 image in a 102 by 52 view has 100 by 50
    // to fill, so the scale is 0.5, the size 100 by 25 and the top left corner (1, 13.5).
    const double scale = std::min(inset.width() / m_image.width(), inset.height() / m_image.height());
    const QSizeF size(m_image.width() * scale, m_image.height() * scale);
    return QRectF(inset.x() + (inset.width() - size.width()) / 2, inset.y() + (inset.height() - size.height()) / 2,
        size.width(), size.height());
}

void VUKImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_transparentBackground) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(QColor::fromRgbF(0.463f, 0.463f, 0.463f), 1));
        // Half a pixel inwards, the pen 1 wide covers exactly the outermost pixels.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageFrame(), m_image);
    }
}

int VUKImageView::countClick(const QPoint &position)
{
    const int interval = QApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QApplication::styleHints()->mouseDoubleClickDistance();
    const bool continues = m_lastClick.isValid() && m_lastClick.elapsed() <= interval
        && (position - m_lastClickPosition).manhattanLength() <= distance;
    m_clickCount = continues ? m_clickCount + 1 : 1;
    m_lastClickPosition = position;
    m_lastClick.restart();
    return m_clickCount;
}

void VUKImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int count = countClick(event->position().toPoint());
    // A double click reports both calls, the single one at its first press; a third press in the
    // series counts 3 and reports nothing.
    if (count == 1 && m_delegate)
        m_delegate->imageViewDidClick(this);
    else if (count == 2 && m_delegate)
        m_delegate->imageViewDidDoubleClick(this);
}

void VUKImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt reports the second press of a double click here.
    mousePressEvent(event);
}
