/*
 * Stacks a web view and a line of text in one place and shows one of them when a load ends.
 * loadNewsFromURLString marks the load as asked for, and the load-finished handler uses up that
 * mark when it decides what to show. Links pass through a second handler, which either lets the
 * view go on or hands the address to the opener.
 */
#include "VUKNewsViewController.h"

#include "VUKBundle.h"
#include "VUKExternalURLOpener.h"
#include "VUKImageSetPanes.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QLabel>
#include <QStackedLayout>

#include <utility>

VUKNewsViewController::VUKNewsViewController(VUKExternalURLOpener &opener, WebViewFactory webViews, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewsView"));
    m_news = webViews ? webViews() : VUKWebView::create();
    m_unavailable = new QLabel(VUKBundle::text(QStringLiteral("NewsUnavailable")), this);
    m_unavailable->setObjectName(QStringLiteral("newsUnavailable"));
    m_unavailable->setWordWrap(true);
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setMargin(fontMetrics().height());
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_news->widget());
    m_stack->addWidget(m_unavailable);
    m_news->setLoadFinishedHandler([this](bool ok) {
        // The exchange clears the mark as it reads it: a second load ending without a new request
        // is passed as not asked for.
        switch (VUKImageSetPanes::decideNewsView(ok, std::exchange(m_asked, false))) {
        case VUKImageSetPanes::NewsView::Page: m_stack->setCurrentWidget(m_news->widget()); break;
        case VUKImageSetPanes::NewsView::Unavailable: m_stack->setCurrentWidget(m_unavailable); break;
        case VUKImageSetPanes::NewsView::Unchanged: break;
        }
    });
    m_news->setNavigationHandler([&opener](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
        if (navigation == VUKWebLinkPolicy::Navigation::Other)
            return true;
        if (!opener.openURL(url))
            QApplication::beep();
        return false;
    });
}

VUKNewsViewController::~VUKNewsViewController()
{
    // The stack made this pane the widget's parent, and a QWidget deletes its children. Without a
    // parent the widget is no longer the pane's to delete.
    if (m_news && m_news->widget())
        m_news->widget()->setParent(nullptr);
}

void VUKNewsViewController::loadNewsFromURLString(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        return;
    // Set only after the address proved valid, since an empty one starts no load and its mark
    // would pass to a later, unrelated load.
    m_asked = true;
    m_news->load(url);
}
