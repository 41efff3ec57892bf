/*
 * Keeps one HTML view for the help text and skips reloading text already on show; example pages go
 * through the same opener as the links clicked in that view.
 */
#include "VUKArbitrationHelpView.h"

#include "VUKExternalURLOpener.h"
#include "VUKHtmlTextView.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QWidget>

VUKArbitrationHelpView::VUKArbitrationHelpView(const WebViewFactory &makeWebView, VUKExternalURLOpener &opener)
    : m_opener(opener),
      m_view(std::make_unique<VUKHtmlTextView>(makeWebView ? makeWebView() : VUKWebView::create(), m_opener))
{
    m_view->widget()->setContextMenuPolicy(Qt::NoContextMenu);
}

VUKArbitrationHelpView::~VUKArbitrationHelpView() = default;

QWidget *VUKArbitrationHelpView::widget() const
{
    return m_view->widget();
}

void VUKArbitrationHelpView::show(const QString &html)
{
    // The flag lets a first call with empty text through, which would otherwise equal the initial
    // m_html and be skipped.
    if (m_shown && html == m_html)
        return;
    m_html = html;
    m_shown = true;
    m_view->showHtml(html);
}

void VUKArbitrationHelpView::openExample(const QUrl &url)
{
    if (url.isEmpty() || !m_opener.openURL(url))
        QApplication::beep();
}
