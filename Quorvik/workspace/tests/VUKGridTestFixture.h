#pragma once

#include "VUKGridTextFieldCell.h"
#include "VUKGridView.h"
#include "VUKGridViewDelegate.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"

#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Records what a grid hands its delegate.
class VUKRecordingGridDelegate : public VUKGridViewDelegate {
public:
    QStringList calls;
    bool handlesReturn = true;

    bool navigateToNextFieldWithEvent(VUKGridView *, QKeyEvent *) override { return record("next"), handlesReturn; }
    bool navigateToPrevFieldWithEvent(VUKGridView *, QKeyEvent *) override { return record("previous"), true; }
    bool clearFieldWithEvent(VUKGridView *, QKeyEvent *) override { return record("clear"), true; }
    void selectionDidChange(VUKGridView *) override { record("selection"); }

private:
    void record(const char *call) { calls.append(QString::fromLatin1(call)); }
};

// A shown grid of `rows` x `columns` cells named "r<row>c<column>", each
// column edited by a VUKGridTextFieldCell, over a temporary dictionary
// "names" and recent-words file, with preferences of its own.
class VUKGridFixture : public testing::Test {
protected:
    void SetUp() override;
    void makeGrid(int rows, int columns);
    QPoint cellCenter(std::uint64_t row, std::uint64_t column) const;
    void click(std::uint64_t row, std::uint64_t column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QString cellText(int row, int column) const { return model.index(row, column).data().toString(); }
    QList<VUKGridCellIndex> selected() const { return grid->selectedCellIndexes().indexesValues(); }

    QTemporaryDir folder;
    std::unique_ptr<VUKUserDefaults> defaults;
    VUKValidator validator;
    VUKEntryControlSettings settings;
    QStandardItemModel model;
    VUKRecordingGridDelegate delegate;
    std::unique_ptr<QWidget> window;
    VUKGridView *grid = nullptr;
    VUKGridTextFieldCell *cell = nullptr;
};
