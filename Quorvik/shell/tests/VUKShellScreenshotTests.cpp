/*
 * Draws three widgets of the shell, saves their pictures in the build folder and checks the
 * pictures roughly. Each test builds its widget in a telling state, shows it, and hands it to
 * saveShot(), which answers the picture as read back from the file. A colour count then tells a
 * painted widget from a blank one, and two of the tests also compare one pixel with an expected
 * background. The exact look is left to a person who opens the files.
 */
#include "VUKGettingStartedTooltip.h"
#include "VUKKeyboardWindow.h"
#include "VUKTabView.h"
#include "VUKTooltipBalloon.h"
#include "VUKViewController.h"
#include "VUKWaitSheetDialog.h"

#include "VUKTestPaths.h"
#include "VUKUserDefaults.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <semaphore>

namespace {

// Saves `widget`'s picture in the build folder for a person to look at and
// answers the picture read back.
QImage saveShot(QWidget *widget, const char *name)
{
    const QString path
        = QDir(VUKTestPaths::build(QStringLiteral(VUK_TEST_BUILD_SUBDIR))).filePath(QString::fromLatin1(name));
    // EXPECT and not ASSERT, because gtest's fatal assertions can be used only in functions that
    // return void.
    EXPECT_TRUE(widget->grab().save(path));
    return QImageReader(path).read();
}

// Samples every second pixel in both directions, a quarter of the picture, which is enough to tell
// a drawing from a flat area: a blank picture gives 1, a null one 0.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

TEST(VUKShellScreenshot, TabView)
{
    // Parent of the controllers. Declared before the tab view, it is destroyed after it, so the
    // controllers outlive the view that shows their content.
    QObject owner;
    VUKTabView tabView;
    tabView.resize(520, 220);
    for (const char *name : {"Image Sets", "Enter Data", "Arbitrate"}) {
        auto *controller = new VUKViewController(&owner);
        auto *label = new QLabel(QStringLiteral("Content of %1").arg(QString::fromLatin1(name)));
        label->setAlignment(Qt::AlignCenter);
        controller->setView(label);
        tabView.addTabWithName(QString::fromLatin1(name), QString::fromLatin1(name), controller);
    }
    // Selecting the second tab and disabling the third puts a plain, a selected and a disabled
    // segment into one picture.
    tabView.selectTabWithIdentifier(QStringLiteral("Enter Data"));
    tabView.disableTabWithIdentifier(QStringLiteral("Arbitrate"));
    tabView.show();
    tabView.activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&tabView));
    const QImage shot = saveShot(&tabView, "shell-tab-view.png");
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(colourCount(shot), 20);
    // The content background below the strip is the light grey.
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() - 10)).name(), QStringLiteral("#ededed"));
}

TEST(VUKShellScreenshot, GettingStartedTip)
{
    QTemporaryDir folder;
    // The preferences live in a temporary folder, so the run neither reads nor changes those of
    // the user.
    VUKUserDefaults defaults(folder.filePath(QStringLiteral("prefs.conf")));
    QWidget window;
    window.resize(360, 220);
    QPalette white = window.palette();
    // On white, a balloon that was not drawn cannot pass for the light yellow checked at the end.
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    auto *tip = new VUKGettingStartedTooltip(VUKGettingStartedTips(defaults), &window);
    tip->setTooltipId(QStringLiteral("keyingShortcuts"));
    tip->setBorderArrowType(VUKTooltipBalloon::LeftMiddle);
    tip->setGeometry(20, 20, 300, 160);
    tip->setAttributedString(QStringLiteral("Press <b>Tab</b> to move to the next field."));
    window.show();
    const QImage shot = saveShot(&window, "shell-tip.png");
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(colourCount(shot), 10);
    // Inside the balloon: the tips' light yellow.
    const QColor inside(shot.pixel(150 * shot.width() / 360, 150 * shot.height() / 220));
    // The sampled point (150, 150) lies in the tip, which covers 20 to 320 across and 20 to 180
    // down. It is scaled by the picture's size because a grab on a display with pixel ratio 2 is
    // 720 by 440, where the point becomes (300, 300).
    EXPECT_EQ(inside.name(), VUKGettingStartedTooltip::defaultFillColor().name());
}

TEST(VUKShellScreenshot, WaitDialog)
{
    QWidget window;
    window.resize(480, 300);
    window.show();
    // Starts at 0, so the work blocks until the picture is taken and the dialog cannot finish
    // before it. This relies on the work running outside this thread, which goes on to release it.
    std::binary_semaphore release{0};
    QPointer<VUKWaitSheetDialog> dialog = VUKWaitSheetDialog::showWaitDialogForWindow(
        &window,
        [&] {
            release.acquire();
            return true;
        },
        nullptr, QStringLiteral("Submitting image set 1750-Baptisms-004"));
    // Runs the event loop for a moment so that the dialog can be laid out and painted.
    QTest::qWait(20);
    const QImage shot = saveShot(dialog, "shell-wait-dialog.png");
    // Released before the assertion: a failing ASSERT leaves the test at once, and the work would
    // be left waiting on a semaphore that is gone.
    release.release();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(colourCount(shot), 10);
    // The QPointer turns null when the dialog is deleted. The macro keeps the event loop running
    // while it waits for that.
    QTRY_VERIFY(dialog.isNull());
}

} // namespace
