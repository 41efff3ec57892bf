#pragma once

#include <QSize>
#include <QSizeF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QTableView;
class VUKExternalURLOpener;
class VUKReviewFeedbacksController;
class VUKWebView;

// The review feedback pane: a table of the user's feedbacks and a popover
// (a titled window of its own) showing one feedback's page. Double-click,
// Return or "Show Details" opens the popover, centred on the pane's window;
// Delete or "Dismiss" accepts the feedback. The keyboard arriving in the
// table by a key selects its first row when none is. The decisions are
// VUKReviewFeedbacksController's; this widget forwards the user's actions,
// shows the pages it is given and fits the popover to the page's own size
// once it is laid out.
class VUKReviewFeedbacksViewController : public QWidget {
    Q_OBJECT

public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    // The popover's size before a page has been laid out.
    static QSize browserInitialBounds() { return QSize(480, 360); }

    // `controller` and `opener` are lent and outlive the pane; no factory:
    // the application's web view.
    VUKReviewFeedbacksViewController(VUKReviewFeedbacksController &controller, VUKExternalURLOpener &opener,
        WebViewFactory webViews = {}, QWidget *parent = nullptr);
    ~VUKReviewFeedbacksViewController() override;

    QTableView *table() const { return m_table; }
    QFrame *detailsPopover() const { return m_popover; }
    VUKWebView *detailsBrowser() const { return m_browser.get(); }
    QAction *displayDetailsAction() const { return m_displayDetails; }
    QAction *deleteFeedbackAction() const { return m_deleteFeedback; }

    // The row the table's pointer was last pressed on (-1 for none), as the
    // actions take it.
    int clickedRow() const { return m_clickedRow; }
    int selectedRow() const;
    // Enables both actions when there is a row to act on.
    void validateUserInterfaceItems();

    void displayDetails();
    void deleteFeedback();

private:
    void showPopover(int row);
    void showPage(const QUrl &page);
    // Measures the page shown, when it is the one asked for, and fits the popover to it.
    void measurePage();
    void fitPopover(const QSizeF &documentSize);
    // Gives the popover `size`, centred on the pane's window, within the screen.
    void placePopover(const QSize &size);
    // The most of the screen the popover may take.
    QSize availableForPopover() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VUKReviewFeedbacksController &m_controller;
    VUKExternalURLOpener &m_opener;
    QTableView *m_table = nullptr;
    QFrame *m_popover = nullptr;
    bool m_popoverHadKeyboard = false; // closing with the keyboard: the list's window takes it back
    // The page asked for (none while the popover is blank) and the size of it
    // the popover was last fitted to; they outlive the browser, whose
    // handlers read them.
    QUrl m_page;
    std::optional<QSizeF> m_fittedTo;
    std::unique_ptr<VUKWebView> m_browser;
    QAction *m_displayDetails;
    QAction *m_deleteFeedback;
    int m_clickedRow = -1;
};
