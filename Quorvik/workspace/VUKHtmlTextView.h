#pragma once

#include <QUrl>

#include <memory>

class QString;
class QWidget;
class VUKExternalURLOpener;
class VUKWebView;

// HTML text from the project configuration (field help, form-type
// descriptions) shown in a web view: from memory, never from a file or the
// network, with page scripts off. Nothing navigates in place but the text's
// own page; a link the keyer clicks (or a new window it asks for) goes to
// the desktop's browser only for http, https and mailto addresses, anything
// else is refused with a beep.
class VUKHtmlTextView {
public:
    VUKHtmlTextView(std::unique_ptr<VUKWebView> view, VUKExternalURLOpener &opener);
    ~VUKHtmlTextView();

    VUKWebView &webView() const { return *m_view; }
    QWidget *widget() const;
    void showHtml(const QString &html);
    // The address the text is shown from.
    static QUrl pageForHtml(const QString &html);
    // The address of the text shown; empty before the first.
    QUrl page() const { return m_page; }

private:
    std::unique_ptr<VUKWebView> m_view;
    VUKExternalURLOpener &m_opener;
    QUrl m_page;
};
