/*
 * Shows a tip balloon whose visibility is worked out afresh in gettingStartedTooltipDidReset()
 * from the identifier's state in m_tips and the owner's acceptance. The constructor, the two
 * setters for these and the reset notification lead there, while the close button hides the widget
 * directly and then records the dismissal. Painting draws the balloon alone; title, separator,
 * button and text are child widgets that layoutContent() places over it.
 */
#include "VUKGettingStartedTooltip.h"

#include "VUKAsyncWork.h"
#include "VUKBoxCell.h"
#include "VUKTooltipBalloon.h"

#include "VUKBundle.h"
#include "VUKMainThread.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

VUKGettingStartedTooltip::VUKGettingStartedTooltip(const VUKGettingStartedTips &tips, QWidget *parent)
    : QWidget(parent),
      m_tips(tips),
      m_fillColor(defaultFillColor()),
      m_borderColor(palette().color(QPalette::WindowText))
{
    m_container = new QWidget(this);
    m_title = new QLabel(VUKBundle::text("HelpGettingStarted"), m_container);
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_breakLine = new VUKBoxCell(m_container);
    m_breakLine->setThickness(1);
    m_breakLine->setFillColor(Qt::black);
    m_closeButton = new QToolButton(m_container);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeButton->setToolTip(VUKBundle::text("GettingStarted_Close"));
    connect(m_closeButton, &QToolButton::clicked, this, &VUKGettingStartedTooltip::closeButtonClick);
    m_text = new QLabel(m_container);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_resetObserver
        = VUKObserverToken(VUKGettingStartedTips::DidResetNotification, nullptr, [this](const VUKNotification &) {
              // Widgets may be touched only on the GUI thread, so a notification that arrives on
              // another one is passed to VUKAsyncWork::later() instead of being handled in place.
              if (VUKMainThread::isMainThread())
                  gettingStartedTooltipDidReset();
              else
                  VUKAsyncWork::later(this, [this] { gettingStartedTooltipDidReset(); });
          });
    // Comes after all children are created, since layoutContent() uses each of them without a null
    // check.
    layoutContent();
    gettingStartedTooltipDidReset();
}

VUKGettingStartedTooltip::~VUKGettingStartedTooltip() = default;

QColor VUKGettingStartedTooltip::defaultFillColor()
{
    return QColor::fromRgbF(1.0f, 1.0f, 0.87f);
}

void VUKGettingStartedTooltip::setTooltipId(const QString &tooltipId)
{
    m_tooltipId = tooltipId.isNull() ? QString(QLatin1String("")) : tooltipId;
    gettingStartedTooltipDidReset();
}

void VUKGettingStartedTooltip::setAcceptable(bool acceptable)
{
    // An unchanged value does not re-evaluate the visibility, so owners can call this repeatedly.
    if (acceptable == m_acceptable)
        return;
    m_acceptable = acceptable;
    gettingStartedTooltipDidReset();
}

bool VUKGettingStartedTooltip::isCanShowTip() const
{
    return m_tips.isCanShowTip(m_tooltipId);
}

void VUKGettingStartedTooltip::gettingStartedTooltipDidReset()
{
    // m_tips is asked on each call and no answer is kept here, so a reset needs only this call to
    // take effect.
    setVisible(isCanShowTip() && m_acceptable);
}

void VUKGettingStartedTooltip::setBorderArrowType(std::int32_t type)
{
    m_borderArrowType = type;
    update();
}

void VUKGettingStartedTooltip::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void VUKGettingStartedTooltip::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

QString VUKGettingStartedTooltip::attributedString() const
{
    return m_text->text();
}

void VUKGettingStartedTooltip::setAttributedString(const QString &text)
{
    m_text->setText(text);
}

void VUKGettingStartedTooltip::closeButtonClick()
{
    // Nothing more is asked: Help › Show Tips Again brings the tips back.
    hide();
    // Switched off before the notification is posted, so that observers are told of a dismissal
    // already made.
    m_tips.switchOffTip(m_tooltipId);
    VUKNotificationCenter::defaultCenter().postNotificationName(VUKGettingStartedTips::DidCloseNotification, this);
}

void VUKGettingStartedTooltip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The children are in no QLayout, so each change of size has to place them again.
    layoutContent();
}

void VUKGettingStartedTooltip::layoutContent()
{
    using namespace VUKTooltipBalloon;
    // With the margin of 23, a widget 246 wide leaves 200 for the content. One only 40 wide gives
    // -6, which the std::max calls below turn into 0.
    const QRect content = rect().adjusted(int(Margin), int(Margin), -int(Margin), -int(Margin));
    m_container->setGeometry(content);
    const int w = std::max(0, content.width());
    const int h = std::max(0, content.height());
    m_title->setGeometry(0, 0, w, int(TitleHeight));
    m_breakLine->setGeometry(0, int(TitleHeight), w, int(SeparatorHeight));
    // The title label spans the full width beneath the button; the button was created later and so
    // lies above it.
    m_closeButton->setGeometry(w - int(CloseButtonSize), 0, int(CloseButtonSize), int(CloseButtonSize));
    const int textTop = int(TitleHeight + SeparatorHeight);
    m_text->setGeometry(0, textTop, w, std::max(0, h - textTop));
}

void VUKGettingStartedTooltip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = VUKTooltipBalloon::backgroundPathForFrameRect(rect(), m_borderArrowType);
    // An invalid colour falls back here, the fill to the palette's button colour and the border to
    // black, so setFillColor(QColor()) does not bring the light yellow back.
    painter.fillPath(outline, m_fillColor.isValid() ? m_fillColor : palette().color(QPalette::Button));
    painter.setPen(QPen(m_borderColor.isValid() ? m_borderColor : QColor(Qt::black), 1));
    painter.drawPath(outline.translated(0.5, 0.5));
}
