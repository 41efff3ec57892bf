/*
 * Drives a real controller and its view through their public calls, then reads the widgets and the
 * media view back to check that they agree. Each test begins with a 1000 by 1400 page in
 * enter-data mode, shown in a 900 by 600 pane, with its settings in a temporary folder. Notices
 * are looked up among the view's children and dialogs through the controller; the tests answer
 * them by clicking or by calling their button handlers. What one step leaves open or switched on
 * carries over to the next step of the same test, so the order of calls matters.
 */
#include "VUKImageFocusedViewController.h"
#include "VUKImageGeometry.h"
#include "VUKImageGuidesView.h"
#include "VUKImageOptionsDialog.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewController.h"
#include "VUKRotateImageDialog.h"

#include "VUKMenuContainedButton.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKTitledSegmentedControl.h"

#include "VUKTestImages.h"

#include "VUKBundle.h"
#include "VUKUserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared and destroyed in reverse: the folder exists
// before the settings file is placed in it, and the controller goes first, before the prompter,
// settings and focus controller it was given.
class VUKMediaImageViewControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With the key true, guides switch on without a notice. It is removed before and after
        // each test, so a test that wants guides at once sets it itself.
        defaults.removeObjectForKey(QStringLiteral("Rulers"));
        page = QUrl::fromLocalFile(VUKTestImages::writeImage(
            folder.path(), QStringLiteral("page.png"), VUKTestImages::page(1000, 1400), "png"));
        controller = std::make_unique<VUKMediaImageViewController>(prompter, defaults, page);
        controller->setImageFocusedViewController(&focus);
        controller->view()->resize(900, 600);
        controller->setModeType(VUKMediaImageViewController::EnterDataMode);
        // A child widget counts as visible only once its window is shown, so the visibility checks
        // need this.
        controller->view()->show();
    }

    void TearDown() override { defaults.removeObjectForKey(QStringLiteral("Rulers")); }

    // Finds a notice only while it exists as a child of the view; null means that none of that
    // name is there.
    QMessageBox *alert(const char *name) const
    {
        return controller->view()->findChild<QMessageBox *>(QString::fromLatin1(name));
    }

    void type(const QString &zoom)
    {
        // Changing the edit text does not commit it; the call that follows makes the controller
        // read it.
        controller->zoomComboBox()->setEditText(zoom);
        controller->zoomFactorChanged();
    }

    QTemporaryDir folder;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("preferences.conf"))};
    QUrl page;
    VUKImageFocusedViewController focus{defaults};
    VUKMessageBoxPrompter prompter;
    std::unique_ptr<VUKMediaImageViewController> controller;
};

TEST_F(VUKMediaImageViewControllerTest, OpensThePageAtHalfSize)
{
    VUKMediaImageView *media = controller->mediaView();
    EXPECT_EQ(media->mediaFileURL(), page);
    EXPECT_EQ(media->zoomMode(), VUKImageGeometry::Zoom50);
    EXPECT_DOUBLE_EQ(media->scaleFactor(), 0.5);
    // Among the items, 0 is fit image, 5 is 75 %, 6 is 100 % and 8 is 200 %, as the tests below
    // use them.
    EXPECT_EQ(controller->zoomComboBox()->count(), 11);
    EXPECT_EQ(controller->zoomComboBox()->currentText(), VUKBundle::text("ZoomMode50Percent"));
    // The media view reports its scale to the delegate, which is how the guides view learns of a
    // zoom.
    EXPECT_EQ(media->delegate(), controller->guidesView());
    EXPECT_EQ(focus.mediaImageView(), media);
}

TEST_F(VUKMediaImageViewControllerTest, TypedZoomOutsideTheRangeIsRefusedWithANotice)
{
    // Empty text, letters, a number below the range, one above it, and percent signs that leave no
    // digits once they are dropped.
    for (const char *typed : {"", "abc", "0", "1001", "%%"}) {
        SCOPED_TRACE(typed);
        type(QString::fromLatin1(typed));
        QMessageBox *notice = alert("ZoomPercentRangeAlert");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->windowTitle(), VUKBundle::text("Warning"));
        EXPECT_EQ(notice->text(), VUKBundle::text("ZoomPercentRangeAlert"));
        EXPECT_EQ(notice->windowModality(), Qt::WindowModal);
        // A refused entry must leave scale and mode alone, and the box must lose the bad text and
        // show the 50 % item again.
        EXPECT_DOUBLE_EQ(controller->mediaView()->scaleFactor(), 0.5);
        EXPECT_EQ(controller->mediaView()->zoomMode(), VUKImageGeometry::Zoom50);
        EXPECT_EQ(controller->zoomComboBox()->currentText(), VUKBundle::text("ZoomMode50Percent"));
        // Deleted before the next round, whose lookup could otherwise find this old notice instead
        // of its own.
        delete notice;
    }
    // In a fit mode the box shows the mode's item again.
    controller->zoomToFit();
    type(QStringLiteral("abc"));
    EXPECT_EQ(controller->zoomComboBox()->currentText(), VUKBundle::text("ZoomModeFitImage"));
    delete alert("ZoomPercentRangeAlert");
}

TEST_F(VUKMediaImageViewControllerTest, TypedZoomWithinTheRangeSetsTheScale)
{
    // Percent signs are dropped wherever they stand, so 2%5%0 reads as 250 and gives the scale 250
    // / 100 = 2.5.
    for (const char *typed : {"250", "250%", "2%5%0"}) {
        // Leaving the typed scale first makes each round prove that its own text was applied, not
        // the one before.
        controller->zoomToFit();
        type(QString::fromLatin1(typed));
        EXPECT_EQ(alert("ZoomPercentRangeAlert"), nullptr) << typed;
        EXPECT_DOUBLE_EQ(controller->mediaView()->scaleFactor(), 2.5) << typed;
        EXPECT_EQ(controller->mediaView()->zoomMode(), VUKImageGeometry::TypedZoom) << typed;
        EXPECT_EQ(controller->zoomComboBox()->currentText(), QStringLiteral("250%"));
    }
    // A typed value equal to an item chooses the item's mode.
    type(VUKBundle::text("ZoomMode75Percent"));
    EXPECT_EQ(controller->mediaView()->zoomMode(), VUKImageGeometry::Zoom75);
    EXPECT_DOUBLE_EQ(controller->mediaView()->scaleFactor(), 0.75);
}

TEST_F(VUKMediaImageViewControllerTest, ChoosingItemsAndSteppingTheZoom)
{
    QComboBox *box = controller->zoomComboBox();
    box->setCurrentIndex(5);
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the test emits it.
    Q_EMIT box->activated(5);
    EXPECT_EQ(controller->mediaView()->zoomMode(), VUKImageGeometry::Zoom75);
    EXPECT_DOUBLE_EQ(controller->mediaView()->scaleFactor(), 0.75);

    controller->zoomIn();
    EXPECT_EQ(controller->mediaView()->zoomMode(), VUKImageGeometry::ZoomIn);
    // A step in multiplies the scale by about 1.1: 0.75 becomes 0.825, which the box shows rounded
    // as 83 %.
    EXPECT_EQ(box->currentText(), QStringLiteral("83%"));
    controller->zoomFactorChangedByTag(6);
    EXPECT_EQ(box->currentText(), VUKBundle::text("ZoomMode100Percent"));
    controller->zoomFactorChangedByTag(42);
    // An unknown tag is ignored, so the scale stays at the 1.0 that tag 6 gave.
    EXPECT_DOUBLE_EQ(controller->mediaView()->scaleFactor(), 1.0);

    controller->zoomToFit();
    EXPECT_EQ(controller->mediaView()->zoomMode(), VUKImageGeometry::FitImage);
    EXPECT_EQ(box->currentIndex(), 0);
}

TEST_F(VUKMediaImageViewControllerTest, ModeButtonsFollowTheAnchor)
{
    const QRect rotateDialog = controller->rotateDialogButton()->geometry();
    // The gap of 4 is counted from x plus width, because QRect::right() is one pixel less than
    // that sum.
    EXPECT_EQ(controller->highContrastButton()->geometry().x(), rotateDialog.x() + rotateDialog.width() + 4);
    EXPECT_EQ(controller->highContrastButton()->height(), 26);
    const QRect contrast = controller->highContrastButton()->geometry();
    EXPECT_EQ(controller->imageOptionsButton()->x(), contrast.x() + contrast.width() + 4);
    EXPECT_TRUE(controller->guidesButton()->isVisible());
    // The content width is rounded up before the 16 pixels of padding are added, so a fraction of
    // a pixel is not cut off.
    EXPECT_EQ(
        controller->guidesButton()->width(), int(std::ceil(controller->guidesButton()->contentSize().width())) + 16);

    controller->setModeType(VUKMediaImageViewController::ImageViewerMode);
    const QRect box = controller->zoomComboBox()->geometry();
    // The rotate button is hidden in this mode, so the row starts from the zoom box instead, with
    // the same gap of 4.
    EXPECT_EQ(controller->highContrastButton()->x(), box.x() + box.width() + 4);
    EXPECT_FALSE(controller->rotateDialogButton()->isVisible());

    // The strip lies at the pane's right edge.
    const QRect strip = controller->toolsView()->geometry();
    EXPECT_EQ(strip.x() + strip.width(), controller->view()->width());

    controller->setModeType(VUKMediaImageViewController::NoMode);
    EXPECT_FALSE(controller->highContrastButton()->isVisible());
    EXPECT_TRUE(controller->rotateDialogButton()->isVisible());
    // The highlights button can be null, so code that reads it has to allow for modes without one.
    EXPECT_EQ(controller->highLightsButton(), nullptr);
}

TEST_F(VUKMediaImageViewControllerTest, ANewPageResetsItsFiltersAndRotation)
{
    VUKMediaImageView *media = controller->mediaView();
    media->setBrightness(40);
    media->setRotationAngle(90);
    controller->highContrastChanged();
    EXPECT_TRUE(controller->highContrastButton()->isSelected());
    // Switching high contrast on puts brightness and contrast back to 0, so this value is set
    // afterwards to give the new page something to clear.
    media->setContrast(10);
    const QUrl second = QUrl::fromLocalFile(
        VUKTestImages::writeImage(folder.path(), QStringLiteral("second.png"), VUKTestImages::page(300, 200), "png"));
    // The reset of the angle is the controller's work: a media view handed a new file directly
    // keeps its rotation. High contrast stays on across pages.
    controller->setMediaURL(second);
    EXPECT_EQ(media->mediaFileURL(), second);
    EXPECT_EQ(media->brightness(), 0);
    EXPECT_EQ(media->contrast(), 0);
    EXPECT_DOUBLE_EQ(media->rotationAngle(), 0);
    EXPECT_TRUE(media->isHighContrast());

    // A file that is not there leaves no page at all: the URL is emptied and the size is 0 by 0,
    // while the guides button stays in place.
    controller->setMediaURL(QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.png"))));
    EXPECT_TRUE(media->mediaFileURL().isEmpty());
    EXPECT_EQ(media->mediaImageSize(), QSizeF(0, 0));
    EXPECT_TRUE(controller->guidesButton()->isVisible());
}

// Clockwise adds and counterclockwise subtracts, 90 for a turn and 3 for a nudge: 90, 87, -3, -93,
// -90. The angle keeps its sign, so the end is -90 and not 270.
TEST_F(VUKMediaImageViewControllerTest, RotationSteps)
{
    VUKMediaImageView *media = controller->mediaView();
    controller->rotateCW();
    EXPECT_DOUBLE_EQ(media->rotationAngle(), 90);
    controller->nudgeCCW();
    EXPECT_DOUBLE_EQ(media->rotationAngle(), 87);
    controller->rotateCCW();
    controller->rotateCCW();
    controller->nudgeCW();
    EXPECT_DOUBLE_EQ(media->rotationAngle(), -90);
}

TEST_F(VUKMediaImageViewControllerTest, GuidesAndHighlightExcludeEachOther)
{
    // Without this, guidesChanged would raise the notice and wait for its answer instead of
    // switching the guides on.
    defaults.setObject(QStringLiteral("Rulers"), true);
    focus.setHighLightEnabled(true);
    controller->guidesChanged();
    EXPECT_TRUE(controller->guidesView()->isGuidesMode());
    EXPECT_FALSE(focus.isHighLightEnabled());
    EXPECT_TRUE(controller->guidesButton()->isSelected());

    controller->highlightsButton();
    controller->highlightsChanged();
    EXPECT_TRUE(focus.isHighLightEnabled());
    EXPECT_FALSE(controller->guidesView()->isGuidesMode());
    EXPECT_TRUE(controller->highLightsButton()->isSelected());
    EXPECT_FALSE(controller->guidesButton()->isSelected());

    // Turning the highlight off does not bring the guides back, so the two calls after it switch
    // them on and then off again.
    controller->highlightsChanged();
    EXPECT_FALSE(focus.isHighLightEnabled());
    controller->guidesChanged();
    controller->guidesChanged();
    EXPECT_FALSE(controller->guidesView()->isGuidesMode());
}

TEST_F(VUKMediaImageViewControllerTest, GuidesInformationIsShownUntilSuppressed)
{
    controller->guidesChanged();
    // The first call only asks; the guides come on when the notice is answered.
    EXPECT_FALSE(controller->guidesView()->isGuidesMode());
    QMessageBox *info = alert("GuidesInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->informativeText(), VUKBundle::text("GuidesInfo"));
    EXPECT_EQ(info->checkBox()->text(), VUKBundle::text("DoNotShowMessageAgain"));
    // Ticked before the click, because the click answers the notice and leads to the key being
    // stored as true.
    info->checkBox()->setChecked(true);
    info->defaultButton()->click();
    EXPECT_TRUE(controller->guidesView()->isGuidesMode());
    EXPECT_TRUE(controller->guidesButton()->isSelected());
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Rulers")));
    // A widget given to deleteLater goes only when its posted event is handled. Sending those
    // events now removes the answered notice, so that the lookup at the end can return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Off, then on again without the notice.
    controller->guidesChanged();
    controller->guidesChanged();
    EXPECT_TRUE(controller->guidesView()->isGuidesMode());
    EXPECT_EQ(alert("GuidesInfo"), nullptr);
}

TEST_F(VUKMediaImageViewControllerTest, GuideMenuItemsAreEnabledInGuidesMode)
{
    QAction *autoGuide = controller->autoGuideAction();
    QAction *clear = controller->clearAllGuidesAction();
    // The returned value is whether the item is enabled; outside guides mode both are off.
    EXPECT_FALSE(controller->validateMenuItem(autoGuide));
    EXPECT_FALSE(controller->validateMenuItem(clear));
    defaults.setObject(QStringLiteral("Rulers"), true);
    controller->guidesChanged();
    EXPECT_TRUE(controller->validateMenuItem(autoGuide));
    // Clearing needs guides mode and at least one guide, so it stays disabled until the guide
    // below is added and again after all are cleared.
    EXPECT_FALSE(controller->validateMenuItem(clear));
    controller->guidesView()->addGuideWithFrame(QRect(100, 0, 5, 500), true);
    EXPECT_TRUE(controller->validateMenuItem(clear));
    controller->autoGuide();
    EXPECT_TRUE(controller->guidesView()->isAutoGuideActive());
    // Validation also sets the item's check mark, so it has to run before isChecked is read.
    controller->validateMenuItem(autoGuide);
    EXPECT_TRUE(autoGuide->isChecked());
    controller->clearAllGuides();
    EXPECT_FALSE(controller->validateMenuItem(clear));
    QAction other;
    // An action that is not one of the controller's guide items is left enabled.
    EXPECT_TRUE(controller->validateMenuItem(&other));
}

// The record highlights follow the mode buttons in the arbitration modes
// only, keyer A's segment chosen at first; they choose a keyer only while
// the records are arbitrated.
TEST_F(VUKMediaImageViewControllerTest, RecordHighlightsOnlyInTheArbitrationModes)
{
    VUKTitledSegmentedControl *segments = controller->recordHighlightsButton();
    struct Case {
        // Names the broken rule and is printed when a check of this case fails.
        const char *fault;
        std::int32_t mode;
        bool shown;
        bool enabled;
        // 0 for no highlight, 1 for keyer A, 2 for keyer B.
        std::int32_t type;
    };
    // The matching case runs after one in which keyer A was highlighted, and must still give 0:
    // its segments are shown but disabled.
    const Case cases[] = {
        {"the enter-data strip shows the record highlights", VUKMediaImageViewController::EnterDataMode, false, true,
            0},
        {"the records step does not highlight keyer A's at first", VUKMediaImageViewController::ArbitrateRecordsMode,
            true, true, 1},
        {"the matching chooses a keyer", VUKMediaImageViewController::MatchRecordsMode, true, false, 0},
    };
    for (const Case &c : cases) {
        controller->setModeType(c.mode);
        EXPECT_EQ(segments->isVisible(), c.shown) << c.fault;
        EXPECT_EQ(segments->areSegmentsEnabled(), c.enabled) << c.fault;
        EXPECT_EQ(controller->recordHighlightsType(), c.type) << c.fault;
        if (c.shown) {
            // The segments start past the last pixel of the guides button and must end inside the
            // strip.
            EXPECT_GT(segments->x(), controller->guidesButton()->geometry().right()) << c.fault;
            EXPECT_LE(segments->geometry().right(), controller->toolsView()->width()) << c.fault;
        }
    }
    controller->setModeType(VUKMediaImageViewController::ArbitrateRecordsMode);
    // Segments count from 0 but types from 1, as 0 means no highlight; segment 1 therefore gives
    // type 2.
    segments->setSelected(1);
    EXPECT_EQ(controller->recordHighlightsType(), 2);
    EXPECT_EQ(segments->toolTipForSegment(1), VUKBundle::text("HighlightBToolTip"));
}

TEST_F(VUKMediaImageViewControllerTest, PanActionsScrollBySteps)
{
    controller->zoomFactorChangedByTag(8); // 200 %: steps of 3 (2.5 rounded)
    VUKMediaImageView *media = controller->mediaView();
    QScrollArea *area = media->enclosingScrollArea();
    // At 200 % the page is 2000 by 2800, so these starting values lie far enough from the ends
    // that the scroll bars clamp none of the moves below. One step up gives 997 and two down from
    // there 1003.
    area->verticalScrollBar()->setValue(1000);
    area->horizontalScrollBar()->setValue(100);
    controller->panUp();
    EXPECT_EQ(area->verticalScrollBar()->value(), 997);
    controller->panDown();
    controller->panDown();
    EXPECT_EQ(area->verticalScrollBar()->value(), 1003);
    controller->panLeft();
    EXPECT_EQ(area->horizontalScrollBar()->value(), 97);
    controller->panRight();
    controller->panPageRight();
    // Left and right cancelled out, so the page step starts from 100. It is 0.875 of the viewport,
    // rounded: a viewport 800 wide moves by 700, which keeps an eighth of the old view in sight.
    EXPECT_EQ(area->horizontalScrollBar()->value(), 100 + int(std::lround(0.875 * area->viewport()->width())));
    controller->panPageUp();
    EXPECT_EQ(area->verticalScrollBar()->value(), 1003 - int(std::lround(0.875 * area->viewport()->height())));
}

TEST_F(VUKMediaImageViewControllerTest, CancellingImageOptionsRestoresTheValuesOfTheOpening)
{
    VUKMediaImageView *media = controller->mediaView();
    media->setBrightness(10);
    media->setContrast(-20);
    controller->imageOptionsDialog();
    VUKImageOptionsDialog *dialog = controller->imageOptionsDialogWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    dialog->brightnessSlider()->setValue(60);
    dialog->contrastSlider()->setValue(45);
    // The sliders act on the page at once, before any button is pressed, so cancelling has
    // something to undo.
    EXPECT_EQ(media->brightness(), 60);
    EXPECT_EQ(media->contrast(), 45);
    dialog->cancelButtonPressed();
    // Cancel brings back the values found at the opening, 10 and -20, rather than 0.
    EXPECT_EQ(media->brightness(), 10);
    EXPECT_EQ(media->contrast(), -20);
    // The dialog is deleted through a posted event; once that is handled the accessor returns
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller->imageOptionsDialogWindow(), nullptr);

    controller->imageOptionsDialog();
    controller->imageOptionsDialogWindow()->brightnessSlider()->setValue(-5);
    controller->imageOptionsDialogWindow()->okButtonPressed();
    EXPECT_EQ(media->brightness(), -5);
    // Only brightness was moved, so OK must leave the contrast of the page as it was.
    EXPECT_EQ(media->contrast(), -20);
}

TEST_F(VUKMediaImageViewControllerTest, TheRotateDialogTurnsThePageOnOk)
{
    controller->rotateDialog();
    VUKRotateImageDialog *dialog = controller->rotateImageDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->rotateCW();
    dialog->cancelButtonPressed();
    EXPECT_DOUBLE_EQ(controller->mediaView()->rotationAngle(), 0);
    // Disposes of the cancelled dialog, so that the accessor below gives the newly opened one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    controller->rotateDialog();
    controller->rotateImageDialog()->rotateCW();
    controller->rotateImageDialog()->okButtonPressed();
    // One turn gives 90; a turn left over from the cancelled dialog would make it 180.
    EXPECT_DOUBLE_EQ(controller->mediaView()->rotationAngle(), 90);
}

} // namespace
