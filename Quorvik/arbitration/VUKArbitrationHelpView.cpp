#include "VUKArbitrationHelpView.h"

#include "VUKExternalURLOpener.h"
#include "VUKFConstants.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QWidget>

VUKArbitrationHelpView::VUKArbitrationHelpView(const WebViewFactory &makeWebView, VUKExternalURLOpener *opener)
    : m_view(makeWebView ? makeWebView() : VUKWebView::create()),
      m_opener(opener ? *opener : VUKExternalURLOpener::desktopOpener())
{
    m_view->setDefaultFont(kVUKDefaultWebViewFontFamily, int(kVUKDefaultWebViewFontSize));
    m_view->setJavaScriptEnabled(false);
    m_view->widget()->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setNavigationHandler([this](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
        if (navigation == VUKWebLinkPolicy::Navigation::Other && url == m_page)
            return true;
        return VUKWebView::followLinkPolicy(VUKWebLinkPolicy(), m_opener, url, navigation);
    });
}

VUKArbitrationHelpView::~VUKArbitrationHelpView() = default;

QWidget *VUKArbitrationHelpView::widget() const
{
    return m_view->widget();
}

void VUKArbitrationHelpView::show(const QUrl &page)
{
    if (page == m_page && m_view->url() == page)
        return;
    m_page = page;
    m_view->load(page);
}

void VUKArbitrationHelpView::openExample(const QUrl &url)
{
    if (url.isEmpty() || !m_opener.openURL(url))
        QApplication::beep();
}
