/*
 * Passes vertical scroll bar changes of the followed view on to the helper's own view;
 * setSynchronizedScrollView opens the one connection and stopSynchronizing closes it.
 */
#include "VUKSynchronizedScrollView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

VUKSynchronizedScrollView::VUKSynchronizedScrollView(QAbstractScrollArea *view) : QObject(view), m_view(view)
{
}

VUKSynchronizedScrollView::~VUKSynchronizedScrollView()
{
    stopSynchronizing();
}

void VUKSynchronizedScrollView::setSynchronizedScrollView(QAbstractScrollArea *other)
{
    // The old connection goes first, so a call with null or with the helper's own view leaves it
    // following nothing.
    stopSynchronizing();
    if (!other || other == m_view)
        return;
    m_other = other;
    m_connection = connect(other->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &VUKSynchronizedScrollView::synchronizedViewContentBoundsDidChange);
}

void VUKSynchronizedScrollView::stopSynchronizing()
{
    if (m_connection)
        disconnect(m_connection);
    m_connection = {};
    m_other = nullptr;
}

void VUKSynchronizedScrollView::synchronize(QAbstractScrollArea *a, QAbstractScrollArea *b)
{
    (new VUKSynchronizedScrollView(a))->setSynchronizedScrollView(b);
    (new VUKSynchronizedScrollView(b))->setSynchronizedScrollView(a);
}

void VUKSynchronizedScrollView::synchronizedViewContentBoundsDidChange(int y)
{
    // The QPointer reads null once the view is destroyed, so a late signal ends here.
    if (!m_view)
        return;
    QScrollBar *bar = m_view->verticalScrollBar();
    if (bar->value() != y)
        bar->setValue(y);
}
