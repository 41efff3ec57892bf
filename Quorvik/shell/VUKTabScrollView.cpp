/*
 * Scrolls a tab strip inside a QScrollArea that shows no scroll bars, and works the two arrow
 * buttons. Changes of geometry, flags or scroll place end in validateUI(), which sizes the
 * content, lays out the area and the arrows, and enables each arrow. The unseen horizontal scroll
 * bar holds the scroll place: arrow clicks animate its value, and its valueChanged signal brings
 * the arrows up to date and tells listeners.
 */
#include "VUKTabScrollView.h"

#include "VUKTabScrollState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

VUKTabScrollView::VUKTabScrollView(QWidget *parent) : QWidget(parent), m_step(VUKTabScrollState::DefaultStep)
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size validateUI() gives it instead of being stretched to the viewport.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_scrollArea->setWidget(m_content);
    connect(m_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        validateUI();
        Q_EMIT visibleXChanged(value);
    });

    m_arrows = new QWidget(this);
    auto *layout = new QHBoxLayout(m_arrows);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    m_left = new QToolButton(m_arrows);
    m_right = new QToolButton(m_arrows);
    for (QToolButton *arrow : {m_left, m_right}) {
        arrow->setArrowType(arrow == m_left ? Qt::LeftArrow : Qt::RightArrow);
        arrow->setAutoRaise(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(int(std::ceil(VUKTabScrollState::ArrowSegmentWidth)), 22);
        layout->addWidget(arrow);
    }
    connect(m_left, &QToolButton::clicked, this, [this] { scroll(false); });
    connect(m_right, &QToolButton::clicked, this, [this] { scroll(true); });

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(120);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { m_scrollArea->horizontalScrollBar()->setValue(value.toInt()); });
    validateUI();
}

void VUKTabScrollView::setDocumentView(QWidget *view)
{
    if (m_documentView)
        m_documentView->removeEventFilter(this);
    m_documentView = view;
    if (view) {
        // setParent() hides the widget, so show() has to come after it.
        view->setParent(m_content);
        view->installEventFilter(this);
        view->show();
    }
    validateUI();
}

int VUKTabScrollView::visibleX() const
{
    return m_scrollArea->horizontalScrollBar()->value();
}

void VUKTabScrollView::setScrollControlHidden(bool hidden)
{
    // This is a request, not a final value: validateUI() passes it on and stores the outcome in
    // the same field.
    m_scrollControlHidden = hidden;
    validateUI();
}

void VUKTabScrollView::setScrollControlAutoHidden(bool autoHidden)
{
    m_autoHidden = autoHidden;
    validateUI();
}

void VUKTabScrollView::scroll(bool right)
{
    QScrollBar *bar = m_scrollArea->horizontalScrollBar();
    // The target is worked out from the bar's present value, so a click during a running animation
    // goes on from where the strip is then, not from the earlier target.
    const int target = int(std::lround(VUKTabScrollState::scrolled(bar->value(), m_step, right)));
    m_animation->stop();
    m_animation->setStartValue(bar->value());
    // Near an end the step is cut short: a target of 85 with a maximum of 50 stops at 50.
    m_animation->setEndValue(std::clamp(target, bar->minimum(), bar->maximum()));
    m_animation->start();
}

void VUKTabScrollView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    validateUI();
}

bool VUKTabScrollView::eventFilter(QObject *watched, QEvent *event)
{
    // The strip's frame decides the content size, so a move matters as much as a resize.
    if (watched == m_documentView && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        validateUI();
    return QWidget::eventFilter(watched, event);
}

void VUKTabScrollView::validateUI()
{
    // Resizing the content or the scroll area below can change the bar's value, whose signal calls
    // back into this method; the flag ends that nested call at once.
    if (m_validating)
        return;
    m_validating = true;
    // The content encloses the strip.
    const QRect strip = m_documentView ? m_documentView->geometry() : QRect();
    // A strip at x 60 that is 300 wide needs a content 360 wide. The height is at least the
    // container's, and without a strip the width is 0.
    const QSize document(std::max(0, strip.x() + strip.width()), std::max(height(), strip.y() + strip.height()));
    m_content->resize(document);

    VUKTabScrollState::Input input;
    input.containerWidth = width();
    input.documentWidth = document.width();
    input.autoHidden = m_autoHidden;
    input.hidden = m_scrollControlHidden;
    // Lay out for the arrows' new state first, so the visible part is known.
    const VUKTabScrollState::Output layout = VUKTabScrollState::validate(input);
    m_scrollControlHidden = layout.arrowsHidden;
    m_scrollArea->setGeometry(0, 0, int(layout.scrollViewWidth), height());
    m_arrows->setGeometry(int(width() - VUKTabScrollState::ArrowsWidth), (height() - m_arrows->sizeHint().height()) / 2,
        int(VUKTabScrollState::ArrowsWidth), m_arrows->sizeHint().height());
    m_arrows->setVisible(!layout.arrowsHidden);

    // The layout above may shrink the scroll range and shift the bar, so the place is read after
    // it and a second pass decides which arrows are enabled.
    input.visibleX = visibleX();
    const VUKTabScrollState::Output arrows = VUKTabScrollState::validate(input);
    m_left->setEnabled(arrows.leftEnabled);
    m_right->setEnabled(arrows.rightEnabled);
    m_validating = false;
}
