// The fitter on real windows: a message box as wide as its title needs and
// its explanation in a few lines, a dialog whose content arrives after it
// shows centred again at its full size, and a window that asks for maximize
// left a window of its own.
#include "VUKWindowFitter.h"
#include "VUKWindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The fitter acts as an application-wide event filter, so the tests never call it on a window:
// showing, resizing or moving one is enough. It is removed again so that windows of other tests
// are left alone.
class WindowFitterTest : public testing::Test {
protected:
    WindowFitterTest() { qApp->installEventFilter(&fitter); }
    ~WindowFitterTest() override { qApp->removeEventFilter(&fitter); }

    static QRect available() { return QApplication::primaryScreen()->availableGeometry(); }

    VUKWindowFitter fitter;
};

TEST_F(WindowFitterTest, AMessageBoxIsAsWideAsItsWholeTitleNeeds)
{
    const QString titles[] = {QStringLiteral("Quit Quorvik?"), QStringLiteral("Image sets downloaded"),
        QStringLiteral("The image set could not be opened")};
    for (const QString &title : titles) {
        QMessageBox box(QMessageBox::Information, title, QStringLiteral("Done."), QMessageBox::Ok);
        box.show();
        // The fitter reacts to events, so pending ones are handled before a size is read.
        QApplication::processEvents();
        // The title is measured in the bold form of the box's font; widthForTitle turns its
        // advance and line height into the least window width.
        QFont bold = box.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        EXPECT_GE(box.width(), VUKWindowPlacement::widthForTitle(metrics.horizontalAdvance(title), metrics.height()))
            << qPrintable(title);
        // Shown again under a longer title, it widens again.
        box.hide();
        const QString longer = title + QStringLiteral(" and more");
        box.setWindowTitle(longer);
        box.show();
        QApplication::processEvents();
        EXPECT_GE(box.width(), VUKWindowPlacement::widthForTitle(metrics.horizontalAdvance(longer), metrics.height()))
            << qPrintable(longer);
        EXPECT_TRUE(available().contains(box.geometry())) << qPrintable(title);
    }
}

TEST_F(WindowFitterTest, AShortQuestionsExplanationTakesAFewLinesNotAColumn)
{
    const std::pair<QString, QString> questions[] = {
        {QStringLiteral("Sign out?"),
            QStringLiteral("The open image set is saved and closed before you are signed out.")},
        {QStringLiteral("Quit Quorvik?"), QStringLiteral("The open image set is saved before Quorvik quits.")},
    };
    for (const auto &[question, explanation] : questions) {
        QMessageBox box(QMessageBox::Warning, question, question, QMessageBox::Ok | QMessageBox::Cancel);
        box.setInformativeText(explanation);
        box.show();
        QApplication::processEvents();
        // QMessageBox has no accessor for this label, so it is found by the object name Qt gives
        // it.
        const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(label, nullptr);
        // Integer division drops a partial line: a label 45 px high with a spacing of 16 counts as
        // 2.
        const int lines = label->height() / label->fontMetrics().lineSpacing();
        EXPECT_LE(lines, 2) << qPrintable(question) << ": the explanation takes " << lines << " lines in "
                            << label->width() << " px of " << box.width();
        EXPECT_TRUE(available().contains(box.geometry())) << qPrintable(question);
    }
}

// The page viewer asks for minimize and maximize: it stays a window of its
// own; any other window becomes a dialog of the main window.
TEST_F(WindowFitterTest, AWindowThatAsksForMaximizeKeepsItsButtons)
{
    QMainWindow owner;
    owner.setGeometry(available());
    owner.show();
    QApplication::processEvents();
    QWidget viewer;
    // CustomizeWindowHint switches off the default title bar hints, so the wanted buttons are
    // listed one by one.
    viewer.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    viewer.resize(400, 300);
    // It has neither flags nor a parent, so the transient parent expected below has to come from
    // the fitter.
    QWidget palette;
    palette.resize(300, 200);
    viewer.show();
    palette.show();
    QApplication::processEvents();
    ASSERT_NE(viewer.windowHandle(), nullptr);
    EXPECT_TRUE(viewer.windowHandle()->flags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(viewer.windowHandle()->flags().testFlag(Qt::WindowMinimizeButtonHint));
    // A window with a transient parent is kept above it, which is why the viewer must have none.
    EXPECT_EQ(viewer.windowHandle()->transientParent(), nullptr) << "the viewer is kept above the main window";
    EXPECT_TRUE(available().contains(viewer.geometry()));
    ASSERT_NE(palette.windowHandle(), nullptr);
    EXPECT_FALSE(palette.windowHandle()->flags().testAnyFlags(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(palette.windowHandle()->transientParent(), owner.windowHandle());
}

TEST_F(WindowFitterTest, ADialogGrownAfterItShowsIsCentredAgainUnlessMoved)
{
    QMainWindow owner;
    owner.setGeometry(available());
    owner.show();
    QApplication::processEvents();
    // The same growth is tried twice: once where the fitter placed the dialog, once after a move
    // that must be respected.
    for (const bool moved : {false, true}) {
        QDialog dialog(&owner);
        dialog.resize(400, 100);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.geometry().center(), owner.frameGeometry().center()) << "not centred when shown";
        const QPoint movedTo = available().topLeft() + QPoint(20, 40);
        if (moved)
            dialog.move(movedTo);
        QApplication::processEvents();
        // The position is read back after the move has been handled, so the later comparison uses
        // where the dialog really stands.
        const QPoint standing = dialog.geometry().topLeft();
        // Its content came: it grows to nearly the screen's height.
        dialog.resize(400, available().height() - 100);
        QApplication::processEvents();
        EXPECT_TRUE(available().contains(dialog.geometry())) << moved;
        // The moved dialog must match exactly. The centred one may be 2 px off, since the centre
        // of an integer rectangle is rounded.
        if (moved)
            EXPECT_EQ(dialog.geometry().topLeft(), standing) << "a moved dialog taken back to the centre";
        else
            EXPECT_LE((dialog.geometry().center() - owner.frameGeometry().center()).manhattanLength(), 2)
                << "a dialog grown where it was placed left off centre";
    }
}

} // namespace
