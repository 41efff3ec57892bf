/*
 * Checks the rotation dialog and the image options dialog on a page image of 400 by 600 pixels,
 * written to a temporary folder for each test. The rotation dialog loads the page into a preview
 * of its own, and its buttons, number field and preview have to agree on one angle. The options
 * dialog works directly on the view it is given: a slider changes the view at once, and the values
 * found on opening are what undo goes back to.
 */
#include "VUKImageOptionsDialog.h"
#include "VUKMediaImageView.h"
#include "VUKRotateImageDialog.h"

#include "VUKTestImages.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class VUKImageDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        page = QUrl::fromLocalFile(
            VUKTestImages::writeImage(folder.path(), QStringLiteral("page.png"), VUKTestImages::page(400, 600), "png"));
    }

    QTemporaryDir folder;
    QUrl page;
};

TEST_F(VUKImageDialogsTest, RotateDialogFoldsAndPreviews)
{
    VUKRotateImageDialog dialog(page, 350);
    EXPECT_EQ(dialog.imageView()->mediaFileURL(), page);
    EXPECT_EQ(dialog.imageView()->zoomMode(), 0);
    EXPECT_DOUBLE_EQ(dialog.rotationAngleField()->value(), 350);
    dialog.rotateCW();
    EXPECT_DOUBLE_EQ(dialog.angle(), 80); // 440 folded
    EXPECT_DOUBLE_EQ(dialog.imageView()->rotationAngle(), 80);
    EXPECT_DOUBLE_EQ(dialog.rotationAngleField()->value(), 80);
    dialog.rotateCCW();
    dialog.rotateCCW();
    // 80 - 90 - 90 = -100, which stays negative and is not turned into 260.
    EXPECT_DOUBLE_EQ(dialog.angle(), -100);
    dialog.reset();
    EXPECT_DOUBLE_EQ(dialog.angle(), 0);
    dialog.rotationAngleField()->setValue(12.5); // the field's arrows or typing
    EXPECT_DOUBLE_EQ(dialog.angle(), 12.5);
}

TEST_F(VUKImageDialogsTest, RotateDialogOkTakesTheTypedAngle)
{
    // The typed angle equals the present one, so no value changes, and OK still has to close the
    // dialog with result 1.
    VUKRotateImageDialog same(page, 30);
    QSignalSpy finished(&same, &QDialog::finished);
    same.rotationAngleField()->findChild<QLineEdit *>()->setText(QStringLiteral("30"));
    same.okButtonPressed();
    EXPECT_DOUBLE_EQ(same.angle(), 30);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), 1);

    VUKRotateImageDialog typed(page, 30);
    // The text goes straight into the spin box's line edit, and OK is called without leaving the
    // field first, so it has to pick up what was typed.
    typed.rotationAngleField()->findChild<QLineEdit *>()->setText(QStringLiteral("45"));
    typed.okButtonPressed();
    EXPECT_DOUBLE_EQ(typed.angle(), 45);

    VUKRotateImageDialog cancelled(page, 30);
    QSignalSpy cancelledFinished(&cancelled, &QDialog::finished);
    cancelled.cancelButtonPressed();
    EXPECT_EQ(cancelledFinished.first().first().toInt(), 0);
}

// Undo is enabled when a value differs from the one at opening, reset when one differs from 0.
// This first dialog opens at 0, so its two buttons switch together.
TEST_F(VUKImageDialogsTest, ImageOptionsButtonsFollowTheValues)
{
    VUKMediaImageView view;
    view.setMediaFileURL(page);
    VUKImageOptionsDialog dialog(&view);
    EXPECT_FALSE(dialog.undoButton()->isEnabled());
    EXPECT_FALSE(dialog.resetButton()->isEnabled());

    dialog.brightnessSlider()->setValue(30);
    EXPECT_EQ(view.brightness(), 30);
    EXPECT_TRUE(dialog.undoButton()->isEnabled());
    EXPECT_TRUE(dialog.resetButton()->isEnabled());
    // The buttons compare values and do not remember that something was changed, so going back to
    // 0 disables both.
    dialog.brightnessSlider()->setValue(0);
    EXPECT_FALSE(dialog.undoButton()->isEnabled());
    EXPECT_FALSE(dialog.resetButton()->isEnabled());

    // Opened with values: undo returns to them, reset to 0.
    view.setBrightness(10);
    view.setContrast(-40);
    VUKImageOptionsDialog second(&view);
    EXPECT_EQ(second.brightnessSlider()->value(), 10);
    EXPECT_EQ(second.contrastSlider()->value(), -40);
    // The two rules part here: 10 and -40 are not 0, but they are the values at opening.
    EXPECT_TRUE(second.resetButton()->isEnabled());
    EXPECT_FALSE(second.undoButton()->isEnabled());
    second.contrastSlider()->setValue(25);
    second.reset();
    EXPECT_EQ(view.brightness(), 0);
    EXPECT_EQ(view.contrast(), 0);
    EXPECT_EQ(second.contrastSlider()->value(), 0);
    EXPECT_FALSE(second.resetButton()->isEnabled());
    // One undo returns to the opening values, past both the reset and the contrast of 25 set
    // before it.
    second.undo();
    EXPECT_EQ(view.brightness(), 10);
    EXPECT_EQ(view.contrast(), -40);
    EXPECT_EQ(second.brightnessSlider()->value(), 10);
    EXPECT_FALSE(second.undoButton()->isEnabled());
}

} // namespace
