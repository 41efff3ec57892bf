// Each step of an arbitration set (its form types, the matching, the
// records) in the main window maximized on a laptop's screen (the test runs
// once per screen size, see CMakeLists.txt), at the default grid font and at
// "Extra Large": the window fits and cuts none of its texts, every button
// lies within it, the getting-started tips keep to a few lines, and the
// records' field grid shows its label, keyer A, keyer B and arbitrator
// columns whole without scrolling sideways. A picture of each step is kept
// under the build folder (window-fit/<screen>/<font>/).
#include "VUKArbitrationSteps.h"
#include "VUKWindowFit.h"

#include "VUKArbitrateModeModel.h"
#include "VUKArbitrateRecordsModel.h"
#include "VUKFConstants.h"
#include "VUKGettingStartedTooltip.h"
#include "VUKTestPaths.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class VUKArbitrationFit : public ::testing::TestWithParam<std::pair<int, const char *>> {
protected:
    // The main window fits and cuts nothing, and each of its shown buttons lies within it.
    void expectFits(const QString &name)
    {
        QWidget &main = steps.window();
        QApplication::processEvents();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QString folder = VUKTestPaths::build(QStringLiteral(VUK_TEST_BUILD_SUBDIR "/window-fit/%1x%2/%3"))
                                   .arg(screen.width())
                                   .arg(screen.height())
                                   .arg(QString::fromLatin1(GetParam().second));
        EXPECT_TRUE(VUKWindowFit::keepPicture(&main, folder, name)) << name.toStdString();
        const QStringList faults = VUKWindowFit::faults(&main);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
        for (const QAbstractButton *button : main.findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(&main) || button->window() != &main)
                continue;
            const QRect placed(button->mapTo(&main, QPoint()), button->size());
            EXPECT_TRUE(VUKWindowFit::fitsWithin(placed, main.rect()))
                << name.toStdString() << ": " << button->metaObject()->className() << " \""
                << button->text().toStdString() << "\" at " << placed.x() << "," << placed.y() << " " << placed.width()
                << "x" << placed.height();
        }
        // The shown tips keep to their few lines.
        for (const VUKGettingStartedTooltip *tip : main.findChildren<VUKGettingStartedTooltip *>()) {
            if (!tip->isVisibleTo(&main))
                continue;
            const int lines = tip->text()->height() / tip->text()->fontMetrics().lineSpacing();
            EXPECT_LE(lines, VUKArbitrateModeModel::MaxTipLines)
                << name.toStdString() << ": a tip takes " << tip->height() << " px";
        }
    }

    VUKArbitrationSteps steps;
};

TEST_P(VUKArbitrationFit, EveryStepFitsAndTheRecordsShowEveryColumn)
{
    steps.defaults.setObject(kVUKPreferencesFontSize, GetParam().first);
    ASSERT_NO_FATAL_FAILURE(steps.launch());
    QWidget &main = steps.window();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&main, available] { return main.frameGeometry() == available; }))
        << "the window takes " << main.width() << "x" << main.height() << " of " << available.width() << "x"
        << available.height() << "; at least " << main.minimumSizeHint().width() << "x"
        << main.minimumSizeHint().height();
    ASSERT_NO_FATAL_FAILURE(steps.openSet());
    ASSERT_NO_FATAL_FAILURE(expectFits(QStringLiteral("arbitration-form-types")));
    ASSERT_NO_FATAL_FAILURE(steps.showMatching());
    ASSERT_NO_FATAL_FAILURE(expectFits(QStringLiteral("arbitration-matching")));
    ASSERT_NO_FATAL_FAILURE(steps.showRecords());
    ASSERT_NO_FATAL_FAILURE(expectFits(QStringLiteral("arbitration-records")));

    VUKGridView *grid = steps.records()->fieldsGrid();
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible())
        << "the field grid scrolls sideways in " << grid->viewport()->width() << " px";
    using Column = VUKArbitrationGridRow::Column;
    for (int column : {Column::Label, Column::KeyerA, Column::KeyerB, Column::Arbitrator}) {
        const int left = grid->columnViewportPosition(column);
        EXPECT_GE(left, 0) << "column " << column;
        EXPECT_LE(left + grid->columnWidth(column), grid->viewport()->width()) << "column " << column;
        // Each column is at least as wide as its title.
        EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column)) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, VUKArbitrationFit,
    ::testing::Values(std::pair{13, "Default"}, std::pair{15, "ExtraLarge"}),
    [](const auto &info) { return std::string(info.param.second); });

} // namespace
