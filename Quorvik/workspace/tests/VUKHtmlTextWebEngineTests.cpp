// Configuration HTML (field help) in the real web view: its scripts do not
// run, its refreshes go nowhere, a file: link is refused and a web link goes
// to the browser while the text stays.
#include "VUKHtmlTextView.h"
#include "VUKRecordingURLOpener.h"
#include "VUKWebEngineClicks.h"
#include "VUKWebEngineView.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

TEST(HtmlTextWebEngineTest, ScriptsRefreshesAndFileLinksGoNowhere)
{
    QWidget window;
    window.resize(600, 500);
    VUKRecordingURLOpener opener;
    VUKHtmlTextView help(VUKWebView::create(), opener);
    help.widget()->setParent(&window);
    help.widget()->setGeometry(0, 0, 600, 500);
    window.show();
    // The cast is unchecked: it holds only as long as VUKWebView::create() makes a
    // VUKWebEngineView.
    QWebEngineView *engine = static_cast<VUKWebEngineView &>(help.webView()).engineView();

    // Set up before the page is shown, so that the end of loading cannot be missed.
    QSignalSpy loaded(engine->page(), &QWebEnginePage::loadFinished);
    // Both links are blocks 150 pixels high with no margin above them: the local one covers y 0 to
    // 149, the web one 150 to 299. The clicks at y 60 and 210 rely on this.
    help.showHtml(QStringLiteral(
        "<html><head><title>Year</title>"
        "<meta http-equiv=\"refresh\" content=\"0; url=file:///etc/hostname\">"
        "<script>document.title = 'script ran'; location.href = 'http://127.0.0.1:9/script';</script>"
        "</head><body style=\"margin:0\">"
        "<a href=\"file:///etc/hostname\" style=\"display:block;height:150px;background:#fcc\">local</a>"
        "<a href=\"https://example.org/help\" style=\"display:block;height:150px;background:#ccf\">web</a>"
        "</body></html>"));
    ASSERT_TRUE(loaded.wait(15000));
    ASSERT_TRUE(loaded.first().first().toBool());
    const QUrl page = help.page();
    // That nothing happens cannot be waited for, so the refresh and the script get half a second
    // to act before the address is compared.
    QTest::qWait(500);
    EXPECT_EQ(engine->page()->title(), QStringLiteral("Year")) << "the page's script ran";
    EXPECT_EQ(engine->page()->url(), page) << "the refresh or the script navigated";

    clickWebEngineView(engine, QPoint(40, 60));
    QTest::qWait(300);
    EXPECT_EQ(engine->page()->url(), page) << "a file: link opened in place";
    EXPECT_TRUE(opener.opened.isEmpty()) << "a file: link went to the desktop";

    clickWebEngineView(engine, QPoint(40, 210));
    // The click is handled in the web engine's own time, so the result is polled for up to five
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(opener.opened.size(), 1, 5000);
    EXPECT_EQ(opener.opened.first(), QUrl(QStringLiteral("https://example.org/help")));
    QTest::qWait(200);
    EXPECT_EQ(engine->page()->url(), page);
}
