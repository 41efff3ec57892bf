#pragma once

#include <QUrl>

#include <functional>
#include <memory>

class QWidget;
class VUKExternalURLOpener;
class VUKWebView;

// The help text of an arbitration mode in a web view: no page scripts, the
// application's web font, no context menu. Only the page it was given loads
// in place; a link the user clicks opens in the desktop's browser when it is
// an http, https or mailto address, anything else is refused.
class VUKArbitrationHelpView {
public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    // `makeWebView` none: VUKWebView::create(); `opener` none: the desktop.
    explicit VUKArbitrationHelpView(const WebViewFactory &makeWebView = {}, VUKExternalURLOpener *opener = nullptr);
    ~VUKArbitrationHelpView();

    VUKWebView *webView() const { return m_view.get(); }
    QWidget *widget() const;
    // Loads `page` unless it is already shown.
    void show(const QUrl &page);
    // The see-example and example buttons: opens `url` in the desktop's
    // browser; a beep when there is none or it cannot be opened.
    void openExample(const QUrl &url);

private:
    std::unique_ptr<VUKWebView> m_view;
    VUKExternalURLOpener &m_opener;
    QUrl m_page;
};
