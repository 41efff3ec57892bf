/*
 * Checks that project instructions shown in the real web view stay harmless pages: scripts do not
 * run, refreshes lead nowhere, and clicked links are sorted by their target. The fixture writes
 * the page and its neighbours to a temporary folder, opens it through the dialog and waits for the
 * load before a test clicks in it. Web links go to a recording opener, so no browser starts and
 * the tests can count what would have been opened. A last test compares the view's fonts with the
 * program's.
 */
#include "VUKProjectInstructionsDialog.h"
#include "VUKWebEngineView.h"

#include "fakes/VUKAnsweringPrompts.h"
#include "fakes/VUKRecordingURLOpener.h"
#include "fakes/VUKWebEngineClicks.h"

#include "VUKTestFiles.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// An instructions page with a script, a refresh to the web and links, in a
// project folder; shown by the real web view.
class InstructionsPageTest : public testing::Test {
protected:
    InstructionsPageTest()
    {
        write(QStringLiteral("en_7_config.xml"), "<config/>");
        write(QStringLiteral("other.html"), "<html><head><title>Other</title></head><body>other</body></html>");
        window.resize(900, 700);
        window.show();
    }
    void write(const QString &name, const QByteArray &bytes) { VUKTestFiles::writeFile(folder.filePath(name), bytes); }
    QWebEngineView *engine() const
    {
        // The cast is unchecked and relies on the dialog having built its instructions view as a
        // web engine view.
        return static_cast<VUKWebEngineView *>(dialog.projectInstructionsView())->engineView();
    }
    // Shows the page and waits until it has loaded.
    void showPage(const QByteArray &html)
    {
        write(QStringLiteral("en_7_instructions.html"), html);
        // Set up before the page is shown, so that the end of the load is not missed.
        QSignalSpy loaded(engine()->page(), &QWebEnginePage::loadFinished);
        ASSERT_TRUE(dialog.showProjectInstructionsWithUserName(QStringLiteral("jane"), QStringLiteral("7"),
            QStringLiteral("Parish"), folder.filePath(QStringLiteral("en_7_config.xml")), QStringLiteral("en"), true,
            false, false, &window));
        ASSERT_TRUE(loaded.wait(15000));
        ASSERT_TRUE(loaded.first().first().toBool());
        // Set only after a successful load; the tests compare against it to see whether the view
        // has moved on.
        page = QUrl::fromLocalFile(folder.filePath(QStringLiteral("en_7_instructions.html")));
    }
    void clickAt(const QPoint &point) { clickWebEngineView(engine(), point); }

    QTemporaryDir folder;
    QWidget window;
    VUKRecordingURLOpener opener;
    VUKAnsweringPrompts prompts;
    // Declared after the prompts and the opener it is given, so it is destroyed before them.
    VUKProjectInstructionsDialog dialog{prompts, opener};
    QUrl page;
};

TEST_F(InstructionsPageTest, ScriptsDoNotRunAndRefreshesGoNowhere)
{
    // The page tries to leave in two ways, by a refresh after 0 seconds and by a script that sets
    // the location. The same script changes the title, so an unchanged title shows that it did not
    // run.
    showPage("<html><head><title>Instructions</title>"
             "<meta http-equiv=\"refresh\" content=\"0; url=http://127.0.0.1:9/away\">"
             "<script>document.title = 'script ran'; location.href = 'http://127.0.0.1:9/script';</script>"
             "</head><body><p>Key every name.</p></body></html>");
    // Nothing signals that a navigation did not happen, so the test allows some time for one
    // before it looks.
    QTest::qWait(500);
    EXPECT_EQ(engine()->page()->title(), QStringLiteral("Instructions"));
    EXPECT_EQ(engine()->page()->url(), page);
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(InstructionsPageTest, AClickedWebLinkOpensInTheBrowserAndThePageStays)
{
    // Without a margin and at 150 high each, the links cover y 0 to 150, 150 to 300 and 300 to
    // 450. The clicks at 60, 210 and 360 each hit one of them.
    showPage("<html><head><title>Instructions</title></head><body style=\"margin:0\">"
             "<a href=\"https://example.org/guide\" style=\"display:block;height:150px;background:#ccf\">guide</a>"
             "<a href=\"file:///etc/hostname\" style=\"display:block;height:150px;background:#fcc\">local</a>"
             "<a href=\"other.html\" style=\"display:block;height:150px;background:#cfc\">other</a>"
             "</body></html>");
    clickAt(QPoint(40, 60));
    // The click travels through the web engine and arrives later, so the count is polled for up to
    // 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(opener.opened.size(), 1, 5000);
    EXPECT_EQ(opener.opened.first(), QUrl(QStringLiteral("https://example.org/guide")));
    QTest::qWait(200);
    EXPECT_EQ(engine()->page()->url(), page);

    // A file outside the project folder: refused, nothing opened.
    clickAt(QPoint(40, 210));
    QTest::qWait(300);
    EXPECT_EQ(engine()->page()->url(), page);
    EXPECT_EQ(opener.opened.size(), 1);

    // A page beside it loads in place.
    QSignalSpy loaded(engine()->page(), &QWebEnginePage::loadFinished);
    clickAt(QPoint(40, 360));
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(engine()->page()->url(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("other.html"))));
    // The neighbouring page was loaded by the view itself and was not also handed to the opener.
    EXPECT_EQ(opener.opened.size(), 1);
}

// A page that asks for a generic family (the service's texts ask for a
// serif) reads in the windows' font, like every other text of the program.
TEST(WebEngineViewFonts, GenericFamiliesAreTheWindowsFont)
{
    VUKWebEngineView view;
    const QWebEngineSettings *settings = view.engineView()->page()->settings();
    for (auto generic :
        {QWebEngineSettings::StandardFont, QWebEngineSettings::SansSerifFont, QWebEngineSettings::SerifFont})
        EXPECT_EQ(settings->fontFamily(generic), QApplication::font().family()) << int(generic);
}

} // namespace
