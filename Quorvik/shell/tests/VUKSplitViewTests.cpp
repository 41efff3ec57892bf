#include "VUKSplitView.h"
#include "VUKSplitViewAutosave.h"
#include "VUKUserDefaults.h"

#include <QApplication>
#include <QSplitter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window of minimum height 500 holding only the split view.
struct SplitWindow {
    SplitWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        split = new VUKSplitView(&window);
        split->addWidget(new QWidget);
        split->addWidget(new QWidget);
        layout->addWidget(split);
        window.setMinimumHeight(500);
        window.resize(400, 700);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    VUKSplitView *split = nullptr;
};

TEST(VUKSplitView, ADraggedDividerStopsAtTheLimitsOfItsWindow)
{
    SplitWindow w;
    ASSERT_EQ(w.window.height(), 700);
    const int total = w.split->sizes().at(0) + w.split->sizes().at(1);
    // 700 × 175 / 500 = 245 from either end.
    w.split->setSizes({10, total - 10});
    Q_EMIT w.split->splitterMoved(10, 1);
    EXPECT_EQ(w.split->sizes().at(0), 245);
    w.split->setSizes({total - 10, 10});
    Q_EMIT w.split->splitterMoved(total - 10, 1);
    EXPECT_EQ(w.split->sizes().at(1), 245);
    // The panes keep no minimum size: the window may still shrink.
    EXPECT_EQ(w.split->widget(0)->minimumHeight(), 0);
}

TEST(VUKSplitView, AResizedWindowMovesTheDividerWithinTheNewLimits)
{
    SplitWindow w;
    w.split->setSizes({500, 200});
    w.window.resize(400, 1000);
    QApplication::processEvents();
    ASSERT_EQ(w.window.height(), 1000);
    // 1000 × 175 / 500 = 350 from either end.
    EXPECT_GE(w.split->sizes().at(0), 350);
    EXPECT_GE(w.split->sizes().at(1), 350);
}

// The dividers come back where the user left them, in a new window (as
// after a restart); the first time the panes get the shares given.
TEST(VUKSplitViewAutosave, TheDividerComesBackWhereTheUserLeftIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    VUKUserDefaults defaults(folder.filePath(QStringLiteral("prefs.conf")));
    const QString key = QStringLiteral("TestSplitView");
    const auto made = [&](QWidget &window) {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *split = new QSplitter(Qt::Vertical, &window);
        split->addWidget(new QWidget);
        split->addWidget(new QWidget);
        layout->addWidget(split);
        auto *autosave = new VUKSplitViewAutosave(split, defaults, key, {3, 1});
        window.resize(400, 700);
        window.show();
        QApplication::processEvents();
        return std::pair(split, autosave);
    };
    QList<int> left;
    {
        QWidget window;
        const auto [split, autosave] = made(window);
        EXPECT_FALSE(autosave->restored());
        const QList<int> sizes = split->sizes();
        ASSERT_EQ(sizes.size(), 2);
        EXPECT_NEAR(double(sizes.at(0)) / (sizes.at(0) + sizes.at(1)), 0.75, 0.01) << "the shares given";
        // The user drags the divider up.
        split->setSizes({200, sizes.at(0) + sizes.at(1) - 200});
        Q_EMIT split->splitterMoved(200, 1);
        left = split->sizes();
    }
    QWidget window;
    const auto [split, autosave] = made(window);
    EXPECT_TRUE(autosave->restored());
    EXPECT_EQ(split->sizes(), left);
}

} // namespace
