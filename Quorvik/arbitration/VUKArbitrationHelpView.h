#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;
class VUKExternalURLOpener;
class VUKHtmlTextView;
class VUKWebView;

// The help text of an arbitration mode: the workspace's scriptless HTML view
// (only the text's own page loads in place; clicked links leave for the
// desktop's browser as http, https or mailto addresses), without a context
// menu, and the opening of a form type's example page.
class VUKArbitrationHelpView {
public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    // `makeWebView` none: VUKWebView::create(); `opener` (lent): where clicked links go.
    VUKArbitrationHelpView(const WebViewFactory &makeWebView, VUKExternalURLOpener &opener);
    ~VUKArbitrationHelpView();

    QWidget *widget() const;
    // Shows `html` unless it is already shown.
    void show(const QString &html);
    // The see-example and example buttons: opens `url` in the desktop's
    // browser; a beep when there is none or it cannot be opened.
    void openExample(const QUrl &url);

private:
    VUKExternalURLOpener &m_opener;
    std::unique_ptr<VUKHtmlTextView> m_view;
    QString m_html;
    bool m_shown = false;
};
