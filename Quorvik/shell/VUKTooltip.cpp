#include "VUKTooltip.h"

#include "VUKGettingStartedTips.h"
#include "VUKKeyboardReturn.h"
#include "VUKMenuContainedButton.h"
#include "VUKTooltipBalloon.h"
#include "VUKTooltipDelegate.h"
#include "VUKTooltipEscape.h"
#include "VUKTooltipPlacement.h"

#include "VUKNotificationCenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

// The balloon laid over the anchor's window.
class VUKTooltip::Frame : public QWidget {
public:
    Frame(VUKTooltip &tooltip, QWidget *window) : QWidget(window), m_tooltip(tooltip)
    {
        setFocusPolicy(Qt::StrongFocus);
        // Clicked into and closed, the balloon hands the keyboard back to where it was.
        new VUKKeyboardReturn(this);
        m_close = new QToolButton(this);
        m_close->setAutoRaise(true);
        m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        connect(m_close, &QToolButton::clicked, this, [this] { m_tooltip.performClose(); });
    }

    // The children go after this body, and every event of their going passes
    // the tooltip's application-wide filter: by then the filter must neither
    // run for this frame nor see it as a frame.
    ~Frame() override
    {
        qApp->removeEventFilter(&m_tooltip);
        if (QWidget *window = parentWidget())
            window->removeEventFilter(&m_tooltip);
        m_tooltip.m_frame.clear();
    }

    QToolButton *closeButton() const { return m_close; }
    std::int32_t arrowType = VUKTooltipBalloon::TopMiddle;
    QColor fill;

    // The frame's size around content of `size`.
    static QSize frameSize(const QSize &size)
    {
        const int margin = int(VUKTooltipBalloon::Margin);
        return size + QSize(2 * margin, 2 * margin + CloseRow);
    }

    void layoutContent(QWidget *content)
    {
        const int margin = int(VUKTooltipBalloon::Margin);
        m_close->setGeometry(width() - margin - 18, margin - 2, 18, 18);
        if (content)
            content->setGeometry(margin, margin + CloseRow, width() - 2 * margin, height() - 2 * margin - CloseRow);
    }

    static constexpr int CloseRow = 16;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath outline = VUKTooltipBalloon::backgroundPathForFrameRect(rect(), arrowType);
        painter.fillPath(outline, fill.isValid() ? fill : palette().color(QPalette::ToolTipBase));
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.drawPath(outline.translated(0.5, 0.5));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            m_tooltip.performClose();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    VUKTooltip &m_tooltip;
    QToolButton *m_close = nullptr;
};

// The arrow's way on from a balloon that lies away from its anchor (past a
// row of tools) to the anchor's edge: a stem with a head at the anchor, in
// the balloon's colours. It takes no pointer, so the tools it passes stay
// within reach, and covers no more than its own shape.
class VUKTooltip::Leader : public QWidget {
public:
    explicit Leader(QWidget *window) : QWidget(window) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    // `line` in the window's coordinates, from the arrow's tip to the anchor.
    void setLine(const QLine &line, const QColor &fill)
    {
        constexpr int margin = 8;
        const QRect area = QRect(line.p1(), line.p2()).normalized().adjusted(-margin, -margin, margin, margin);
        setGeometry(area);
        m_fill = fill;
        const QPointF tip = line.p1() - area.topLeft();
        const QPointF target = line.p2() - area.topLeft();
        const QPointF along = target - tip;
        const double length = std::max(1.0, std::hypot(along.x(), along.y()));
        const QPointF direction = along / length;
        const QPointF across(-direction.y(), direction.x());
        const QPointF base = target - direction * 8;
        m_stem = QLineF(tip, base);
        m_head = QPolygonF({target, base + across * 5, base - across * 5});
        QPainterPathStroker stroker;
        stroker.setWidth(6);
        QPainterPath shape;
        shape.moveTo(m_stem.p1());
        shape.lineTo(m_stem.p2());
        QPainterPath head;
        head.addPolygon(m_head);
        setMask(QRegion(stroker.createStroke(shape).united(head).toFillPolygon().toPolygon()));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor border = palette().color(QPalette::Mid);
        painter.setPen(QPen(border, 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(m_stem);
        painter.setPen(QPen(m_fill, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(m_stem);
        painter.setPen(QPen(border, 1));
        painter.setBrush(m_fill);
        painter.drawPolygon(m_head);
    }

private:
    QColor m_fill;
    QLineF m_stem;
    QPolygonF m_head;
};

VUKTooltip::VUKTooltip(QObject *parent) : QObject(parent)
{
}

VUKTooltip::~VUKTooltip()
{
    delete m_leader.data();
    delete m_frame.data();
    delete m_contentView.data();
}

QColor VUKTooltip::defaultBackgroundColor()
{
    return QColor::fromRgbF(1.0f, 1.0f, 0.87f);
}

void VUKTooltip::setContentView(QWidget *contentView)
{
    if (contentView == m_contentView)
        return;
    delete m_contentView.data();
    m_contentView = contentView;
    if (contentView) {
        contentView->setParent(m_frame);
        contentView->setVisible(m_frame != nullptr);
    }
}

void VUKTooltip::setBackgroundColor(const QColor &color)
{
    if (isShown())
        return;
    m_backgroundColor = color;
}

bool VUKTooltip::isShown() const
{
    return m_frame && m_frame->isVisible();
}

QWidget *VUKTooltip::frameView() const
{
    return m_frame;
}

QToolButton *VUKTooltip::closeButton() const
{
    return m_frame ? m_frame->closeButton() : nullptr;
}

void VUKTooltip::showRelativeToRect(const QRect &rect, QWidget *view, Qt::Edge preferredEdge)
{
    if (!view || isShown())
        return;
    if (m_delegate && !m_delegate->tooltipShouldShow(this))
        return;
    QWidget *window = view->window();
    if (m_frame && m_frame->parentWidget() != window) {
        delete m_frame.data();
        delete m_leader.data();
    }
    if (!m_frame)
        m_frame = new Frame(*this, window);
    if (m_contentView)
        m_contentView->setParent(m_frame);
    m_anchorView = view;
    m_anchorRect = rect;
    m_preferredEdge = preferredEdge;
    window->installEventFilter(this);
    // Escape closes the tip wherever the keyboard is in its window.
    qApp->installEventFilter(this);
    if (m_delegate)
        m_delegate->popoverWillShow(this);
    m_frame->fill = m_backgroundColor;
    place();
    if (m_contentView)
        m_contentView->show();
    m_frame->show();
    m_frame->raise();
    if (m_delegate)
        m_delegate->popoverDidShow(this);
}

void VUKTooltip::place()
{
    if (!m_frame || !m_anchorView)
        return;
    QWidget *window = m_frame->parentWidget();
    const QSize content = m_contentView ? m_contentView->sizeHint().expandedTo(QSize(120, 30)) : QSize(120, 30);
    const QSize size = Frame::frameSize(content);
    const QRect anchor(m_anchorView->mapTo(window, m_anchorRect.topLeft()), m_anchorRect.size());
    // Every button the keyer may need, the tool strips' own buttons included,
    // stays uncovered where the window has room.
    QList<QRect> buttons;
    const auto keepUncovered = [&](const QWidget *button) {
        if (button->isVisible() && !m_frame->isAncestorOf(button) && button->window() == window)
            buttons.append(QRect(button->mapTo(window, QPoint()), button->size()));
    };
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        keepUncovered(button);
    for (const VUKMenuContainedButton *button : window->findChildren<VUKMenuContainedButton *>())
        keepUncovered(button);
    // The balloon's arrow tip touches the anchor's edge, centred on it: the
    // tip is the frame's edge, so the frame meets the anchor and covers none of it.
    const VUKTooltipPlacement::Placement placement
        = VUKTooltipPlacement::place(anchor, size, window->rect(), buttons, m_preferredEdge, 0);
    m_frame->arrowType = placement.arrowType;
    const QPoint topLeft = placement.frame.topLeft();
    m_frame->setGeometry(QRect(topLeft, size));
    m_frame->layoutContent(m_contentView);
    // Moved away past a row of tools, the arrow goes on to its anchor.
    const std::optional<QLine> leader = VUKTooltipPlacement::leader(placement.frame, placement.arrowType, anchor);
    if (leader) {
        if (!m_leader)
            m_leader = new Leader(window);
        m_leader->setLine(
            *leader, m_frame->fill.isValid() ? m_frame->fill : m_frame->palette().color(QPalette::ToolTipBase));
        m_leader->show();
        m_leader->raise();
    } else if (m_leader) {
        m_leader->hide();
    }
}

QWidget *VUKTooltip::leaderView() const
{
    return m_leader && m_leader->isVisible() ? m_leader.data() : nullptr;
}

namespace {

// Set while a widget is asked whether it takes Escape: every balloon's
// filter lets that question through (main thread only).
bool s_probingEscape = false;

} // namespace

bool VUKTooltip::takesEscape(QWidget *target, const QKeyEvent &key)
{
    // The widget is asked as for a shortcut: one that wants the key accepts it.
    QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
    probe.ignore();
    const QScopedValueRollback<bool> probing(s_probingEscape, true);
    QCoreApplication::sendEvent(target, &probe);
    return probe.isAccepted();
}

bool VUKTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (m_frame && watched == m_frame->parentWidget() && event->type() == QEvent::Resize && isShown())
        place();
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && isShown()
        && !s_probingEscape && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // The widget that has the keyboard is asked, wherever the key is on
        // its way: a key it took and left goes on to its parents and is
        // still its own.
        auto *target = qobject_cast<QWidget *>(watched);
        auto *keyboard = qobject_cast<QWidget *>(QGuiApplication::focusObject());
        QWidget *asked = keyboard ? keyboard : target;
        const bool inWindow = asked && target && asked->window() == m_frame->parentWidget()
            && target->window() == m_frame->parentWidget();
        const bool takes = inWindow && takesEscape(asked, *static_cast<QKeyEvent *>(event));
        if (VUKTooltipEscape::targetFor(true, inWindow, takes) == VUKTooltipEscape::Target::Balloon) {
            if (event->type() == QEvent::KeyPress)
                performClose();
            // Taken as a shortcut, so the key press comes here rather than to the widget.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void VUKTooltip::performClose()
{
    performClose(VUKGettingStartedTips::CloseReasonStandard);
}

void VUKTooltip::close()
{
    performClose(VUKGettingStartedTips::CloseReasonForce);
}

void VUKTooltip::performClose(const QString &reason)
{
    const bool wasShown = isShown();
    if (wasShown) {
        if (m_delegate)
            m_delegate->tooltipWillAttemptToClose(this, reason);
        m_anchorView = nullptr;
        if (QWidget *window = m_frame->parentWidget())
            window->removeEventFilter(this);
        qApp->removeEventFilter(this);
        m_frame->hide();
        if (m_leader)
            m_leader->hide();
        if (m_delegate)
            m_delegate->popoverDidClose(this);
    }
    VUKNotificationCenter::defaultCenter().postNotificationName(VUKGettingStartedTips::DidCloseNotification, this);
}
