/*
 * Builds the grid that the tests drive. SetUp writes a small names dictionary into a temporary
 * folder and points the preferences and the validator at it, then makeGrid fills the model and
 * shows a new grid in a window of its own. makeGrid passes on what SetUp prepared, so it has to
 * run second. cellCenter and click turn a cell position into a point in the viewport and need the
 * grid that makeGrid leaves behind.
 */
#include "VUKGridTestFixture.h"

#include "VUKFConstants.h"

#include <QFile>
#include <QTest>
#include <QVBoxLayout>

void VUKGridFixture::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    defaults = std::make_unique<VUKUserDefaults>(folder.filePath(QStringLiteral("preferences.conf")));
    defaults->setObject(kVUKPreferencesIsAutoComplete, false);
    QFile dictionary(folder.filePath(QStringLiteral("names.dic")));
    ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
    dictionary.write("<Dictionary><w>John</w><w>Johnson</w><w>Joan</w><w>Mary</w><w>Smith</w></Dictionary>");
    dictionary.close();
    validator.setDictionaryPath(folder.path());
    validator.setUserDictionaryPath(folder.filePath(QStringLiteral("none")));
    validator.setRecentlyUsedCachePath(folder.filePath(QStringLiteral("vcmru.bin")));
    settings.dictionaries = {QStringLiteral("names")};
    settings.useQuickKeys = true;
    settings.showMore = true;
    settings.useMRU = true;
}

void VUKGridFixture::makeGrid(int rows, int columns)
{
    // A test may call makeGrid again, and the model outlives the window, so the earlier items and
    // headers go first.
    model.clear();
    model.setRowCount(rows);
    model.setColumnCount(columns);
    for (int column = 0; column < columns; ++column) {
        model.setHeaderData(column, Qt::Horizontal, QStringLiteral("C%1").arg(column));
        model.setHeaderData(
            column, Qt::Horizontal, QStringLiteral("column%1").arg(column), VUKTableView::ColumnIdentifierRole);
        for (int row = 0; row < rows; ++row)
            model.setItem(row, column, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
    }
    // Replacing the window deletes the earlier one with its child grid; pointers to that grid are
    // stale afterwards.
    window = std::make_unique<QWidget>();
    window->resize(700, 420);
    auto *layout = new QVBoxLayout(window.get());
    grid = new VUKGridView(window.get(), defaults.get());
    layout->addWidget(grid);
    grid->setModel(&model);
    cell = new VUKGridTextFieldCell(grid, defaults.get());
    cell->setSettings(settings);
    cell->setKeyingValidator(&validator);
    grid->setItemDelegate(cell);
    grid->setGridViewDelegate(&delegate);
    for (int column = 0; column < columns; ++column)
        grid->setColumnWidth(column, 90);
    window->show();
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

QPoint VUKGridFixture::cellCenter(std::uint64_t row, std::uint64_t column) const
{
    // The column is a position on screen, not a model column, so the pair goes through
    // modelIndexForCell.
    return grid->visualRect(grid->modelIndexForCell({row, column})).center();
}

void VUKGridFixture::click(std::uint64_t row, std::uint64_t column, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCenter(row, column));
}
