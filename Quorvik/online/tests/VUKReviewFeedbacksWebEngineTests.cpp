#include "VUKReviewFeedbackTestStore.h"
#include "VUKReviewFeedbacksController.h"
#include "VUKReviewFeedbacksViewController.h"
#include "VUKWebView.h"

#include "fakes/VUKRecordingURLOpener.h"

#include <QFrame>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The popover grows to the page the real web view lays out: a page taller
// than the popover's first size but within the screen needs no scroller.
TEST(ReviewFeedbacksPopoverTest, GrowsToTheHeightOfThePage)
{
    FeedbackTestStore test;
    test.loadAndSync({makeFeedback(1, 2,
        "<!DOCTYPE html><html><body style=\"margin:0\"><div style=\"width:300px;height:600px\">Well keyed.</div>"
        "</body></html>")});
    QTemporaryDir pages;
    VUKReviewFeedbacksController controller(test.store(), test.service(), pages.filePath("pages"));
    VUKRecordingURLOpener opener;
    VUKReviewFeedbacksViewController pane(controller, opener);
    pane.resize(600, 300);
    pane.show();
    pane.table()->selectRow(0);
    pane.displayDetails();
    ASSERT_TRUE(pane.detailsPopover()->isVisible());
    QWidget *browser = pane.detailsBrowser()->widget();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->height() == 600; }, 20000))
        << browser->width() << "x" << browser->height();
    EXPECT_GE(browser->width(), 300);
}

} // namespace
