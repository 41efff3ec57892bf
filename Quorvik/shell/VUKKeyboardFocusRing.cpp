#include "VUKKeyboardFocusRing.h"

#include "VUKFocusRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

// A frame of the highlight colour around its target, drawn above the
// target's siblings; it takes no clicks and no keys, and its parent hears
// nothing of it (a splitter would take it for a pane).
class VUKKeyboardFocusRing::Ring : public QWidget {
public:
    Ring()
    {
        setObjectName(QStringLiteral("keyboardFocusRing"));
        setAttribute(Qt::WA_NoChildEventsForParent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    QWidget *target() const { return m_target; }

    void follow(QWidget *target)
    {
        if (m_target)
            m_target->removeEventFilter(this);
        m_target = target;
        if (!target || !target->parentWidget()) {
            hide();
            return;
        }
        if (parentWidget() != target->parentWidget())
            setParent(target->parentWidget());
        target->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange: place(); break;
            case QEvent::ParentChange: follow(m_target); break;
            default: break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int width = VUKFocusRing::Width;
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), width));
        painter.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    }

private:
    void place()
    {
        if (!m_target || !m_target->isVisible() || !parentWidget()) {
            hide();
            return;
        }
        const QRect ring = VUKFocusRing::ringRect(m_target->geometry(), parentWidget()->size());
        setGeometry(ring);
        // Only the ring covers what lies under it.
        const int width = VUKFocusRing::Width;
        setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(width, width, -width, -width))));
        show();
        raise();
    }

    QPointer<QWidget> m_target;
};

VUKKeyboardFocusRing::VUKKeyboardFocusRing(QObject *parent) : QObject(parent)
{
}

VUKKeyboardFocusRing::~VUKKeyboardFocusRing()
{
    delete m_ring.data();
}

QWidget *VUKKeyboardFocusRing::markedWidget() const
{
    return m_ring && m_ring->isVisible() ? m_ring->target() : nullptr;
}

QWidget *VUKKeyboardFocusRing::ring() const
{
    return m_ring;
}

bool VUKKeyboardFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // A focus proxy's widget hears of it too: the ring goes around the one
        // that takes the keys. The objects compared, not asked: this filter
        // sees every object of the process, Qt Quick's own among them, whose
        // types the sanitizers cannot check.
        QWidget *widget = QApplication::focusWidget();
        if (widget && static_cast<QObject *>(widget) == watched) {
            if (VUKFocusRing::marks(static_cast<QFocusEvent *>(event)->reason()))
                mark(widget);
            else
                unmark();
        }
    }
    return QObject::eventFilter(watched, event);
}

void VUKKeyboardFocusRing::mark(QWidget *widget)
{
    if (widget->isWindow()) {
        unmark();
        return;
    }
    if (!m_ring)
        m_ring = new Ring;
    m_ring->follow(widget);
}

void VUKKeyboardFocusRing::unmark()
{
    if (m_ring)
        m_ring->follow(nullptr);
}
