/*
 * Joins the tab rules, the strip and the tabs' views into one widget. The tab methods hand over to
 * m_state, which reaches back through the Host overrides to measure names, lay out the strip, put
 * views in or take them out, and tell the delegate. Clicks arrive from the selector's
 * segmentClicked signal and arrow keys from keyPressEvent, and both end in
 * selectSubviewAtSegmentIndex(). The title, the background and the outline around the selected tab
 * are painted here, so they must follow the strip's scroll place and the window's activation.
 */
#include "VUKTabView.h"

#include "NSColor_VUKExtensions.h"
#include "VUKTabScrollView.h"
#include "VUKTabViewDelegate.h"
#include "VUKTabViewGeometry.h"
#include "VUKTabViewSelector.h"
#include "VUKViewController.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

VUKTabView::VUKTabView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_scroller = new VUKTabScrollView(this);
    m_selector = new VUKTabViewSelector(m_state, this);
    m_scroller->setDocumentView(m_selector);
    connect(m_selector, &VUKTabViewSelector::segmentClicked, this, &VUKTabView::selectTab);
    // The outline drawn in paintEvent has its gap under the selected tab, so it has to be
    // repainted whenever the strip scrolls.
    connect(m_scroller, &VUKTabScrollView::visibleXChanged, this, [this] { update(); });
    // The state can call back into layoutStrip(), which uses both the scroller and the selector,
    // so these calls come after the two are created.
    m_state.setControlSize(0);
    m_state.addTabWithName(QString(), defaultItemIdentifier(), nullptr);
    layoutStrip();
}

VUKTabView::~VUKTabView()
{
    // The controllers keep their views: lift them out before the children go.
    for (const VUKTabViewItem &item : m_state.items()) {
        // Children are deleted with their parent, so a view still parented here must leave; a view
        // that sits elsewhere is not touched.
        if (QWidget *view = viewOf(item); view && view->parentWidget() == this) {
            view->hide();
            view->setParent(nullptr);
        }
    }
}

QWidget *VUKTabView::viewOf(const VUKTabViewItem &item)
{
    // Gives null for a tab without a controller, such as the placeholder, and for an object of
    // another class; callers have to check.
    auto *controller = qobject_cast<VUKViewController *>(item.viewController());
    return controller ? controller->view() : nullptr;
}

QFont VUKTabView::titleFont() const
{
    return VUKTabViewSelector::titleFont(font(), m_state.controlSize());
}

double VUKTabView::nameWidth(const QString &name) const
{
    return QFontMetricsF(titleFont()).horizontalAdvance(name);
}

QRect VUKTabView::subviewFrame() const
{
    // toAlignedRect() rounds outwards, so a fractional edge still lies inside the frame.
    return VUKTabViewGeometry::subviewFrame(rect(), m_state.tabsHeight()).toAlignedRect();
}

void VUKTabView::layoutStrip()
{
    if (!m_scroller)
        return;
    const int stripHeight = int(m_state.tabsHeight());
    m_scroller->setGeometry(0, 0, width(), stripHeight);
    // The selector's x is within the scrolled content, so the title's room scrolls away with the
    // tabs. Rounding the width up keeps the last fraction of a pixel from being cut off. On a
    // shown widget this call also reaches the scroller's event filter, which brings its hidden
    // flag up to date before the flag is read below.
    m_selector->setGeometry(int(m_state.tabsOffset()), 0, int(std::ceil(m_state.tabsWidth())), stripHeight);
    if (const std::optional<double> step = m_state.scrollStepForFirstTab();
        step && !m_scroller->isScrollControlHidden())
        m_scroller->setStep(*step);
    m_selector->update();
    update();
}

void VUKTabView::stripDidChange()
{
    layoutStrip();
}

void VUKTabView::placeViewOfItem(const VUKTabViewItem &item)
{
    // Only the frame changes here; unlike addViewOfItem(), this neither parents the view nor shows
    // it.
    if (QWidget *view = viewOf(item))
        view->setGeometry(subviewFrame());
}

void VUKTabView::addViewOfItem(const VUKTabViewItem &item)
{
    QWidget *view = viewOf(item);
    if (!view)
        return;
    // Reparenting hides a widget, so show() below is needed even for a view that was visible
    // before.
    if (view->parentWidget() != this)
        view->setParent(this);
    view->setGeometry(subviewFrame());
    view->show();
}

void VUKTabView::removeViewOfItem(const VUKTabViewItem &item)
{
    QWidget *view = viewOf(item);
    // A view that has been moved to another parent in the meantime is not this widget's to hide or
    // detach.
    if (!view || view->parentWidget() != this)
        return;
    view->hide();
    // Without a parent the view is no longer deleted along with the tab view; its controller goes
    // on holding it.
    view->setParent(nullptr);
}

void VUKTabView::willSelectTabWithIdentifier(const QVariant &identifier)
{
    if (m_delegate)
        m_delegate->tabViewWillSelectTabWithIdentifier(this, identifier);
}

void VUKTabView::didSelectTabWithIdentifier(const QVariant &identifier)
{
    if (m_delegate)
        m_delegate->tabViewDidSelectTabWithIdentifier(this, identifier);
}

void VUKTabView::addTabWithName(const QString &name, const QVariant &identifier, VUKViewController *viewController)
{
    m_state.addTabWithName(name, identifier, viewController);
}

void VUKTabView::insertTabWithName(
    const QString &name, const QVariant &identifier, VUKViewController *viewController, std::int64_t index)
{
    m_state.insertTabWithName(name, identifier, viewController, index);
}

void VUKTabView::removeTabWithIdentifier(const QVariant &identifier)
{
    m_state.removeTabWithIdentifier(identifier);
}

void VUKTabView::removeAllTabs()
{
    m_state.removeAllTabs();
}

void VUKTabView::selectTabWithIdentifier(const QVariant &identifier)
{
    m_state.selectTabWithIdentifier(identifier);
}

void VUKTabView::showTabWithIdentifier(const QVariant &identifier)
{
    m_state.showTabWithIdentifier(identifier);
}

void VUKTabView::hideTabWithIdentifier(const QVariant &identifier)
{
    m_state.hideTabWithIdentifier(identifier);
}

void VUKTabView::enableTabWithIdentifier(const QVariant &identifier)
{
    m_state.enableTabWithIdentifier(identifier);
}

void VUKTabView::disableTabWithIdentifier(const QVariant &identifier)
{
    m_state.disableTabWithIdentifier(identifier);
}

void VUKTabView::setTitleForTabWithIdentifier(const QString &title, const QVariant &identifier)
{
    m_state.setTitleForTabWithIdentifier(title, identifier);
}

QString VUKTabView::tabTitleForIdentifier(const QVariant &identifier) const
{
    return m_state.tabTitleForIdentifier(identifier);
}

std::int64_t VUKTabView::tabItemIndexWithIdentifier(const QVariant &identifier) const
{
    return m_state.tabItemIndexWithIdentifier(identifier);
}

std::int64_t VUKTabView::segmentIndexWithIdentifier(const QVariant &identifier) const
{
    return m_state.segmentIndexWithIdentifier(identifier);
}

const VUKTabViewItem *VUKTabView::tabItemAtSegmentIndex(std::int64_t segment) const
{
    return m_state.tabItemAtSegmentIndex(segment);
}

QVariant VUKTabView::tabItemIdentifierWithSegmentIndex(std::int64_t segment) const
{
    return m_state.tabItemIdentifierWithSegmentIndex(segment);
}

QVariant VUKTabView::selectedItemIdentifier() const
{
    return m_state.selectedItemIdentifier();
}

VUKViewController *VUKTabView::selectedViewController() const
{
    return qobject_cast<VUKViewController *>(m_state.selectedViewController());
}

std::int64_t VUKTabView::tabCount() const
{
    return m_state.tabCount();
}

bool VUKTabView::selectSubviewAtSegmentIndex(std::int64_t segment)
{
    return m_state.selectSubviewAtSegmentIndex(segment);
}

void VUKTabView::selectTab(std::int64_t segment)
{
    // The result is not looked at: the tab view takes the focus even when the selection does not
    // change, and focusInEvent then marks the selector.
    m_state.selectSubviewAtSegmentIndex(segment);
    setFocus(Qt::MouseFocusReason);
}

void VUKTabView::setControlSize(std::uint64_t controlSize)
{
    m_state.setControlSize(controlSize);
}

void VUKTabView::setTabViewTitle(const QString &title)
{
    if (title.isEmpty())
        return;
    m_title = title;
    // The strip starts 16 pixels beyond the text's width, so a title 44 wide puts the tabs at 60.
    m_state.setTabsOffset(QFontMetricsF(titleFont()).horizontalAdvance(title) + 16);
    layoutStrip();
}

void VUKTabView::setTabViewSelectorOffset(double offset)
{
    // Once there is a title, its width decides the offset and a value given here is dropped.
    if (!m_title.isEmpty())
        return;
    m_state.setTabsOffset(offset);
    layoutStrip();
}

void VUKTabView::setScrollControllerHidden(bool hidden)
{
    m_scroller->setScrollControlHidden(hidden);
}

bool VUKTabView::isScrollControllerHidden() const
{
    return m_scroller->isScrollControlHidden();
}

void VUKTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool active = isActiveWindow();
    // In an inactive window the background and the lines are drawn with less colour; changeEvent
    // asks for the repaint when the activation changes.
    auto tone = [active](const QColor &color) {
        return active ? color : NSColor_VUKExtensions::extraDesaturatedColor(color);
    };
    const double stripHeight = m_state.tabsHeight();
    if (!m_title.isEmpty()) {
        const QFont font = titleFont();
        const QRectF frame
            = VUKTabViewGeometry::titleFrame(rect(), m_state.tabsOffset(), QFontMetricsF(font).height(), stripHeight);
        painter.setFont(font);
        // A white copy one pixel lower goes first and the black text over it, which gives the
        // title a light lower edge.
        painter.setPen(Qt::white);
        painter.drawText(frame.translated(0, 1), Qt::AlignCenter, m_title);
        painter.setPen(Qt::black);
        painter.drawText(frame, Qt::AlignCenter, m_title);
    }
    if (m_state.isDrawBackground())
        painter.fillRect(
            QRectF(0, stripHeight, width(), height() - stripHeight), tone(VUKTabViewGeometry::backgroundColor()));

    QList<double> widths;
    for (std::int64_t s = 0; s < m_state.tabCount(); ++s)
        widths.append(m_state.tabItemAtSegmentIndex(s)->width());
    const std::int64_t selected = m_state.selectedSegment();
    // The strip scrolls: its segments' x are seen through the scrolled container.
    const double stripX = m_selector->mapTo(this, QPoint(0, 0)).x();
    const double before = VUKTabViewGeometry::lineLengthBeforeSelectedTab(stripX, widths, selected);
    // With no selected segment, or one outside the list, the width is 0 instead of a read past the
    // end.
    const double selectedWidth = selected >= 0 && selected < widths.size() ? widths.at(selected) : 0;
    painter.setPen(QPen(tone(VUKTabViewGeometry::lineColor()), 1));
    painter.drawPath(VUKTabViewGeometry::contentOutline(
        rect(), stripHeight, before, selectedWidth, m_state.tabSlashWidth(), m_bordered));
}

void VUKTabView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutStrip();
    // value() gives a default item for an index out of range, where at() would not allow it. Just
    // the selected tab's view is resized; another one gets its frame in addViewOfItem() when its
    // turn comes.
    if (QWidget *view = viewOf(m_state.items().value(m_state.selectedTab())); view && view->parentWidget() == this)
        view->setGeometry(subviewFrame());
}

void VUKTabView::selectNeighbour(int direction, bool wraps)
{
    // A negative segment means there is no tab to go to, and the selection stays as it is.
    if (const std::int64_t segment = m_state.neighbourSegment(direction, wraps); segment >= 0)
        m_state.selectSubviewAtSegmentIndex(segment);
}

void VUKTabView::keyPressEvent(QKeyEvent *event)
{
    // Both arrow keys are used up here even at the ends of the strip, so they do not travel on to
    // the parent widget.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        selectNeighbour(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void VUKTabView::focusInEvent(QFocusEvent *event)
{
    // The keyboard focus belongs to the tab view, not to the strip, so the selector has to be told
    // when to show it.
    m_selector->setShowsFirstResponder(true);
    QWidget::focusInEvent(event);
}

void VUKTabView::focusOutEvent(QFocusEvent *event)
{
    m_selector->setShowsFirstResponder(false);
    QWidget::focusOutEvent(event);
}

void VUKTabView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}
