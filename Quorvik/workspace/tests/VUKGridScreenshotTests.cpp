// A picture of a grid with a selection, a row-header column and an open pick
// list, kept in the build folder for a person to look at.
#include "VUKAdvancedFieldEditor.h"
#include "VUKCustomListView.h"
#include "VUKGridTestFixture.h"
#include "VUKTestPaths.h"

#include <QDir>
#include <QImageReader>
#include <QSet>
#include <QTest>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class VUKGridScreenshot : public VUKGridFixture { };

TEST_F(VUKGridScreenshot, GridWithSelectionAndPickList)
{
    makeGrid(8, 5);
    grid->setHeaderColumnIdentifier(QStringLiteral("column0"));
    grid->setColumnSelectable(0, false);
    grid->selectCellIndexes(VUKGridIndexSet(QList<VUKGridCellIndex>({{1, 2}, {1, 3}, {2, 2}, {2, 3}})), false);
    // A letter begins an edit only when there is a current cell, so one is selected before J is
    // typed.
    grid->selectCell(4, 1, false);
    QTest::keyClick(grid, Qt::Key_J);
    VUKAdvancedFieldEditor *editor = grid->currentFieldEditor();
    // Stops the test here, because the editor is dereferenced below.
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_O);
    // The list may open only after events have run, so the wait keeps the event loop going for up
    // to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isListVisible(); }, 2000));
    grid->selectCell(2, 3, true);

    ASSERT_TRUE(editor->isListVisible()) << "selecting another cell leaves the edit and its list open";
    const QImage shot = window->grab().toImage();
    const QString path
        = QDir(VUKTestPaths::build(QStringLiteral(VUK_TEST_BUILD_SUBDIR))).filePath(QStringLiteral("keying-grid.png"));
    ASSERT_TRUE(shot.save(path));

    // Read back from disk, so the checks cover the file a person will open and not just the
    // picture in memory.
    const QImage saved = QImageReader(path).read();
    ASSERT_FALSE(saved.isNull());
    // A grabbed picture is measured in device pixels, the window in logical ones.
    EXPECT_EQ(saved.size(), window->size() * window->devicePixelRatio());
    QSet<QRgb> colours;
    int headerColumn = 0;
    const QRgb header = VUKGridView::headerColumnColor().rgb();
    // Every second pixel both ways is enough: a quarter of the picture is read.
    for (int y = 0; y < saved.height(); y += 2) {
        for (int x = 0; x < saved.width(); x += 2) {
            const QRgb pixel = saved.pixel(x, y);
            colours.insert(pixel);
            // Only an exact colour match counts, so blended edges of text add nothing.
            headerColumn += pixel == header;
        }
    }
    EXPECT_GT(colours.size(), 20) << "not blank";
    EXPECT_GT(headerColumn, 200) << "the row-header column's colour";
    // The list shows over the grid, its words painted.
    const QRect list = editor->list()->geometry();
    QSet<QRgb> listColours;
    for (int y = list.top(); y < list.bottom(); y += 2)
        for (int x = list.left(); x < list.right(); x += 2)
            listColours.insert(saved.pixel(x, y));
    // A list painted as one flat colour would give a single entry; smoothed text adds shades
    // between ink and background.
    EXPECT_GT(listColours.size(), 3);
}

} // namespace
