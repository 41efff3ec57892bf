#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class VUKExternalURLOpener;
class VUKWebView;

// The "Newsfeed" pane: the programme's news page (from the web when online,
// the offline page otherwise). The page's own loads and redirects happen in
// place; a link the user clicks, or a window the page asks for, opens in the
// desktop's browser (http, https and mailto only), with a beep when it
// cannot.
class VUKNewsViewController : public QWidget {
    Q_OBJECT

public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    // `opener` is lent and outlives the pane; no factory: the application's web view.
    explicit VUKNewsViewController(
        VUKExternalURLOpener &opener, WebViewFactory webViews = {}, QWidget *parent = nullptr);
    ~VUKNewsViewController() override;

    VUKWebView *news() const { return m_news.get(); }
    // An address ("https://…") or the path of a local page.
    void loadNewsFromURLString(const QString &address);
    // The pane shows what it loaded: nothing to do when its tab is selected.
    void displayContent() { }

private:
    std::unique_ptr<VUKWebView> m_news;
};
