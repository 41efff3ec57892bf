#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QStackedLayout;
class VUKExternalURLOpener;
class VUKWebView;

// The "Newsfeed" pane: the programme's news page (from the web when online,
// the offline page otherwise). The page's own loads and redirects happen in
// place; a link the user clicks, or a window the page asks for, opens in the
// desktop's browser (http, https and mailto only), with a beep when it
// cannot. News that cannot be had (the service does not answer) are said so
// in a line in the page's place (VUKImageSetPanes::decideNewsView).
class VUKNewsViewController : public QWidget {
    Q_OBJECT

public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    // `opener` is lent and outlives the pane; no factory: the application's web view.
    explicit VUKNewsViewController(
        VUKExternalURLOpener &opener, WebViewFactory webViews = {}, QWidget *parent = nullptr);
    ~VUKNewsViewController() override;

    VUKWebView *news() const { return m_news.get(); }
    // The line shown in the page's place while the news cannot be had.
    QLabel *unavailableMessage() const { return m_unavailable; }
    // An address ("https://…") or the path of a local page.
    void loadNewsFromURLString(const QString &address);
    // The pane shows what it loaded: nothing to do when its tab is selected.
    void displayContent() { }

private:
    std::unique_ptr<VUKWebView> m_news;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_unavailable = nullptr;
    // A load of the news asked for is under way.
    bool m_asked = false;
};
