#include "VUKAppTestDoubles.h"

#include "VUKArbitrateModeController.h"
#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationModes.h"
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKInputControls.h"
#include "VUKLine.h"
#include "VUKProgramWindow.h"
#include "VUKSetFormTypeModeController.h"
#include "VUKTable.h"
#include "VUKUserDefaults.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The online session as the modes see it: its project help page for a form
// type is "https://wiki.test/<form type>".
class WikiSession : public ScriptedOnlineSession {
public:
    WikiSession() : ScriptedOnlineSession(log) { }
    QString wikiURLForProjectName(const QString &, const QString &docName, const QString &) override
    {
        return QStringLiteral("https://wiki.test/") + docName;
    }
    QStringList log;
};

// The program's main window with preferences of its own, for an arbitration set.
struct ArbitrationWindow {
    // A set of two pages whose keyers both called them "Census"; keyer A
    // keyed "Smith, Ann, 4" on page 1, keyer B "Smyth, Ann, 4", both with
    // the same header. The arbitrator's file is new. The set is loaded as
    // the image-set mode loads one, then opened for arbitration.
    void openSet()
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

        VUKWindowControllerCore &core = window->core();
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

    VUKSetFormTypeModeController *formTypes()
    {
        auto *mode = dynamic_cast<VUKSetFormTypeMode *>(window->core().setFormTypeModeController());
        return mode ? mode->controller() : nullptr;
    }
    VUKArbitrateModeController *arbitrate()
    {
        auto *mode = dynamic_cast<VUKArbitrateMode *>(window->core().arbitrateModeController());
        return mode ? mode->controller() : nullptr;
    }

    QTemporaryDir folder;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("preferences.conf"))};
    WikiSession session;
    VUKArbitrationDesk desk;
    VUKProgramWindow window{session, defaults};
};

TEST(VUKArbitrationWindow, AnArbitrationSetGoesFromItsFormTypesThroughItsRecordsToSubmission)
{
    ArbitrationWindow f;
    ASSERT_NO_FATAL_FAILURE(f.openSet());
    VUKWindowController &window = *f.window;
    window.resize(1200, 800);
    window.show();

    // The form types: both pages taken from the keyers, who agree; the
    // example page comes from the online service.
    ASSERT_EQ(window.selectedTabIdentifier(), QStringLiteral("SetFormTypes"));
    VUKSetFormTypeModeController *formTypes = f.formTypes();
    ASSERT_TRUE(formTypes);
    ASSERT_EQ(formTypes->rows()->rowCount(), 2);
    for (int row : {0, 1}) {
        auto *choice = qobject_cast<QComboBox *>(formTypes->table()->indexWidget(
            formTypes->rows()->index(row, VUKSetFormTypeModeController::ArbitratorColumn)));
        ASSERT_TRUE(choice) << row;
        EXPECT_EQ(choice->currentText(), QStringLiteral("Census")) << row;
    }
    EXPECT_FALSE(formTypes->exampleButton()->isHidden());
    EXPECT_TRUE(window.isTabEnabled(QStringLiteral("Arbitrate")));

    // On to the records: the form types were saved on the way.
    formTypes->nextButton()->click();
    ASSERT_EQ(window.selectedTabIdentifier(), QStringLiteral("Arbitrate"));
    EXPECT_EQ(VUKDataManager(f.desk.arbitratorPath()).docTypeForDocIndex(2), VUKKeyerBatches::DocType);
    VUKArbitrateModeController *arbitrate = f.arbitrate();
    ASSERT_TRUE(arbitrate);
    EXPECT_EQ(arbitrate->tabs()->currentIndex(), VUKArbitrateModeModel::MatchRecords);
    EXPECT_EQ(arbitrate->caption()->text(), QStringLiteral("Census 1 of 2"));
    arbitrate->nextButton()->click();
    ASSERT_EQ(arbitrate->tabs()->currentIndex(), VUKArbitrateModeModel::ArbitrateRecords);

    // The decision: keyer A's surname. The record pair is then settled and
    // the next button leads to page 2 through the window.
    VUKArbitrateRecordsViewController *records = arbitrate->arbitrateRecords();
    ASSERT_EQ(records->model()->currentRecord(), 1);
    ASSERT_EQ(records->model()->selectedRow(), 0);
    const qint64 arbitratorLine = records->model()->record(1)->pair->arbiterLineID;
    records->acceptFieldA();
    EXPECT_EQ(records->model()->rows().at(0).arbitrator.value(), QStringLiteral("Smith"));
    arbitrate->nextButton()->click();
    EXPECT_EQ(window.core().batchInfo().currentDocIndex(), 2);
    EXPECT_EQ(arbitrate->caption()->text(), QStringLiteral("Census 2 of 2"));
    EXPECT_EQ(arbitrate->tabs()->currentIndex(), VUKArbitrateModeModel::MatchRecords);

    // Page 2 holds nothing to decide: its end asks to submit the set, which
    // returns to the image sets.
    arbitrate->nextButton()->click();
    arbitrate->nextButton()->click();
    QMessageBox *question = records->openQuestion();
    ASSERT_TRUE(question);
    question->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.selectedTabIdentifier(), QStringLiteral("ImageSet"));
    EXPECT_TRUE(window.core().batchInfo().isMarkedToSubmit());
    EXPECT_TRUE(window.core().batchInfo().isCompleteBatch());

    // What was decided is in the arbitrator's file.
    VUKDataManager saved(f.desk.arbitratorPath());
    EXPECT_TRUE(saved.isDocumentComplete(1));
    EXPECT_TRUE(saved.isDocumentComplete(2));
    const VUKTablePtr table = saved.tableForLineId(arbitratorLine);
    ASSERT_TRUE(table);
    EXPECT_EQ(saved.fieldValueWithFieldId(saved.fieldIdForLineId(arbitratorLine, table->tableId(), 0)),
        QStringLiteral("Smith"));
}

} // namespace
