#include "VUKReviewFeedbackTestStore.h"
#include "VUKReviewFeedbacksController.h"
#include "VUKReviewFeedbacksViewController.h"
#include "VUKWebEngineView.h"
#include "VUKWebView.h"

#include "fakes/VUKRecordingURLOpener.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One feedback with `page` shown in the details window of a pane with the
// real web view.
class ShownDetails {
public:
    explicit ShownDetails(const char *page)
    {
        m_test.loadAndSync({makeFeedback(1, 2, page)});
        m_controller = std::make_unique<VUKReviewFeedbacksController>(
            m_test.store(), m_test.service(), m_pages.filePath("pages"));
        m_pane = std::make_unique<VUKReviewFeedbacksViewController>(*m_controller, m_opener);
        m_pane->resize(600, 300);
        m_pane->show();
        m_pane->table()->selectRow(0);
        m_pane->displayDetails();
    }

    VUKReviewFeedbacksViewController &pane() { return *m_pane; }

private:
    FeedbackTestStore m_test;
    QTemporaryDir m_pages;
    VUKRecordingURLOpener m_opener;
    std::unique_ptr<VUKReviewFeedbacksController> m_controller;
    std::unique_ptr<VUKReviewFeedbacksViewController> m_pane;
};

// The popover grows to the page the real web view lays out: a page taller
// than the popover's first size but within the screen needs no scroller.
TEST(ReviewFeedbacksPopoverTest, GrowsToTheHeightOfThePage)
{
    ShownDetails shown(
        "<!DOCTYPE html><html><body style=\"margin:0\"><div style=\"width:300px;height:600px\">Well keyed.</div>"
        "</body></html>");
    VUKReviewFeedbacksViewController &pane = shown.pane();
    ASSERT_TRUE(pane.detailsPopover()->isVisible());
    QWidget *browser = pane.detailsBrowser()->widget();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->height() == 600; }, 20000))
        << browser->width() << "x" << browser->height();
    EXPECT_GE(browser->width(), 300);
}

// A feedback of one line, as the service sends it (no document type
// declaration, whose page the engine stretches to the view), gets a window
// of its own size, not one line in the window's first size.
TEST(ReviewFeedbacksPopoverTest, ShrinksToAPageOfOneLine)
{
    ShownDetails shown("<p>Well keyed. Check the <b>surnames</b> on page 2.</p>");
    VUKReviewFeedbacksViewController &pane = shown.pane();
    ASSERT_TRUE(pane.detailsPopover()->isVisible());
    QWidget *browser = pane.detailsBrowser()->widget();
    const int initial = VUKReviewFeedbacksViewController::browserInitialBounds().height();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->height() < initial / 2; }, 20000))
        << "one line in a window of " << browser->width() << "x" << browser->height();
    EXPECT_GE(browser->height(), browser->fontMetrics().height() * 2);
}

// Records the address of every request a web view's profile makes (Qt asks
// the interceptor on the main thread).
class RequestRecorder : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override { requested.append(info.requestUrl()); }
    QList<QUrl> requested;
};

// A reviewer's page is the service's HTML: whatever local files it names
// (pictures, frames, style sheets) the popover never loads.
TEST(ReviewFeedbacksPopoverTest, ThePageReachesNoLocalFile)
{
    QTemporaryDir home;
    const QString secret = home.filePath("secret.html");
    const QString picture = home.filePath("picture.png");
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(picture));
    QFile secretFile(secret);
    ASSERT_TRUE(secretFile.open(QIODevice::WriteOnly));
    secretFile.write("<p>private</p>");
    secretFile.close();
    const QString body = QStringLiteral("<html><body><p>Well keyed.</p><img src=\"%1\"><iframe src=\"%2\"></iframe>"
                                        "<link rel=\"stylesheet\" href=\"%3\"></body></html>")
                             .arg(QUrl::fromLocalFile(picture).toString(), QUrl::fromLocalFile(secret).toString(),
                                 QUrl::fromLocalFile(home.filePath("style.css")).toString());
    FeedbackTestStore test;
    test.loadAndSync({makeFeedback(1, 2, body)});
    QTemporaryDir pages;
    VUKReviewFeedbacksController controller(test.store(), test.service(), pages.filePath("pages"));
    VUKRecordingURLOpener opener;
    VUKReviewFeedbacksViewController pane(controller, opener);
    auto *view = dynamic_cast<VUKWebEngineView *>(pane.detailsBrowser());
    ASSERT_NE(view, nullptr);
    RequestRecorder recorder;
    view->engineView()->page()->profile()->setUrlRequestInterceptor(&recorder);
    bool finished = false;
    QObject::connect(view->engineView()->page(), &QWebEnginePage::loadFinished, [&] { finished = true; });
    pane.resize(600, 300);
    pane.show();
    pane.table()->selectRow(0);
    pane.displayDetails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000));
    // Frames and pictures are asked for while the page lays out, before it has finished.
    QTest::qWait(200);
    const QList<QUrl> &requested = recorder.requested;
    ASSERT_FALSE(requested.isEmpty());
    EXPECT_TRUE(requested.first().toLocalFile().startsWith(pages.path())) << requested.first().toString().toStdString();
    for (const QUrl &url : requested)
        EXPECT_FALSE(url.toLocalFile().startsWith(home.path())) << url.toString().toStdString();
    view->engineView()->page()->profile()->setUrlRequestInterceptor(nullptr);
}

} // namespace
