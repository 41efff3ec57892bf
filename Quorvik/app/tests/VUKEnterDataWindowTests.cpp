// The program's enter-data mode in the main window, offscreen: a three-page
// set opened as the image-set mode opens one, keyed forwards and backwards
// through the mode's own buttons, and finished.
#include "VUKAnsweringPrompts.h"
#include "VUKAppTestDoubles.h"
#include "VUKProgramMenus.h"

#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKEnterDataMode.h"
#include "VUKEnterDataModeController.h"
#include "VUKError.h"
#include "VUKFieldEntry.h"
#include "VUKProgramWindow.h"
#include "VUKUserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// "Census": a header Year and records with a Surname.
const char kConfiguration[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <Batch defaultDocumentType="Census"/>
  <DocumentType documentTypeId="1" name="Census" isSimpleForm="false">
    <ConfigTable configTableId="10" type="single" name="Header">
      <ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="1" configRowId="101" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="5" configRowId="105" order="0" type="line" headerText="Year" dataPropertyName="Year"/>
    </ConfigTable>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="10" configRowId="110" order="0" type="column" headerText="Surname" dataPropertyName="Surname"/>
    </ConfigTable>
  </DocumentType>
</ProjectConfiguration>
)";

// Three "Census" pages, nothing keyed, in `folder`, opened for keying in the
// window of `core`; `batch` is the set's file.
void openKeyingSet(VUKWindowControllerCore &core, const QTemporaryDir &folder, QString &batch)
{
    // ASSERT_* only returns from the function it stands in and needs that function to return void.
    // So the path of the set's file goes out through `batch`, and callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath(QStringLiteral("P1_config.xml"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kConfiguration);
    file.close();
    const QStringList pages{QStringLiteral("p1.png"), QStringLiteral("p2.png"), QStringLiteral("p3.png")};
    for (const QString &name : pages) {
        QImage page(120, 160, QImage::Format_Grayscale8);
        page.fill(220);
        ASSERT_TRUE(page.save(folder.filePath(name)));
    }
    VUKError error;
    batch = folder.filePath(QStringLiteral("Batch.xml"));
    // The set's file gets bare page names; their folder is given separately by setImagePath below.
    ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(batch, 7, QStringLiteral("Set"), pages, &error));

    core.configData().setConfigFileName(config);
    VUKBatchInfo &info = core.batchInfo();
    info.setKeyType(VUKBatchInfo::KeyTypeKeying);
    info.setFilePath(batch);
    info.setConfigFileName(config);
    info.setImagePath(folder.path());
    info.setDocCount(3);
    // The empty name takes index 0, so that the pages count from 1 as everywhere else here: index
    // 1 is p1.png and index 3 is p3.png. The list holds four names while the document count stays
    // 3.
    info.setImageNames(QStringList{QString()} + pages);
    info.setCurrentDocIndex(1);
    info.setIsBatchLoaded(true);
    core.batchData().setBatchFileName(batch);
    // The type must be spelled as the DocumentType name in the configuration, which is where the
    // Surname column comes from.
    for (qint64 page = 1; page <= 3; ++page)
        core.batchData().setDocType(QStringLiteral("Census"), page);
    info.setCurrentDocType(QStringLiteral("Census"));
    // The mode is chosen before the set is opened, and the info and data are filled in before
    // both. The tests then expect the "EnterData" tab to be selected.
    core.setNextMode(VUKWindowControllerCore::EnterDataMode);
    core.openBatchForKeyingWithRole(1);
}

// Holds a whole main window with its preferences and session. Members are built in the order they
// are declared: the folder comes before the preferences file placed in it, and the log before the
// session that takes it. `prompts` is not owned and must outlive the window.
struct EnterDataWindow {
    explicit EnterDataWindow(VUKPrompts *prompts = nullptr) : window{session, defaults, prompts} { }

    void openSet() { openKeyingSet(window->core(), folder, batch); }

    // Null if the window's controller is of another type. The helpers below use the result
    // unchecked, so a test asserts it once after openSet().
    VUKEnterDataModeController *mode()
    {
        return dynamic_cast<VUKEnterDataModeController *>(window->core().enterDataModeController());
    }

    // Goes the way a keyer does: select the cell, begin editing, then set the value. The section
    // is asked for at each call, because the current page may have changed since the last one. The
    // value goes into whichever page is current.
    void keySurname(const QString &surname)
    {
        VUKDataSection &section = *mode()->mode()->currentSection();
        const VUKDataSection::Cell cell{VUKDataSection::DetailsGrid, 0, 1};
        section.setSelection(cell);
        section.beginEditing(cell);
        ASSERT_TRUE(section.setValue(cell, surname));
    }

    // Reads the cell that keySurname() writes. An absent entry and a blank one both give an empty
    // string, so an empty result only says that no surname is there.
    QString surname()
    {
        const VUKFieldEntry *entry = mode()->mode()->currentSection()->entry(VUKDataSection::DetailsGrid, 0, 1);
        return entry ? entry->value() : QString();
    }

    QTemporaryDir folder;
    QString batch;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("preferences.conf"))};
    QStringList sessionLog;
    ScriptedOnlineSession session{sessionLog};
    // Declared last, so that it is destroyed first, while the session and preferences it was given
    // still exist.
    VUKProgramWindow window;
};

TEST(VUKEnterDataWindow, ASetIsKeyedForwardsAndBackInTheWindowAndFinished)
{
    EnterDataWindow f;
    ASSERT_NO_FATAL_FAILURE(f.openSet());
    VUKWindowController &window = *f.window;
    window.resize(1200, 800);
    window.show();
    ASSERT_EQ(window.selectedTabIdentifier(), QStringLiteral("EnterData"));
    VUKEnterDataModeController *mode = f.mode();
    ASSERT_TRUE(mode);
    VUKBatchInfo &info = window.core().batchInfo();
    EXPECT_EQ(mode->pageLabel()->text(), QStringLiteral("Image 1 of 3"));
    EXPECT_FALSE(mode->previousPageButton()->isEnabled());

    f.keySurname(QStringLiteral("Smith"));
    mode->navigateNextButton()->click();
    ASSERT_EQ(info.currentDocIndex(), 2);
    EXPECT_EQ(mode->pageLabel()->text(), QStringLiteral("Image 2 of 3"));
    // Page 2 starts blank: Smith belongs to page 1 and is not carried over.
    EXPECT_EQ(f.surname(), QString());
    f.keySurname(QStringLiteral("Jones"));

    // Jones has been keyed but not yet left by a next button. Going back must keep it just as
    // going forward kept Smith, and returning to page 2 shows that it did.
    mode->previousPageButton()->click();
    ASSERT_EQ(info.currentDocIndex(), 1);
    EXPECT_EQ(f.surname(), QStringLiteral("Smith"));
    mode->nextPageButton()->click();
    ASSERT_EQ(info.currentDocIndex(), 2);
    EXPECT_EQ(f.surname(), QStringLiteral("Jones"));
    mode->navigateNextButton()->click();
    ASSERT_EQ(info.currentDocIndex(), 3);
    f.keySurname(QStringLiteral("Brown"));

    // The last page's next button asks to finish the set.
    mode->navigateNextButton()->click();
    // The click returns while the question is still open, so the box has to be looked up among the
    // window's children. Hidden boxes are passed over; with several visible, the last one found
    // would be taken.
    QMessageBox *question = nullptr;
    for (QMessageBox *box : window.findChildren<QMessageBox *>())
        question = box->isVisible() ? box : question;
    ASSERT_TRUE(question);
    // The button is picked by its role, so the test does not depend on the wording of its title.
    for (QAbstractButton *button : question->buttons()) {
        if (question->buttonRole(button) == QMessageBox::AcceptRole)
            button->click();
    }
    // No event loop runs between the click and the checks, so objects handed to deleteLater are
    // deleted here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.selectedTabIdentifier(), QStringLiteral("ImageSet"));
    EXPECT_TRUE(info.isCompleteBatch());
    EXPECT_TRUE(info.isMarkedToSubmit());

    // A second data manager opened on the same file shows what was saved, apart from what the
    // window holds in memory. Page 3 is the one left by finishing the set instead of moving to
    // another page. The total is three pages times two, one header and one record each, which
    // makes 6.
    VUKDataManager saved(f.batch);
    EXPECT_TRUE(saved.isDocumentComplete(3));
    // One record and one header per page: pages visited twice keep theirs once.
    EXPECT_EQ(saved.totalRecordsCount(), 6);
}

// The program hands its prompts to the modes: the question at the end of the
// set reaches them, not a message box of the mode's own.
TEST(VUKEnterDataWindow, TheQuestionAtTheEndOfASetGoesThroughTheProgramsPrompts)
{
    // Declared before the window that is given its address, so that it is destroyed after it.
    VUKAnsweringPrompts prompts;
    EnterDataWindow f(&prompts);
    ASSERT_NO_FATAL_FAILURE(f.openSet());
    VUKWindowController &window = *f.window;
    window.resize(1200, 800);
    window.show();
    VUKEnterDataModeController *mode = f.mode();
    ASSERT_TRUE(mode);
    // Each round first checks that nothing has been asked yet. The clicks on pages 1 and 2 must
    // therefore stay silent, and the one question counted below can only come from the click on
    // page 3.
    for (const char *surname : {"Smith", "Jones", "Brown"}) {
        ASSERT_TRUE(prompts.asked.isEmpty()) << surname;
        f.keySurname(QString::fromLatin1(surname));
        mode->navigateNextButton()->click();
    }
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_FALSE(prompts.asked.first().text.isEmpty());
    // A box shown in addition to the prompt would also be wrong, so every message box under the
    // window has to be hidden.
    for (QMessageBox *box : window.findChildren<QMessageBox *>())
        EXPECT_FALSE(box->isVisible()) << box->text().toStdString();
    // The answer (the default button) finished the set.
    EXPECT_EQ(window.selectedTabIdentifier(), QStringLiteral("ImageSet"));
    EXPECT_TRUE(window.core().batchInfo().isMarkedToSubmit());
}

// While a set is keyed, each key of the window has one holder: the menus'
// items, the section's grids and the page's tools share none.
TEST(VUKEnterDataWindow, EveryKeyHasOneHolderWhileKeying)
{
    // This test uses the program with its menus instead of EnterDataWindow, since the menu items'
    // keys are part of the comparison. openKeyingSet() works on it too, as it needs only a core
    // and a folder.
    VUKProgramMenus program;
    ASSERT_NO_FATAL_FAILURE(program.launch());
    // The keys are compared once before a set is open and again while keying, so a clash reported
    // only by the second check came with the enter-data mode. An empty list means that no key is
    // shared.
    EXPECT_EQ(VUKSharedKeys(program.window()), QStringList()) << "the image sets";
    QString batch;
    ASSERT_NO_FATAL_FAILURE(openKeyingSet(program.window().core(), program.folder, batch));
    ASSERT_EQ(program.window().selectedTabIdentifier(), QStringLiteral("EnterData"));
    EXPECT_EQ(VUKSharedKeys(program.window()), QStringList()) << "keying";
}

} // namespace
