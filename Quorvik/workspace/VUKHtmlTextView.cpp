/*
 * Shows HTML by packing it into a data: address and loading that, while a navigation handler lets
 * only this address load in place and hands the rest to the link policy.
 */
#include "VUKHtmlTextView.h"

#include "VUKFConstants.h"
#include "VUKWebView.h"

#include <QString>

VUKHtmlTextView::VUKHtmlTextView(std::unique_ptr<VUKWebView> view, VUKExternalURLOpener &opener)
    : m_view(std::move(view)), m_opener(opener)
{
    m_view->setDefaultFont(kVUKDefaultWebViewFontFamily, int(kVUKDefaultWebViewFontSize));
    m_view->setJavaScriptEnabled(false);
    m_view->setNavigationHandler([this](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
        if (navigation == VUKWebLinkPolicy::Navigation::Other && !m_page.isEmpty() && url == m_page)
            return true;
        // No folder is allowed: only the desktop may get an address.
        return VUKWebView::followLinkPolicy(VUKWebLinkPolicy(), m_opener, url, navigation);
    });
}

VUKHtmlTextView::~VUKHtmlTextView() = default;

QWidget *VUKHtmlTextView::widget() const
{
    return m_view->widget();
}

QUrl VUKHtmlTextView::pageForHtml(const QString &html)
{
    // Base64 keeps characters such as # and % in the text from being read as parts of the address.
    return QUrl(QStringLiteral("data:text/html;charset=utf-8;base64,") + QString::fromLatin1(html.toUtf8().toBase64()));
}

void VUKHtmlTextView::showHtml(const QString &html)
{
    // Set before load(), because the navigation handler compares the requested address with
    // m_page.
    m_page = pageForHtml(html);
    m_view->load(m_page);
}
