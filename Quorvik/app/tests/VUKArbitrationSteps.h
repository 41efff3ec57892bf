#pragma once

#include "VUKKeyboardWindow.h"
#include "VUKProgramMenus.h"

#include "VUKArbitrateModeController.h"
#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationModes.h"
#include "VUKBatchInfo.h"
#include "VUKGridView.h"
#include "VUKKeyerBatches.h"
#include "VUKSetFormTypeModeController.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// A set of two pages whose keyers both called them "Census"; keyer A keyed
// "Smith, Ann, 4" on page 1, keyer B "Smyth, Ann, 4", both with the same
// header. The arbitrator's file is new. The set is loaded as the image-set
// mode loads one, then opened for arbitration in the window of `core`; its
// pages are drawn in `folder`.
inline void VUKOpenArbitrationSet(VUKWindowControllerCore &core, VUKArbitrationDesk &desk, const QTemporaryDir &folder)
{
    ASSERT_TRUE(desk.ok());
    const QMap<QString, QString> header{{QStringLiteral("Document Day"), QStringLiteral("3")},
        {QStringLiteral("Document Month"), QStringLiteral("May")},
        {QStringLiteral("Document Year"), QStringLiteral("1850")},
        {QStringLiteral("Document Place"), QStringLiteral("Hull")}};
    desk.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smyth", "Ann", "4"}}, header, header);
    for (int which : {0, 1}) {
        desk.keyer(which).setDocType(VUKKeyerBatches::DocType, 2);
        ASSERT_TRUE(desk.keyer(which).saveBatch()) << which;
    }
    const QStringList images = {QStringLiteral("p1.png"), QStringLiteral("p2.png")};
    for (const QString &image : images) {
        QImage page(60, 40, QImage::Format_RGB32);
        page.fill(Qt::white);
        ASSERT_TRUE(page.save(folder.filePath(image)));
    }

    VUKBatchInfo &info = core.batchInfo();
    info.setFilePath(desk.folder());
    info.setStatsPath(desk.folder());
    info.setImagePath(folder.path());
    info.setBatchName(QStringLiteral("Parish 1850"));
    info.setDocCount(2);
    info.setImageNames({QStringLiteral("placeholder"), images.at(0), images.at(1)});
    info.setCurrentDocIndex(1);
    info.setIsBatchLoaded(true);
    core.batchData().setBatchFileName(desk.arbitratorPath());
    VUKKeyerBatches::describeFormType(core.configData());
    ASSERT_TRUE(core.openBatchForArbitration(desk.keyer(0).batchFileName(), desk.keyer(1).batchFileName()));
}

// The program's menus over an arbitration set, opened and shown step by step.
struct VUKArbitrationSteps : VUKProgramMenus {
    VUKArbitrationSteps()
    {
        // No notice when a decision moves on to another record.
        defaults.setObject(VUKArbitrateRecordsViewController::NoChangeRecShowKey, true);
    }
    ~VUKArbitrationSteps() { QApplication::clipboard()->clear(); }

    VUKArbitrateModeController *arbitrate() const
    {
        auto *mode = dynamic_cast<VUKArbitrateMode *>(window().core().arbitrateModeController());
        return mode ? mode->controller() : nullptr;
    }
    VUKSetFormTypeModeController *formTypes() const
    {
        auto *mode = dynamic_cast<VUKSetFormTypeMode *>(window().core().setFormTypeModeController());
        return mode ? mode->controller() : nullptr;
    }
    VUKArbitrateRecordsViewController *records() const
    {
        return arbitrate() ? arbitrate()->arbitrateRecords() : nullptr;
    }

    // The set opened at its form types.
    void openSet()
    {
        ASSERT_NO_FATAL_FAILURE(VUKOpenArbitrationSet(window().core(), desk, folder));
        ASSERT_EQ(window().selectedTabIdentifier(), QStringLiteral("SetFormTypes"));
    }
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(openSet());
    }
    // On from the form types to the matching, then to the records.
    void showMatching()
    {
        ASSERT_TRUE(formTypes());
        formTypes()->nextButton()->click();
        ASSERT_EQ(window().selectedTabIdentifier(), QStringLiteral("Arbitrate"));
        ASSERT_TRUE(arbitrate());
        ASSERT_EQ(arbitrate()->tabs()->currentIndex(), VUKArbitrateModeModel::MatchRecords);
    }
    void showRecords()
    {
        arbitrate()->nextButton()->click();
        ASSERT_EQ(arbitrate()->tabs()->currentIndex(), VUKArbitrateModeModel::ArbitrateRecords);
        ASSERT_EQ(records()->model()->currentRecord(), 1);
    }
    // Opens `menu` as its title in the menu bar would.
    static void open(QMenu *menu)
    {
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    }
    // Selects a cell of the record's grid as a click would, the grid focused
    // in the active window (the offscreen platform activates no window
    // after a sheet).
    void select(int row, int column)
    {
        records()->model()->selectCell(row, column);
        records()->showGrid();
        window().activateWindow();
        ASSERT_TRUE(waitForKeyboardWindow(&window()));
        records()->fieldsGrid()->setFocus();
    }
    void press(QKeyCombination keys) { QTest::keyClick(records()->fieldsGrid(), keys.key(), keys.keyboardModifiers()); }
    // The Edit menu of the menu bar.
    QMenu *editMenu() const
    {
        for (QAction *item : window().menuBar()->actions()) {
            if (item->menu() && item->menu()->actions().contains(controller->action(QStringLiteral("cut:"))))
                return item->menu();
        }
        return nullptr;
    }

    VUKArbitrationDesk desk;
};
