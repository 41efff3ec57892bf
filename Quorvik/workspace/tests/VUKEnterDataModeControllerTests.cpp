// The enter-data mode on screen, offscreen: a three-page set (configuration,
// batch file and three generated page images) opened through the mode's
// session, keyed forwards and backwards with the next button and a main
// window that moves as the application's does, the form-type picker forced
// for an "undefined" page, the questions answered in their message boxes,
// and the field help, whose links never navigate in place.
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKCDataContext.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKDataSectionController.h"
#include "VUKEnterDataMode.h"
#include "VUKEnterDataModeController.h"
#include "VUKEnterDataTestWindow.h"
#include "VUKError.h"
#include "VUKFConstants.h"
#include "VUKFakeOnlineServiceLinks.h"
#include "VUKFakeWebView.h"
#include "VUKFieldAjuster.h"
#include "VUKFocusRound.h"
#include "VUKFormTypesView.h"
#include "VUKGettingStartedTips.h"
#include "VUKGridView.h"
#include "VUKImageFocusedView.h"
#include "VUKImageFocusedViewController.h"
#include "VUKImageGeometry.h"
#include "VUKImageViewer.h"
#include "VUKKeyboardWindow.h"
#include "VUKKeyingSplit.h"
#include "VUKListFormFieldsController.h"
#include "VUKManualDelay.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewController.h"
#include "VUKMenuContainedButton.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKProjectInstructionsDialog.h"
#include "VUKRecordingURLOpener.h"
#include "VUKSplitView.h"
#include "VUKTabView.h"
#include "VUKTestEvents.h"
#include "VUKTooltip.h"
#include "VUKTooltipBalloon.h"
#include "VUKUserDefaults.h"
#include "VUKValidationInfoController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Cells are written as grid, row and column. In the header, column 0 holds the field's name and
// column 1 the value to key, so {H, 0, 1} is the value of Year; {D, 0, 1} is the Surname of the
// first record.
constexpr auto H = VUKDataSection::HeaderGrid;
constexpr auto D = VUKDataSection::DetailsGrid;

// "Census": header Year (whole number) with field help; records Surname.
const char kModeConfiguration[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <Batch defaultDocumentType="undefined"/>
  <DocumentType documentTypeId="1" name="Census" isSimpleForm="false">
    <Description>&lt;p&gt;A census page &amp;amp; its family&lt;/p&gt;</Description>
    <ConfigTable configTableId="10" type="single" name="Header">
      <ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="1" configRowId="101" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="5" configRowId="105" order="0" type="line" headerText="Year" dataPropertyName="Year"
        ContextHelp="&lt;p&gt;The year&lt;/p&gt;&lt;script&gt;document.title='ran'&lt;/script&gt;&lt;meta http-equiv='refresh' content='0;url=file:///etc/passwd'&gt;&lt;a href='file:///etc/passwd'&gt;f&lt;/a&gt;">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
    </ConfigTable>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="10" configRowId="110" order="0" type="column" headerText="Surname" dataPropertyName="Surname"/>
    </ConfigTable>
  </DocumentType>
  <DocumentType documentTypeId="3" name="None"/>
</ProjectConfiguration>
)";

using Window = VUKEnterDataTestWindow<VUKEnterDataModeController>;

// The HTML a view was last given (from its data: address).
QString shownHtml(VUKWebView *view)
{
    const QString url = view ? view->url().toString() : QString();
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    // The first comma of a data address ends its header, and what follows is read as Base64, which
    // contains no comma itself. Without a view or a comma the result is a null string.
    return comma < 0 ? QString() : QString::fromUtf8(QByteArray::fromBase64(url.mid(comma + 1).toLatin1()));
}

class VUKEnterDataModeControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile file(m_folder.filePath(QStringLiteral("P1_config.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kModeConfiguration);
        file.close();
        m_config = std::make_unique<VUKCConfigManager>(file.fileName());
        ASSERT_FALSE(m_config->lastLoadFailed());
        const QStringList pages{QStringLiteral("p1.png"), QStringLiteral("p2.png"), QStringLiteral("p3.png")};
        for (int n = 0; n < pages.size(); ++n) {
            // Every page has a width and a grey of its own: 120, 121 and 122 pixels wide, filled
            // with 200, 201 and 202.
            QImage page(120 + n, 160, QImage::Format_Grayscale8);
            page.fill(200 + n);
            ASSERT_TRUE(page.save(m_folder.filePath(pages.at(n))));
        }
        VUKError error;
        const QString batch = m_folder.filePath(QStringLiteral("Batch.xml"));
        ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(batch, 7, QStringLiteral("Set"), pages, &error));
        m_data = std::make_unique<VUKDataManager>(batch);
        // Leaving page 1 "undefined" is what forces the picker. Pages 2 and 3 have a type already,
        // so moving on to them asks nothing.
        m_data->setDocType(QStringLiteral("undefined"), 1);
        m_data->setDocType(QStringLiteral("Census"), 2);
        m_data->setDocType(QStringLiteral("Census"), 3);
        m_info.setKeyType(VUKEnterDataMode::KeyingType);
        m_info.setDocCount(3);
        // Pages are counted from 1, so an empty name takes index 0 and p1.png stands at index 1.
        m_info.setImageNames(QStringList{QString()} + pages);
        m_info.setImagePath(m_folder.path());
        m_info.setFilePath(batch);
        m_info.setConfigFileName(file.fileName());
        m_info.setIsBatchLoaded(true);
        m_info.setCurrentDocIndex(1);
        // The current form type is stored beside the page index and does not follow it by itself.
        // Tests that set the index by hand set this as well.
        m_info.setCurrentDocType(m_data->docTypeForDocIndex(1));

        m_window = std::make_unique<Window>(
            m_info, *m_data, [](VUKEnterDataModeController &mode) { mode.displayContent(); });
        VUKEnterDataModeController::Services services;
        services.defaults = &m_defaults;
        // Ownership of each view passes to the controller. The pointer kept in m_web only watches,
        // and refers to the first view asked for.
        services.makeWebView = [this] {
            auto view = std::make_unique<VUKFakeWebView>();
            if (!m_web)
                m_web = view.get(); // the field help's, made first
            return view;
        };
        services.opener = &m_opener;
        services.links = &m_links;
        services.prompts = &m_prompter;
        m_viewer = std::make_unique<VUKImageViewer>(m_prompter, m_defaults);
        services.imageViewer = m_viewer.get();
        m_controller = std::make_unique<VUKEnterDataModeController>(
            VUKModeSession{&m_info, m_data.get(), nullptr, nullptr, m_config.get()}, *m_window, services);
        // Window and controller need each other: the controller takes the window by reference when
        // it is built, so the window exists first and receives its mode here.
        m_window->mode = m_controller.get();
        auto delay = std::make_unique<VUKManualDelay>();
        // The pointer has to be taken before the move on the next line empties the unique_ptr.
        // Through it the tests let the time run out at a moment of their choosing.
        m_tipsDelay = delay.get();
        // This comes before displayContent, which starts the delay; set any later, the first start
        // would not be recorded in this object.
        m_controller->setTipsDelay(std::move(delay));
        m_controller->view()->resize(900, 700);
        m_controller->view()->show();
        // The page is shown on return, but the picker opens only from the event loop. That is why
        // the tests process events before they touch it.
        m_controller->displayContent();
    }

    VUKEnterDataMode &mode() { return *m_controller->mode(); }

    // Keys a value through the section's model, in the order a keyer would: select the cell, start
    // editing, set the value. The current section is looked up on every call, so the helper
    // follows a change of page or section. A failed ASSERT leaves only this helper.
    void key(VUKDataSection::Grid grid, qint64 row, qint64 column, const QString &value)
    {
        VUKDataSection &section = *mode().currentSection();
        section.setSelection({grid, row, column});
        section.beginEditing({grid, row, column});
        ASSERT_TRUE(section.setValue({grid, row, column}, value));
    }

    // Clicks the button titled with `key`'s text of the open message box.
    bool answer(const char *buttonTextKey, bool tick = false)
    {
        // Gives a message box that opens from the event loop the chance to appear before the
        // search.
        QCoreApplication::processEvents();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            // The box must be ticked first, because the click on a button closes the message box.
            if (tick && box->checkBox())
                box->checkBox()->setChecked(true);
            for (QAbstractButton *button : box->buttons()) {
                // Buttons are recognised by the text the strings table has for the key, so the
                // tests do not depend on the wording.
                if (button->text() == VUKBundle::text(buttonTextKey, VUKBundle::MissingKey::EmptyText)) {
                    button->click();
                    QCoreApplication::processEvents();
                    // Leaves both loops at once: after the click the box is closed, and neither
                    // its buttons nor the list of windows should be walked any further.
                    return true;
                }
            }
        }
        // No visible box has such a button. Callers assert the result, so a question that was
        // never asked fails the test.
        return false;
    }

    // Members are destroyed from the last to the first: the controller goes before the window, the
    // viewer, the data and the settings it was given, and the folder goes last, once nothing uses
    // its files.
    QTemporaryDir m_folder;
    VUKUserDefaults m_defaults{m_folder.filePath(QStringLiteral("prefs.ini"))};
    std::unique_ptr<VUKCConfigManager> m_config;
    std::unique_ptr<VUKDataManager> m_data;
    VUKBatchInfo m_info;
    VUKRecordingURLOpener m_opener;
    VUKFakeOnlineServiceLinks m_links;
    VUKMessageBoxPrompter m_prompter;
    VUKFakeWebView *m_web = nullptr;
    VUKManualDelay *m_tipsDelay = nullptr;
    std::unique_ptr<VUKImageViewer> m_viewer;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<VUKEnterDataModeController> m_controller;
};

// The forced picker of page 1 answered with its first form type ("Census").
void chooseFirstFormType(VUKEnterDataModeController &controller)
{
    QCoreApplication::processEvents();
    // The digit key picks row 1 of the list, "Census", the same row other tests reach with
    // setCurrentRow(1). The page must still have its picker open, so this is called once, at the
    // start of a test.
    QTest::keyClick(controller.formTypesList(), Qt::Key_1);
    controller.formTypesDoneButton()->click();
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(VUKEnterDataModeControllerTest, KeysAnUndefinedPageThroughTheForcedPickerThenForwardAndBack)
{
    QCoreApplication::processEvents(); // the picker opens after the page is shown
    EXPECT_TRUE(m_controller->formTypesView()->isVisible());
    EXPECT_TRUE(m_controller->changeFormTypeButton()->isChecked());
    EXPECT_FALSE(m_controller->formTypesCancelButton()->isEnabled()) << "the keyer must choose";
    EXPECT_FALSE(m_controller->formTypesDoneButton()->isEnabled()) << "nothing is preselected";
    EXPECT_FALSE(m_controller->navigateNextButton()->isEnabled());

    // Hiding the mode while the picker is open must not settle on a form type. The page stays
    // "undefined", and showing it again forces the picker a second time.
    m_controller->hideContent();
    EXPECT_EQ(m_data->docTypeForDocIndex(1), QStringLiteral("undefined")) << "left without choosing";
    m_controller->displayContent();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_controller->formTypesView()->isVisible());

    QTest::keyClick(m_controller->formTypesList(), Qt::Key_1);
    ASSERT_TRUE(m_controller->formTypesDoneButton()->isEnabled());
    m_controller->formTypesDoneButton()->click();
    EXPECT_FALSE(m_controller->formTypesView()->isVisible());
    EXPECT_FALSE(mode().forceSelection());
    EXPECT_EQ(m_data->docTypeForDocIndex(1), QStringLiteral("Census"));
    // The same round trip after a choice: now the type is kept, and the page comes back ready for
    // keying without the picker.
    m_controller->hideContent();
    EXPECT_EQ(m_data->docTypeForDocIndex(1), QStringLiteral("Census")) << "a chosen form type stays";
    m_controller->displayContent();

    key(D, 0, 1, QStringLiteral("Smith"));
    // The page has a single section, so the button goes straight to the next page instead of the
    // next section.
    m_controller->navigateNextButton()->click();
    ASSERT_EQ(m_info.currentDocIndex(), 2);
    EXPECT_TRUE(m_controller->previousPageButton()->isEnabled());
    EXPECT_EQ(m_controller->pagePopUp()->count(), 4) << "the kept first item and one per page";
    // The pop-up shows its title, not an empty box.
    EXPECT_EQ(m_controller->pagePopUp()->currentIndex(), 0);
    EXPECT_FALSE(m_controller->pagePopUp()->currentText().isEmpty());
    EXPECT_NE(m_controller->pagePopUp()->currentText(), QStringLiteral("ImagePopUpTitle")) << "a key without its text";
    EXPECT_EQ(m_controller->sectionsTabView()->tabCount(), 1);
    // The new section is put after the current one and becomes the selected one, so its tab has
    // index 1 and the title "Section 2".
    mode().addSectionAfterCurrent();
    ASSERT_EQ(m_controller->sectionsTabView()->tabCount(), 2);
    EXPECT_EQ(m_controller->sectionsTabView()->tabItemIndexWithIdentifier(
                  m_controller->sectionsTabView()->selectedItemIdentifier()),
        1)
        << "the added section is shown";
    EXPECT_EQ(m_controller->sectionsTabView()->tabTitleForIdentifier(
                  m_controller->sectionsTabView()->selectedItemIdentifier()),
        QStringLiteral("Section 2"));
    // Removing the selected second section puts the selection back on the first; the index must
    // not go on pointing past the end.
    mode().deleteSection(mode().section(1));
    EXPECT_EQ(m_controller->sectionsTabView()->tabCount(), 1);
    EXPECT_EQ(mode().currentSectionIndex(), 0);
    key(D, 0, 1, QStringLiteral("Jones"));
    m_controller->previousPageButton()->click();
    ASSERT_EQ(m_info.currentDocIndex(), 1);
    // The record keyed on page 1 is read back after another value went into the same cell of page
    // 2, so each page keeps its own entries across the moves.
    EXPECT_EQ(mode().currentSection()->entry(D, 0, 1)->value(), QStringLiteral("Smith"));
    EXPECT_FALSE(m_controller->previousPageButton()->isEnabled());
}

TEST_F(VUKEnterDataModeControllerTest, ThePageAndTheSectionsBothGetAShareOfTheView)
{
    auto *split = m_controller->view()->findChild<QSplitter *>();
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->count(), 2);
    // The splitter has its real sizes only after the window has been laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_controller->view()));
    // The bound is relative, as the split depends on the style's metrics: of 600 pixels, for
    // example, either side must get at least 150.
    const int whole = split->sizes().value(0) + split->sizes().value(1);
    EXPECT_GE(split->sizes().value(1), whole / 4) << "the sections (the grids) are squeezed out";
    EXPECT_GE(split->sizes().value(0), whole / 4) << "the page image is squeezed out";
}

// Tab into the mode from the window's controls before it meets the records
// (after the section tabs) before the page's tool strip and controls.
TEST_F(VUKEnterDataModeControllerTest, TheGridsComeBeforeThePagesToolsInTheTabOrder)
{
    QCoreApplication::processEvents(); // the forced picker is open
    QTest::keyClick(m_controller->formTypesList(), Qt::Key_1);
    m_controller->formTypesDoneButton()->click();
    // The mode in a window, after a control of the window's own.
    QWidget window;
    // This button stands for the window's own controls. It is both the start and the end of the
    // walk round the focus chain below.
    auto *before = new QPushButton(QStringLiteral("Image Sets"), &window);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(before);
    QWidget *view = m_controller->view();
    column->addWidget(view);
    // The view is now a child of the local window, which would delete it although the controller
    // owns it. The guard is declared after the window and so runs first, taking the view out
    // again, even when an ASSERT ends the test early.
    const auto giveBack = qScopeGuard([view] { view->setParent(nullptr); });
    window.show();
    key(D, 0, 1, QStringLiteral("Smith"));
    m_controller->navigateNextButton()->click(); // page 2, shown in the window
    ASSERT_EQ(m_info.currentDocIndex(), 2);
    QCoreApplication::processEvents();
    VUKDataSectionController *section = m_controller->currentSectionController();
    ASSERT_NE(section, nullptr);
    QList<QWidget *> stops; // the mode's, from the window's control on
    // The focus chain is a ring, so the walk ends when it comes back to the button. It also
    // contains widgets that Tab never stops at; only those inside the view that accept Tab and are
    // visible in it are collected.
    for (QWidget *w = before->nextInFocusChain(); w != before; w = w->nextInFocusChain()) {
        if (view->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(view))
            stops.append(w);
    }
    ASSERT_GE(stops.size(), 3);
    // The header grid comes at position 0, or at 1 if the section tabs stand before it, and the
    // records follow directly after it.
    const qsizetype header = stops.indexOf(section->headerGrid());
    EXPECT_LE(header, 1) << "Tab into the mode meets " << stops.first()->metaObject()->className() << " first";
    EXPECT_TRUE(header == 0 || qobject_cast<VUKTabView *>(stops.first())) << "only the section tabs lead";
    EXPECT_EQ(stops.indexOf(section->detailsGrid()), header + 1);
    // The handwriting-sample button serves as the mark for the end of the section: every tool of
    // the page and the next button must come later than this.
    const qsizetype sectionEnd = stops.indexOf(section->button(VUKDataSectionCommands::Action::ShowHandwritingSample));
    // indexOf gives -1 for a widget that is not a stop, which would let every comparison below
    // pass. This check rules that out.
    ASSERT_GT(sectionEnd, header);
    for (QWidget *tool : m_controller->mediaImageViewController()->view()->findChildren<QWidget *>()) {
        // Tools that Tab does not reach have no position in the order and are left out.
        if (stops.contains(tool)) {
            EXPECT_GT(stops.indexOf(tool), sectionEnd) << tool->metaObject()->className() << " comes before the grids";
        }
    }
    EXPECT_GT(stops.indexOf(m_controller->navigateNextButton()), sectionEnd);
}

TEST_F(VUKEnterDataModeControllerTest, TheValidationSheetStopsLeavingAndLandsOnTheFirstInvalidCell)
{
    QCoreApplication::processEvents();
    m_controller->formTypesList()->setCurrentRow(1);
    m_controller->formTypesDoneButton()->click();
    key(D, 0, 1, QStringLiteral("Smith"));
    // Year carries the integer rule in the configuration, and "18x0" breaks it.
    key(H, 0, 1, QStringLiteral("18x0"));
    // Moves the selection away from the faulty cell. Finding it there again at the end is then the
    // work of the sheet's button and not a leftover of keying.
    mode().currentSection()->setSelection({D, 0, 1});
    m_controller->navigateNextButton()->click();
    // The sheet's controller is one shared object, not a member of the mode, so it is asked for
    // here rather than through the fixture.
    VUKValidationInfoController *sheet = VUKValidationInfoController::sharedController();
    ASSERT_TRUE(sheet->isSheet());
    EXPECT_EQ(m_info.currentDocIndex(), 1);
    sheet->defaultButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(mode().currentSection()->currentCell(), (VUKDataSection::Cell{H, 0, 1}));
}

TEST_F(VUKEnterDataModeControllerTest, FinishingTheLastPageAsksAndHandsTheSetOver)
{
    QCoreApplication::processEvents();
    m_controller->formTypesList()->setCurrentRow(1);
    m_controller->formTypesDoneButton()->click();
    // The first two clicks move on to pages 2 and 3. The third finds no further page and asks
    // whether to submit instead of moving.
    for (int doc = 1; doc <= 3; ++doc) {
        key(D, 0, 1, QStringLiteral("Name"));
        m_controller->navigateNextButton()->click();
    }
    ASSERT_TRUE(answer("CancelButton", true));
    EXPECT_FALSE(m_info.isMarkedToSubmit());
    EXPECT_TRUE(m_defaults.boolForKey(VUKEnterDataMode::SubmitCloseKey)) << "the ticked box counts on cancel";
    // This time the click needs no answer: the ticked box was stored at the cancelled attempt, so
    // the set is completed and marked at once.
    m_controller->navigateNextButton()->click();
    EXPECT_TRUE(m_info.isCompleteBatch());
    EXPECT_TRUE(m_info.isMarkedToSubmit());
    EXPECT_EQ(m_window->nextMode(), VUKMainWindowControlling::ImageSetMode);
    // Exactly one entry, so the cancelled attempt did not switch the window's tab.
    EXPECT_EQ(m_window->tabsSelected, QList<std::int32_t>{VUKMainWindowControlling::ImageSetMode});
}

TEST_F(VUKEnterDataModeControllerTest, ANoticeWarnsAndAQuestionAsksUnderTheProgramsWholeName)
{
    const QString programName = VUKBundle::mainBundle().bundleName();
    ASSERT_FALSE(programName.isEmpty());
    // The one message box shown: its icon, its buttons and a title the box is wide enough to show.
    const auto expectShown = [&programName](QMessageBox::Icon icon, qsizetype buttons) -> QMessageBox * {
        QCoreApplication::processEvents();
        QMessageBox *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                shown = box;
        }
        // The lambda returns a pointer, so ASSERT cannot be used in it. It notes the failure and
        // returns null, which the callers then assert on.
        EXPECT_NE(shown, nullptr) << "no message box shown";
        if (!shown)
            return nullptr;
        EXPECT_EQ(shown->icon(), icon) << shown->text().toStdString();
        EXPECT_FALSE(shown->iconPixmap().isNull()) << shown->text().toStdString();
        EXPECT_EQ(shown->buttons().size(), buttons) << shown->text().toStdString();
        EXPECT_EQ(shown->windowTitle(), programName);
        // Message boxes take their width from their contents and not from their title, so the room
        // for the title is measured separately.
        EXPECT_GT(shown->width(), shown->fontMetrics().horizontalAdvance(programName))
            << "the title needs more than the box's " << shown->width() << " px";
        return shown;
    };

    // A form type without fields: a notice with one button.
    QCoreApplication::processEvents();
    // Matches a part of the row's text, so anything else shown beside the type's name does no
    // harm; the size check makes sure that only one row qualifies.
    const QList<QListWidgetItem *> none
        = m_controller->formTypesList()->findItems(QStringLiteral("None"), Qt::MatchContains);
    ASSERT_EQ(none.size(), 1);
    m_controller->formTypesList()->setCurrentItem(none.front());
    m_controller->formTypesDoneButton()->click();
    QMessageBox *notice = expectShown(QMessageBox::Warning, 1);
    ASSERT_NE(notice, nullptr);
    // Page 1 has nothing to key, so closing the notice leads on to page 2, where the loop below
    // starts.
    notice->buttons().front()->click();

    // The last page finished: a question with a choice.
    for (int doc = 2; doc <= 3; ++doc) {
        key(D, 0, 1, QStringLiteral("Name"));
        m_controller->navigateNextButton()->click();
    }
    ASSERT_NE(expectShown(QMessageBox::Question, 2), nullptr);
    // Answers the question so that no open box is left behind for the next test.
    ASSERT_TRUE(answer("CancelButton"));
}

TEST_F(VUKEnterDataModeControllerTest, FieldHelpNeverNavigatesInPlace)
{
    QCoreApplication::processEvents();
    m_controller->formTypesList()->setCurrentRow(1);
    m_controller->formTypesDoneButton()->click();
    ASSERT_NE(m_web, nullptr);
    EXPECT_FALSE(m_web->javaScriptEnabled);
    // Help is shown for the selected field. Year is the one that has a help text, and that text
    // contains a script, a refresh and a link to a local file.
    mode().currentSection()->setSelection({H, 0, 1});
    m_controller->showFieldHelp(true);
    ASSERT_FALSE(m_web->loads.isEmpty());
    const QUrl page = m_web->loads.last();
    EXPECT_EQ(page.scheme(), QStringLiteral("data")) << "help comes from memory, not a file";
    // navigate() plays the view's question whether an address may be loaded. The help page itself
    // has to pass, or no help would show at all.
    EXPECT_TRUE(m_web->navigate(page, VUKWebLinkPolicy::Navigation::Other)) << "its own page loads";

    const QUrl file(QStringLiteral("file:///etc/passwd"));
    const QUrl web(QStringLiteral("https://example.org/help"));
    // The first member says what would be wrong if the row failed. No row may load in place. Only
    // a web address that the keyer asked for, by a click or a new window, goes to the outside
    // opener; a local file does not, and neither does a redirect the page makes by itself.
    const struct {
        const char *fault;
        QUrl url;
        VUKWebLinkPolicy::Navigation navigation;
        bool openedOutside;
    } rows[] = {
        {"a refresh to a local file is followed", file, VUKWebLinkPolicy::Navigation::Other, false},
        {"a clicked file: link opens outside", file, VUKWebLinkPolicy::Navigation::LinkClicked, false},
        {"a clicked web link navigates in place", web, VUKWebLinkPolicy::Navigation::LinkClicked, true},
        {"a redirect to the web is followed", web, VUKWebLinkPolicy::Navigation::Other, false},
        {"a new window opens in place", web, VUKWebLinkPolicy::Navigation::NewWindow, true},
    };
    for (const auto &row : rows) {
        // Empties the record, so that each row sees only what it opened itself.
        m_opener.opened.clear();
        EXPECT_FALSE(m_web->navigate(row.url, row.navigation)) << row.fault;
        EXPECT_EQ(m_opener.opened.contains(row.url), row.openedOutside) << row.fault;
    }
    // After all the refusals the view still holds the help page it was given.
    EXPECT_EQ(m_web->url(), page);
}

TEST_F(VUKEnterDataModeControllerTest, MenuCommandsWaitForThePickerAndFollowTheSections)
{
    const QString next = QStringLiteral("navigateNext:");
    const QString previous = QStringLiteral("navigatePrevious:");
    const QString chooseType = QStringLiteral("showChooseBatchType:");
    QCoreApplication::processEvents(); // the forced picker is open
    EXPECT_FALSE(m_controller->isMenuItemEnabled(next));
    EXPECT_FALSE(m_controller->isMenuItemEnabled(previous));
    EXPECT_FALSE(m_controller->isMenuItemEnabled(chooseType)) << "its button is off while the picker is open";
    // perform() checks the command again by itself, so a caller that did not ask isMenuItemEnabled
    // first still cannot move the page.
    m_controller->perform(next);
    EXPECT_EQ(m_info.currentDocIndex(), 1) << "a refused command does nothing";

    m_controller->formTypesList()->setCurrentRow(1);
    m_controller->formTypesDoneButton()->click();
    EXPECT_TRUE(m_controller->isMenuItemEnabled(next));
    EXPECT_TRUE(m_controller->isMenuItemEnabled(chooseType));
    EXPECT_EQ(m_controller->menuItemTitleKey(next), QStringLiteral("NextImageMenuItem"));
    mode().addSectionAfterCurrent();
    // Adding a section selects it, and being the last it would leave the title at the next image.
    // Going back to the first makes a later section exist, which changes the title.
    mode().selectSectionAtIndex(0);
    EXPECT_EQ(m_controller->menuItemTitleKey(next), QStringLiteral("NextSectionMenuItem"));

    m_controller->perform(chooseType);
    EXPECT_TRUE(m_controller->formTypesView()->isVisible());
    EXPECT_TRUE(m_controller->changeFormTypeButton()->isChecked());
    // Cancel can be clicked here because the page already has a type; in the forced picker this
    // button is disabled.
    m_controller->formTypesCancelButton()->click();
    EXPECT_FALSE(m_controller->formTypesView()->isVisible());
}

// Escape in the form-type picker cancels it, unless the keyer must choose.
TEST_F(VUKEnterDataModeControllerTest, EscapeCancelsThePickerUnlessAFormTypeMustBeChosen)
{
    m_controller->view()->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(m_controller->view()));
    QCoreApplication::processEvents(); // the forced picker of an undefined page
    QListWidget *types = m_controller->formTypesList();
    ASSERT_TRUE(m_controller->formTypesView()->isVisible());
    // The page has no form type yet, so the key must be ignored.
    QTest::keyClick(types, Qt::Key_Escape);
    EXPECT_TRUE(m_controller->formTypesView()->isVisible()) << "Escape left a page without a form type";
    chooseFirstFormType(*m_controller);
    // Opened from the menu, on a page that now has its type, the same picker can be cancelled, and
    // "Census" stays.
    m_controller->perform(QStringLiteral("showChooseBatchType:"));
    ASSERT_TRUE(m_controller->formTypesView()->isVisible());
    QTest::keyClick(types, Qt::Key_Escape);
    EXPECT_FALSE(m_controller->formTypesView()->isVisible()) << "Escape did not cancel the picker";
    EXPECT_EQ(m_info.currentDocType(), QStringLiteral("Census"));
}

// However the picker closes, the keyboard goes back to the field the keyer
// left for it, in the header or in a record, not to whatever follows the
// picker in the window's Tab chain.
TEST_F(VUKEnterDataModeControllerTest, ThePickerGivesTheKeyboardBackToTheFieldItLeft)
{
    chooseFirstFormType(*m_controller);
    QWidget *window = m_controller->view()->window();
    window->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(window));
    QListWidget *types = m_controller->formTypesList();
    // Each row begins in one field and closes the picker in one way. The last row confirms the
    // type that is already set, which changes nothing and must still lead back to the field.
    const struct {
        const char *closing;
        VUKDataSection::Cell field;
        std::function<void()> close;
    } rows[] = {
        {"Escape from a header field", {H, 0, 1}, [types] { QTest::keyClick(types, Qt::Key_Escape); }},
        {"Escape from a record field", {D, 0, 1}, [types] { QTest::keyClick(types, Qt::Key_Escape); }},
        {"Cancel", {D, 0, 1}, [this] { m_controller->formTypesCancelButton()->click(); }},
        {"Done, the same type", {H, 0, 1}, [this] { m_controller->formTypesDoneButton()->click(); }},
    };
    for (const auto &row : rows) {
        VUKDataSectionController *section = m_controller->currentSectionController();
        ASSERT_NE(section, nullptr) << row.closing;
        section->section().setSelection(row.field);
        // Puts the keyboard on the grid that holds the selected cell. The ASSERTs after this make
        // sure that focus really left the grid for the list, since otherwise the return would
        // prove nothing.
        section->focusSelectedGrid();
        QWidget *field = section->grid(row.field.grid);
        ASSERT_EQ(QApplication::focusWidget(), field) << row.closing;
        m_controller->perform(QStringLiteral("showChooseBatchType:"));
        ASSERT_EQ(QApplication::focusWidget(), types) << row.closing;
        row.close();
        EXPECT_FALSE(m_controller->formTypesView()->isVisible()) << row.closing;
        // Focus may come back only through the event loop, so the test serves events until it does
        // instead of looking once.
        EXPECT_TRUE(serveEventsUntil([field] { return QApplication::focusWidget() == field; }))
            << row.closing << ": the keyboard is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        // The grid having the keyboard is not enough: the cell within it must be the same one as
        // well.
        EXPECT_EQ(section->section().currentCell(), row.field) << row.closing;
    }
}

TEST_F(VUKEnterDataModeControllerTest, ThePickerDescribesTheHighlightedTypeAndListsItsFields)
{
    QCoreApplication::processEvents(); // the forced picker, nothing highlighted
    VUKWebView *description = m_controller->formTypeDescriptionWebView();
    ASSERT_NE(description, nullptr);
    // The description has a web view of its own. Sharing the help's view would let one text
    // replace the other.
    ASSERT_NE(description, m_controller->fieldHelpWebView());
    EXPECT_EQ(shownHtml(description),
        VUKBundle::text(QStringLiteral("DescSelectFormType"), VUKBundle::MissingKey::EmptyText));
    EXPECT_EQ(m_controller->formFieldsList()->rowCount(), 0);

    m_controller->formTypesList()->setCurrentRow(1); // "Census"
    // The ampersand is escaped twice in the configuration. Reading the XML takes off one layer and
    // leaves an entity, and unescaping that gives the single character expected here.
    EXPECT_EQ(shownHtml(description), QStringLiteral("<p>A census page & its family</p>"))
        << "the stored description with its entities unescaped";
    VUKListFormFieldsController *fields = m_controller->formFieldsList();
    ASSERT_EQ(fields->rowCount(), 2);
    // The list is a tree: its two top rows stand for the type's tables, header and records, and
    // the fields are their children. Year is thus the first child of row 0, and Surname the first
    // child of row 1.
    EXPECT_EQ(fields->index(0, 0, fields->index(0, 0)).data().toString(), QStringLiteral("Year"));
    EXPECT_EQ(fields->index(0, 0, fields->index(1, 0)).data().toString(), QStringLiteral("Surname"));
    EXPECT_TRUE(m_controller->formFieldsView()->isExpanded(fields->index(1, 0)));

    // The cast holds because the fixture's makeWebView hands out nothing but this class.
    auto *fake = static_cast<VUKFakeWebView *>(description);
    EXPECT_FALSE(fake->javaScriptEnabled);
    // The description follows the same rules as the field help: a clicked web link is refused in
    // place and goes to the outside opener, and a local file is refused.
    EXPECT_FALSE(
        fake->navigate(QUrl(QStringLiteral("https://example.org/census")), VUKWebLinkPolicy::Navigation::LinkClicked));
    EXPECT_EQ(m_opener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/census"))});
    EXPECT_FALSE(fake->navigate(QUrl(QStringLiteral("file:///etc/passwd")), VUKWebLinkPolicy::Navigation::Other));

    EXPECT_TRUE(description->widget()->isVisibleTo(m_controller->formTypesView()));

    m_controller->formTypesList()->setCurrentRow(3); // "None": no fields, no description
    EXPECT_FALSE(description->widget()->isVisibleTo(m_controller->formTypesView()))
        << "an empty description box stands in the picker";
    EXPECT_EQ(fields->rowCount(), 0);
    // Going back to a type with a description has to bring the hidden view back.
    m_controller->formTypesList()->setCurrentRow(1);
    EXPECT_TRUE(description->widget()->isVisibleTo(m_controller->formTypesView()));
}

TEST(VUKFormTypesViewTest, TheBoxAndItsPointerAreFilledAndTheCornersLeftClear)
{
    VUKFormTypesView view;
    view.resize(400, 300);
    QImage image(view.size(), QImage::Format_ARGB32);
    // Starting from full transparency makes every pixel the view did not paint recognisable by its
    // alpha of 0.
    image.fill(Qt::transparent);
    view.render(&image, {}, {}, QWidget::DrawChildren); // the shape alone, without the palette's window colour
    const QRgb background = view.backgroundColor().rgba();
    EXPECT_EQ(image.pixel(162, 20), background) << "inside the pointer, where it joins the box";
    EXPECT_EQ(image.pixel(200, 150), background) << "the box";
    EXPECT_EQ(qAlpha(image.pixel(60, 4)), 0) << "above the box, away from the pointer";
    // The image is 300 pixels high, so row 299 is the last one and this point lies in the bottom
    // left corner.
    EXPECT_NE(image.pixel(1, 299), background) << "the rounded corner";
}

// The pointer points at the form-type button, wherever the button stands;
// a button beyond the box leaves the pointer over the box.
TEST(VUKFormTypesViewTest, ThePointerPointsAtItsTarget)
{
    QWidget window;
    window.resize(900, 420);
    QPushButton button(QStringLiteral("Baptism"), &window);
    button.setGeometry(600, 0, 100, 30);
    VUKFormTypesView view(&window);
    view.setGeometry(100, 60, 700, 300);
    view.setPointerTarget(&button);
    // The tip is expected at the button's middle in the view's coordinates: 600 + 50 - 100 gives
    // 550. At 880 that would be 830, beyond the view's 700 pixels, so the pointer stops at 700 -
    // 3.5 - 24, which is 672.5.
    struct Row {
        const char *fault;
        int buttonX;
        double tipX;
    } const rows[] = {
        {"the pointer stood at its fixed place", 600, 550},
        {"the pointer left the box", 880, view.width() - 3.5 - 24},
    };
    for (const Row &row : rows) {
        button.move(row.buttonX, 0);
        EXPECT_NEAR(view.pointerX(), row.tipX, 1) << row.fault;
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        view.render(&image, {}, {}, QWidget::DrawChildren);
        // Checks the painting as well as the number: at a height of 14 the pointer is filled under
        // its tip, and the next line finds the default place clear, so no second pointer remains
        // there.
        EXPECT_EQ(image.pixel(int(row.tipX), 14), view.backgroundColor().rgba()) << row.fault;
        EXPECT_EQ(qAlpha(image.pixel(int(VUKFormTypesView::DefaultPointerX), 14)), 0) << row.fault;
    }
}

TEST_F(VUKEnterDataModeControllerTest, AMissingPageFileStillShowsTheFormToKey)
{
    // The file goes before page 3 is first shown, so the mode meets its absence while moving
    // forward and not at the start.
    ASSERT_TRUE(QFile::remove(m_folder.filePath(QStringLiteral("p3.png"))));
    QCoreApplication::processEvents();
    m_controller->formTypesList()->setCurrentRow(1);
    m_controller->formTypesDoneButton()->click();
    key(D, 0, 1, QStringLiteral("Smith"));
    m_controller->navigateNextButton()->click();
    ASSERT_EQ(m_info.currentDocIndex(), 2);
    ASSERT_NE(mode().fieldAjuster(), nullptr);
    EXPECT_FALSE(mode().fieldAjuster()->imageSize().isEmpty()) << "a readable page has its size";

    key(D, 0, 1, QStringLiteral("Jones"));
    m_controller->navigateNextButton()->click();
    ASSERT_EQ(m_info.currentDocIndex(), 3);
    ASSERT_NE(mode().fieldAjuster(), nullptr);
    // An empty size is how the mode expresses that there is no picture. The field placement object
    // itself must still exist, because the form is built with it.
    EXPECT_TRUE(mode().fieldAjuster()->imageSize().isEmpty()) << "the missing page has no size";
    EXPECT_EQ(m_controller->sectionsTabView()->tabCount(), 1);
    key(D, 0, 1, QStringLiteral("Brown"));
    EXPECT_EQ(mode().currentSection()->entry(D, 0, 1)->value(), QStringLiteral("Brown"));
}

TEST_F(VUKEnterDataModeControllerTest, TheSplitViewsDividerKeepsItsDistanceFromBothEnds)
{
    QWidget *view = m_controller->view();
    // The minimum height enters into the limit: the divider stays at least height times 175
    // divided by the minimum height from either end.
    view->setMinimumHeight(500);
    view->resize(900, 700);
    QApplication::processEvents();
    VUKSplitView *split = m_controller->splitView();
    ASSERT_NE(split, nullptr);
    const int total = split->sizes().at(0) + split->sizes().at(1);
    split->setSizes({0, total});
    // setSizes moves the divider without emitting this signal, which a drag by hand would send.
    // Emitting it makes the view apply its limit to the position.
    Q_EMIT split->splitterMoved(0, 1);
    EXPECT_EQ(split->sizes().at(0), 245) << "700 × 175 / 500 from the top";
}

// The tips show one at a time, a second after the page: the next when the
// keyer closed the one shown, none over a sheet.
TEST_F(VUKEnterDataModeControllerTest, TheTipsShowOneAtATimeASecondAfterThePageAndNoneOverASheet)
{
    EXPECT_EQ(m_tipsDelay->started, QList<int>{1000});
    EXPECT_EQ(m_controller->toolsTooltip(), nullptr) << "made before they first show";
    QCoreApplication::processEvents();
    // Remembers where the keyboard was before the tips appear, for the comparison further down.
    QWidget *focus = QApplication::focusWidget();
    m_tipsDelay->fire();
    VUKTooltip *tools = m_controller->toolsTooltip();
    VUKTooltip *formType = m_controller->selectFormTypeTooltip();
    VUKTooltip *shortcuts = m_controller->shortcutsTooltip();
    ASSERT_TRUE(tools && formType && shortcuts);
    EXPECT_EQ(tools->tooltipId(), QStringLiteral("imageGuides"));
    EXPECT_EQ(formType->tooltipId(), QStringLiteral("keyingFormType"));
    EXPECT_EQ(shortcuts->tooltipId(), QStringLiteral("keyingShortcuts"));
    // Collects the tips shown at this moment, in their fixed order. Comparing the whole list
    // proves both that the right one is shown and that the others are not.
    const auto shown = [&] {
        QList<VUKTooltip *> tips;
        for (VUKTooltip *tip : {tools, formType, shortcuts}) {
            if (tip->isShown())
                tips.append(tip);
        }
        return tips;
    };
    EXPECT_EQ(shown(), QList<VUKTooltip *>{tools});
    EXPECT_EQ(tools->anchorView(), m_controller->mediaImageViewController()->toolsView())
        << "the tip about the page's tools points at them";
    EXPECT_EQ(QApplication::focusWidget(), focus) << "a tip took the keyer's focus";

    QMessageBox sheet(m_controller->view()->window());
    // A window-modal box on the mode's own window is what counts as a sheet here.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.open();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty()) << "a tip over a sheet";
    sheet.done(0);
    QCoreApplication::processEvents();
    // The tip shown before the sheet was read; the next one follows.
    EXPECT_EQ(shown(), QList<VUKTooltip *>{formType});
    EXPECT_EQ(formType->anchorView(), m_controller->changeFormTypeButton());

    // Closes the tip as the keyer would. Other ways of closing, such as hideContent below, must
    // not call up the next one.
    formType->performClose();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QList<VUKTooltip *>{shortcuts}) << "the keyer's close brings the next";
    EXPECT_EQ(shortcuts->anchorView(), m_controller->navigateNextButton());

    m_controller->hideContent();
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(VUKEnterDataModeControllerTest, ATipShownOnceStaysClosedUntilTheTipsAreTurnedBackOn)
{
    // Works on the same settings object as the controller, so the reset below reaches the record
    // of tips already shown.
    VUKGettingStartedTips tips(m_defaults);
    m_tipsDelay->fire();
    VUKTooltip *tools = m_controller->toolsTooltip();
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->isShown());
    // The next page (the mode shown again): the tip read is not shown again.
    m_controller->hideContent();
    m_controller->displayContent();
    // Showing the mode again starts the delay again. The tools tip counts as read, so the
    // form-type tip takes its turn.
    m_tipsDelay->fire();
    EXPECT_FALSE(tools->isShown());
    EXPECT_TRUE(m_controller->selectFormTypeTooltip()->isShown());

    // Forgets what was shown, so the order starts again with the tools tip, and the form-type tip
    // must give way to it.
    tips.resetAll();
    m_controller->hideContent();
    m_controller->displayContent();
    m_tipsDelay->fire();
    EXPECT_TRUE(tools->isShown());
    EXPECT_FALSE(m_controller->selectFormTypeTooltip()->isShown()) << "two tips at once";
}

TEST_F(VUKEnterDataModeControllerTest, TheHelpLinkOpensTheServicesOnlineHelpWhateverItsAddress)
{
    QLabel *link = m_controller->linkView();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isVisible());
    // The address in the signal stands for whatever the label's text might contain. The handler
    // must ignore it and launch the help by its fixed key.
    Q_EMIT link->linkActivated(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(m_links.launched, QStringList{QStringLiteral("LinkOnlineHelp")});
    EXPECT_TRUE(m_opener.opened.isEmpty()) << "the link's own address was opened";
}

TEST_F(VUKEnterDataModeControllerTest, TheInstructionsButtonShowsTheProjectsPageEveryTime)
{
    QFile page(m_folder.filePath(QStringLiteral("p1_instructions.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>Key every name.</p>");
    page.close();
    VUKMenuContainedButton *button = m_controller->instructionsButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull()) << "the \"Instructions\" image is missing";
    // The second round covers opening the page again after its dialog was closed. The dialog is
    // fetched anew each time, so the test does not rely on getting the same object.
    for (int time = 0; time < 2; ++time) {
        Q_EMIT button->clicked();
        VUKProjectInstructionsDialog *dialog = m_controller->instructionsDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible()) << "time " << time;
        EXPECT_EQ(dialog->projectInstructionsView()->url(), QUrl::fromLocalFile(page.fileName()));
        dialog->closeDialog();
        QCoreApplication::processEvents();
    }
}

TEST_F(VUKEnterDataModeControllerTest, TheHighlightIsOffForASimpleFormAndOnForOneWithPlacedFields)
{
    QCoreApplication::processEvents(); // the forced picker is open
    VUKImageFocusedViewController *highlight = m_controller->imageFocusedViewController();
    VUKMenuContainedButton *button = m_controller->mediaImageViewController()->highlightsButton();
    QTest::keyClick(m_controller->formTypesList(), Qt::Key_1);
    m_controller->formTypesDoneButton()->click();
    ASSERT_EQ(m_info.currentDocType(), QStringLiteral("Census"));
    EXPECT_TRUE(highlight->isHighLightEnabled());
    EXPECT_TRUE(button->isEnabled());

    // All pages have the type "Census", and only its flag changes. The change shows when the next
    // page is built, so each step keys a record and moves on before it looks at the highlight.
    m_config->configDataContext()->setDocumentTypeSimpleForm(QStringLiteral("Census"), true);
    key(D, 0, 1, QStringLiteral("Smith"));
    m_controller->navigateNextButton()->click();
    ASSERT_EQ(m_info.currentDocIndex(), 2);
    EXPECT_FALSE(highlight->isHighLightEnabled()) << "a simple form's fields are not on the page";
    EXPECT_FALSE(button->isEnabled());

    // The way back matters too: what was switched off for a simple form must be switched on again
    // by a later page, not only at the start.
    m_config->configDataContext()->setDocumentTypeSimpleForm(QStringLiteral("Census"), false);
    key(D, 0, 1, QStringLiteral("Jones"));
    m_controller->navigateNextButton()->click();
    ASSERT_EQ(m_info.currentDocIndex(), 3);
    EXPECT_TRUE(highlight->isHighLightEnabled()) << "a form with placed fields after a simple one";
    EXPECT_TRUE(button->isEnabled());
}

// A page whose form type has nothing to key shows no field's place on the
// page: the last page's highlight does not stay.
TEST_F(VUKEnterDataModeControllerTest, APageWithoutFieldsShowsNoFieldsPlaceOnThePage)
{
    QCoreApplication::processEvents(); // the forced picker is open
    QTest::keyClick(m_controller->formTypesList(), Qt::Key_1);
    m_controller->formTypesDoneButton()->click();
    VUKImageFocusedViewController *highlight = m_controller->imageFocusedViewController();
    key(D, 0, 1, QStringLiteral("Smith"));
    // Places a highlight by hand, and the next line confirms that it is there. Without that the
    // final check could pass because nothing had ever been shown.
    highlight->setHighLightRect(QRectF(10, 10, 50, 20));
    ASSERT_FALSE(highlight->view()->frame().isNull());
    // The type is changed before page 2 is first shown, so the move goes from a page with fields
    // directly to one without.
    m_data->setDocType(QStringLiteral("None"), 2);
    m_controller->navigateNextButton()->click();
    ASSERT_EQ(m_info.currentDocIndex(), 2);
    ASSERT_EQ(m_info.currentDocType(), QStringLiteral("None"));
    EXPECT_TRUE(highlight->view()->frame().isNull()) << "page 1's field still shows on page 2";
}

TEST_F(VUKEnterDataModeControllerTest, TheFieldHelpButtonShowsTheImagesOfThePanelsState)
{
    const auto image = [](const char *name) {
        // The picture file and the icon are both converted to one pixel format, because two
        // QImages of different formats do not compare as equal.
        return QImage(VUKBundle::mainBundle().pathForResource(
                          QStringLiteral("images/") + QLatin1String(name), QStringLiteral("png")))
            .convertToFormat(QImage::Format_ARGB32);
    };
    QToolButton *button = m_controller->fieldHelpButton();
    // Asks the icon for the picture it would paint at 16 by 16 pixels, using the button's present
    // checked state: off while the panel is closed, on while it is open.
    const auto shown = [button](QIcon::Mode mode) {
        return button->icon()
            .pixmap(QSize(16, 16), 1.0, mode, button->isChecked() ? QIcon::On : QIcon::Off)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    struct Case {
        const char *normal;
        const char *pointed;
    };
    const Case closed{"FieldHelp_Active_1", "FieldHelp_Inactive_1"};
    const Case open{"FieldHelp_Active_2", "FieldHelp_Inactive_2"};
    for (const Case &c : {closed, open})
        ASSERT_FALSE(image(c.normal).isNull() || image(c.pointed).isNull()) << c.normal << " is missing";
    EXPECT_NE(image(closed.normal), image(open.normal)) << "open and closed look alike";
    // The click at the end of each round switches the panel, so the next round finds the other
    // state. Coming back to closed shows that the pictures change both ways.
    for (const Case &c : {closed, open, closed}) {
        EXPECT_EQ(shown(QIcon::Normal), image(c.normal)) << c.normal;
        EXPECT_EQ(shown(QIcon::Active), image(c.pointed)) << c.pointed;
        button->click();
    }
}

TEST_F(VUKEnterDataModeControllerTest, TheInstructionsButtonStaysInTheImagePanesTopRightCorner)
{
    VUKMenuContainedButton *button = m_controller->instructionsButton();
    QWidget *pane = m_controller->mediaImageViewController()->view();
    // The positions below are relative to the parent, so they hold only if the button is a child
    // of the image pane.
    ASSERT_EQ(button->parentWidget(), pane) << "the button is not over the image pane";
    for (const QSize size : {QSize(1300, 500), QSize(900, 700), QSize(1100, 800)}) {
        m_controller->view()->resize(size);
        QCoreApplication::processEvents();
        // QRect::right() is the last column inside the rectangle, one less than x plus width,
        // hence the + 1. The button keeps 10 pixels to the right edge and 4 to the top at every
        // size.
        EXPECT_EQ(button->geometry().right() + 1, pane->width() - 10) << "window " << size.width();
        EXPECT_EQ(button->y(), 4) << "window " << size.width();
        EXPECT_TRUE(button->isVisible());
        for (const QWidget *other : pane->findChildren<VUKMenuContainedButton *>()) {
            if (other != button && other->isVisible()) {
                EXPECT_FALSE(other->geometry().intersects(button->geometry()))
                    << "a strip button covers it at window width " << size.width(); // a pane with room for both
            }
        }
    }
}

TEST_F(VUKEnterDataModeControllerTest, TheFieldHelpPanelOpensAndClosesWithItsButtonAndIsRemembered)
{
    // The panel is the widget of the first web view, the one for the field help.
    QWidget *panel = m_web->widget();
    ASSERT_TRUE(panel->isHidden());
    m_controller->fieldHelpButton()->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(m_defaults.boolForKey(kVUKreferencesShowFieldHelp));
    // The panel opens gradually. Waiting until it is at least 200 pixels wide and its graphics
    // effect has been removed makes sure it does not stop half way or stay faded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->width() >= 200 && !panel->graphicsEffect(); }, 2000))
        << "the panel does not end fully open";
    m_controller->fieldHelpButton()->click();
    EXPECT_TRUE(panel->isHidden());
    // The setting must be stored on closing as well, so that the panel stays closed the next time.
    EXPECT_FALSE(m_defaults.boolForKey(kVUKreferencesShowFieldHelp));
}

// The zoom the keyer chooses is the zoom of every page of the project: a page
// shown again comes back at it, whatever zoom the view was left at (as a new
// start shows the page at half size), be it listed, typed or fitting.
TEST_F(VUKEnterDataModeControllerTest, EveryPageOfTheProjectOpensAtTheZoomTheKeyerLastChose)
{
    // The zoom is remembered for a project, so the set needs an id before the first zoom is
    // chosen.
    m_info.setProjectId(QStringLiteral("P1"));
    VUKMediaImageViewController *media = m_controller->mediaImageViewController();
    // Leaves the page and opens another as the window would. In between it puts the view at half
    // size through showZoom, which does not count as the keyer's choice. A page that comes back at
    // 50 percent therefore shows that the remembered zoom was not applied.
    const auto showPage = [&](qint64 index) {
        m_controller->hideContent();
        m_info.setCurrentDocIndex(index);
        m_info.setCurrentDocType(m_data->docTypeForDocIndex(index));
        media->showZoom(VUKImageGeometry::Zoom50, 0.5);
        m_controller->displayContent();
    };

    media->zoomFactorChangedByTag(VUKImageGeometry::Zoom150);
    showPage(2);
    EXPECT_DOUBLE_EQ(media->mediaView()->scaleFactor(), 1.5);
    EXPECT_EQ(media->zoomComboBox()->currentIndex(), int(VUKImageGeometry::Zoom150));

    media->zoomComboBox()->setEditText(QStringLiteral("175%"));
    // Setting the text of the combo box does not commit it, so the handler is called directly. 175
    // percent is in the box's text only, which is why the mode to expect is TypedZoom with a
    // factor of 1.75.
    media->zoomFactorChanged();
    showPage(3);
    EXPECT_EQ(media->mediaView()->zoomMode(), int(VUKImageGeometry::TypedZoom));
    EXPECT_DOUBLE_EQ(media->mediaView()->scaleFactor(), 1.75);
    EXPECT_EQ(media->zoomComboBox()->currentText(), QStringLiteral("175%"));

    // Fitting depends on the size of the view, so here the mode is compared and not a factor.
    media->zoomToFit();
    showPage(2);
    EXPECT_EQ(media->mediaView()->zoomMode(), int(VUKImageGeometry::FitImage));
    EXPECT_EQ(media->zoomComboBox()->currentIndex(), int(VUKImageGeometry::FitImage));
}

// Tab moves between a grid's fields: F6 and Shift+F6 (the menu commands)
// take the keyboard pane by pane round the mode, the page's tools among them
// (the buttons with menus too), and back to the field where keying stopped.
TEST_F(VUKEnterDataModeControllerTest, F6TakesTheKeyboardRoundThePanesAndBackToTheField)
{
    chooseFirstFormType(*m_controller);
    m_controller->view()->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(m_controller->view()));
    VUKDataSectionController *section = m_controller->currentSectionController();
    ASSERT_NE(section, nullptr);
    key(D, 0, 1, QStringLiteral("Smith"));
    section->focusSelectedGrid();
    ASSERT_EQ(QApplication::focusWidget(), section->detailsGrid());
    QWidget *tools = m_controller->mediaImageViewController()->toolsView();
    QWidget *page = m_controller->mediaImageViewController()->view();
    // True when the keyboard is on the area itself or on anything inside it. With no focus at all
    // it is false, so a lost keyboard fails the checks.
    const auto focusIn = [](const QWidget *area) {
        const QWidget *focus = QApplication::focusWidget();
        return focus && (focus == area || area->isAncestorOf(focus));
    };

    m_controller->perform(QStringLiteral("focusNextPane:"));
    ASSERT_TRUE(focusIn(tools)) << "F6 from the records did not reach the page's tools";
    m_controller->perform(QStringLiteral("focusPreviousPane:"));
    EXPECT_EQ(QApplication::focusWidget(), section->detailsGrid()) << "Shift+F6 from the tools";
    EXPECT_EQ(section->section().currentCell(), (VUKDataSection::Cell{D, 0, 1})) << "back where keying stopped";

    // Tab goes on through the tools: the buttons of the strip and the instructions.
    m_controller->perform(QStringLiteral("focusNextPane:"));
    QList<QWidget *> reached;
    // Presses Tab for as long as the focus stays in the image pane. The limit of 12 ends the loop
    // if Tab should go round inside the pane for ever.
    for (int n = 0; n < 12 && focusIn(page); ++n) {
        reached.append(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (VUKMenuContainedButton *button : page->findChildren<VUKMenuContainedButton *>()) {
        if (button->isVisible()) {
            EXPECT_TRUE(reached.contains(button)) << "Tab passes a tool by: " << button->title().toStdString();
        }
    }
    // Along the strip as it reads, left to right, the page after it.
    const QRect stripLine(QPoint(0, 0), QSize(page->width(), tools->geometry().bottom() + 1));
    int x = -1;
    bool pageReached = false;
    for (QWidget *stop : reached) {
        const QPoint at = stop->mapTo(page, QPoint());
        // Anything lower counts as the page itself. Once it was reached, no further stop may lie
        // on the strip, and along the strip the left edge must not decrease.
        if (!stripLine.contains(at)) {
            pageReached = true;
            continue;
        }
        EXPECT_FALSE(pageReached) << "Tab leaves the strip for the page before " << stop->metaObject()->className();
        EXPECT_GE(at.x(), x) << "Tab goes back along the strip to " << stop->metaObject()->className();
        x = at.x();
    }
    // Back to the records, so that the round below starts from a known pane and not from wherever
    // the tabbing ended.
    section->focusSelectedGrid();

    // Round the panes: tools, page controls, commands, records.
    m_controller->perform(QStringLiteral("focusNextPane:"));
    m_controller->perform(QStringLiteral("focusNextPane:"));
    // The page's controls lie inside the mode's view but outside the splitter, which holds both
    // the page image and the sections.
    EXPECT_TRUE(focusIn(m_controller->view()) && !focusIn(m_controller->splitView())) << "the page controls";
    m_controller->perform(QStringLiteral("focusNextPane:"));
    EXPECT_TRUE(focusIn(section->view()) && !focusIn(section->detailsGrid()) && !focusIn(section->headerGrid()))
        << "the section's commands";
    m_controller->perform(QStringLiteral("focusNextPane:"));
    EXPECT_EQ(QApplication::focusWidget(), section->detailsGrid()) << "round to the records";
    m_controller->perform(QStringLiteral("focusPreviousPane:"));
    EXPECT_TRUE(focusIn(section->view()) && !focusIn(section->detailsGrid())) << "Shift+F6 from the records";
}

// The current page in the viewer by the menu's command, the keyboard on the
// viewer's list of pages; the main window's pop-up is a list of pages to
// open, and shows its title again once one is open.
TEST_F(VUKEnterDataModeControllerTest, TheViewerOpensAtTheCurrentPageAndThePopUpShowsItsTitleAgain)
{
    chooseFirstFormType(*m_controller);
    key(D, 0, 1, QStringLiteral("Smith"));
    m_controller->navigateNextButton()->click();
    ASSERT_EQ(m_info.currentDocIndex(), 2);
    EXPECT_TRUE(m_controller->isMenuItemEnabled(QStringLiteral("showImageViewer:")));
    m_controller->perform(QStringLiteral("showImageViewer:"));
    ASSERT_TRUE(m_viewer->isVisible());
    // The viewer keeps this view after it is closed, so the same pointer serves again when the
    // pop-up opens another page.
    VUKMediaImageView *shown = m_viewer->mediaImageViewController()->mediaView();
    EXPECT_EQ(shown->mediaFileURL(), QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("p2.png"))));
    EXPECT_EQ(m_viewer->selectImagePopUpButton()->currentIndex(), 2) << "the viewer's list shows the page shown";
    EXPECT_EQ(m_viewer->focusWidget(), m_viewer->selectImagePopUpButton());
    m_viewer->close();

    QComboBox *popUp = m_controller->pagePopUp();
    popUp->setCurrentIndex(3);
    // Setting the index in code does not emit activated, which Qt sends only for a choice made by
    // the user, so the test sends it. Entry 3 is page 3, as entry 0 is the title.
    Q_EMIT popUp->activated(3);
    EXPECT_EQ(shown->mediaFileURL(), QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("p3.png"))));
    EXPECT_EQ(popUp->currentIndex(), 0) << "the pop-up repeats the page beside the page's label";
    // Leaving the mode closes the viewer with it.
    m_controller->hideContent();
    EXPECT_FALSE(m_viewer->isVisible());
}

// The page's zoom keys in the viewer window, opened as the menu opens it:
// each zooms the viewer's page as it zooms the page beside the records; that
// page stays as it was.
TEST_F(VUKEnterDataModeControllerTest, TheZoomKeysZoomThePageInTheViewerWindow)
{
    chooseFirstFormType(*m_controller);
    m_controller->perform(QStringLiteral("showImageViewer:"));
    ASSERT_TRUE(waitForKeyboardWindow(m_viewer.get())) << "the viewer did not take the keyboard";
    VUKMediaImageView *viewed = m_viewer->mediaImageViewController()->mediaView();
    VUKMediaImageView *keyed = m_controller->mediaImageViewController()->mediaView();
    // Noted before any key is pressed; every row compares the page beside the records with this
    // pair.
    const std::pair keyedZoom{keyed->zoomMode(), keyed->scaleFactor()};

    using G = VUKImageGeometry::ZoomMode;
    // What to expect of the scale after the key: larger or smaller than before, exactly 1, or not
    // compared, as for fitting, where only the mode is known.
    enum Scale { Larger, Smaller, Whole, Any };
    const struct {
        const char *fault;
        QKeyCombination keys;
        std::int32_t from; // the viewer's zoom before the key
        Scale scale;
        std::int32_t mode; // after the key; -1: any
    } rows[] = {
        {"Ctrl++ does not zoom in", Qt::CTRL | Qt::Key_Plus, G::FitImage, Larger, -1},
        {"Ctrl+= (\"+\" needs Shift) does not zoom in", Qt::CTRL | Qt::Key_Equal, G::FitImage, Larger, -1},
        {"Ctrl+- does not zoom out", Qt::CTRL | Qt::Key_Minus, G::FitImage, Smaller, -1},
        {"Ctrl+1 does not show the actual size", Qt::CTRL | Qt::Key_1, G::FitImage, Whole, G::Zoom100},
        {"Ctrl+0 does not fit the page", Qt::CTRL | Qt::Key_0, G::Zoom200, Any, G::FitImage},
    };
    for (const auto &row : rows) {
        // Each row starts from a zoom of its own, so the rows do not build on one another. The row
        // for Ctrl+0 starts at 200 percent because from a fitted page it could not show any
        // effect.
        m_viewer->mediaImageViewController()->zoomWithMode(row.from);
        const double before = viewed->scaleFactor();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The key has to go to a widget of the viewer. Sent to the main window it would test the
        // wrong shortcuts.
        ASSERT_EQ(QApplication::focusWidget()->window(), m_viewer.get()) << row.fault;
        QTest::keyClick(QApplication::focusWidget(), row.keys.key(), row.keys.keyboardModifiers());
        const double after = viewed->scaleFactor();
        switch (row.scale) {
        case Larger: EXPECT_GT(after, before) << row.fault; break;
        case Smaller: EXPECT_LT(after, before) << row.fault; break;
        case Whole: EXPECT_DOUBLE_EQ(after, 1.0) << row.fault; break;
        case Any: break;
        }
        if (row.mode >= 0) {
            EXPECT_EQ(viewed->zoomMode(), row.mode) << row.fault;
        }
        EXPECT_EQ(std::pair(keyed->zoomMode(), keyed->scaleFactor()), keyedZoom)
            << row.fault << ": the page beside the records zoomed";
    }
}

// At 1366 pixels, the getting-started tips cover none of the controls the
// keyer needs: the tools tip points at the page's tools, the others lie
// past the rows of buttons rather than over them.
TEST_F(VUKEnterDataModeControllerTest, TheTipsCoverNoButtonOfTheWindow)
{
    chooseFirstFormType(*m_controller);
    m_controller->view()->resize(1366, 680);
    QCoreApplication::processEvents();
    m_tipsDelay->fire();
    QWidget *window = m_controller->view()->window();
    // The tips are listed in the order in which they appear. Closing one at the end of the round
    // brings up the next, so another order would fail at isShown.
    for (VUKTooltip *tip :
        {m_controller->toolsTooltip(), m_controller->selectFormTypeTooltip(), m_controller->shortcutsTooltip()}) {
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->isShown()) << tip->tooltipId().toStdString();
        // Tip and controls have different parents, so both are mapped to the window before they
        // are compared.
        const QRect frame(tip->frameView()->mapTo(window, QPoint()), tip->frameView()->size());
        // The frame's margin holds the arrow, which touches its anchor or crosses a gap.
        const int room = int(VUKTooltipBalloon::ArrowRoom);
        // Takes the arrow's margin off all four sides and leaves only the balloon, since the arrow
        // is allowed to touch the control it points at.
        const QRect balloon = frame.adjusted(room, room, -room, -room);
        QList<QWidget *> controls;
        for (QWidget *w : window->findChildren<QAbstractButton *>())
            controls.append(w);
        for (QWidget *w : window->findChildren<VUKMenuContainedButton *>())
            controls.append(w);
        for (QWidget *w : window->findChildren<QComboBox *>())
            controls.append(w);
        for (QWidget *control : controls) {
            // Hidden controls cannot be covered, and the tip's own buttons naturally lie inside
            // it.
            if (!control->isVisible() || tip->frameView()->isAncestorOf(control))
                continue;
            const QRect at(control->mapTo(window, QPoint()), control->size());
            EXPECT_FALSE(balloon.intersects(at))
                << tip->tooltipId().toStdString() << " covers " << control->metaObject()->className() << " "
                << control->objectName().toStdString();
        }
        tip->performClose();
        QCoreApplication::processEvents();
    }
}

// The form-type tip lies below the page's tools, past them, and its arrow
// goes on to the form-type button it names, not to the gap between the tools.
TEST_F(VUKEnterDataModeControllerTest, TheFormTypeTipsArrowReachesItsButton)
{
    m_tipsDelay->fire();
    // Closing the first tip brings up the form-type tip, the one examined here.
    m_controller->toolsTooltip()->performClose();
    QCoreApplication::processEvents();
    VUKTooltip *formType = m_controller->selectFormTypeTooltip();
    ASSERT_TRUE(formType->isShown());
    QWidget *window = m_controller->view()->window();
    const QWidget *button = m_controller->changeFormTypeButton();
    const QRect at(button->mapTo(window, QPoint()), button->size());
    const QRect frame(formType->frameView()->mapTo(window, QPoint()), formType->frameView()->size());
    // A gap between button and tip is the precondition for the rest; without one there would be no
    // separate piece of arrow to look for.
    ASSERT_GT(frame.top(), at.bottom() + 1) << "the tip touches its button: nothing to reach across";
    const QWidget *leader = formType->leaderView();
    ASSERT_NE(leader, nullptr) << "the arrow stops short of the button";
    // The piece that bridges the gap has to overlap the button at one end and the tip's frame at
    // the other, or the arrow would look broken.
    const QRect reach(leader->mapTo(window, QPoint()), leader->size());
    EXPECT_TRUE(reach.intersects(at)) << "the arrow does not reach the button";
    EXPECT_TRUE(reach.intersects(frame)) << "the arrow leaves the balloon";
    formType->performClose();
    // The bridging piece belongs to the tip and must vanish with it, not stay behind on the
    // window.
    EXPECT_EQ(formType->leaderView(), nullptr);
}

// A page of few records leaves the height to the page, not to white space
// under the records; the height the window gains goes to the page. (The
// divider keeps its distance from both ends, H x 175 / M of the window: here
// the window is at its minimum height, 175.)
TEST_F(VUKEnterDataModeControllerTest, ThePageTakesTheHeightTheRecordsDoNotNeed)
{
    // The fixture's controller gives up the page first, because a second one is about to show the
    // same set. Page 2 has its form type, so no picker gets in the way of the layout.
    m_controller->hideContent();
    m_info.setCurrentDocIndex(2);
    m_info.setCurrentDocType(m_data->docTypeForDocIndex(2));
    auto controller = std::make_unique<VUKEnterDataModeController>(
        VUKModeSession{&m_info, m_data.get(), nullptr, nullptr, m_config.get()}, *m_window, [this] {
            VUKEnterDataModeController::Services services;
            services.defaults = &m_defaults;
            services.makeWebView = [] { return std::make_unique<VUKFakeWebView>(); };
            services.opener = &m_opener;
            services.links = &m_links;
            services.prompts = &m_prompter;
            return services;
        }());
    // The window's mode is the new controller for the length of this test. It is set back at the
    // end, since the local controller is gone before the fixture's window is.
    m_window->mode = controller.get();
    QWidget window;
    window.setMinimumHeight(1000);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(controller->view());
    // The local window must not delete a view that belongs to the controller. The guard runs
    // before the window is destroyed and takes the view out of it.
    const auto giveBack = qScopeGuard([&controller] { controller->view()->setParent(nullptr); });
    window.resize(1920, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    controller->displayContent();
    QSplitter *split = controller->splitView();
    VUKGridView *records = controller->currentSectionController()->detailsGrid();
    const int row = records->verticalHeader()->defaultSectionSize();
    const int rows = row * VUKKeyingSplit::MinimumRecordRows;
    QTest::qWait(50); // the page laid out
    // Room for the rows of records the section wants, and no more.
    EXPECT_LE(records->viewport()->height(), rows + row) << "white space under the records";
    EXPECT_GE(records->viewport()->height(), rows - 2) << "the records lost their rows";
    // The page must get more than one and a half times the height of the sections: with 300 pixels
    // for the sections, more than 450.
    EXPECT_GT(split->sizes().value(0), split->sizes().value(1) * 3 / 2) << "the page is left no more height";
    const int page = split->sizes().value(0);
    window.resize(1920, 1100);
    QCoreApplication::processEvents();
    // The window grew by 100 pixels, from 1000 to 1100, and the whole of it has to arrive at the
    // page while the sections stay as they are.
    EXPECT_EQ(split->sizes().value(0), page + 100) << "the height gained went elsewhere than to the page";
    controller->hideContent();
    m_window->mode = m_controller.get();
}

// Tab and Shift+Tab go along the page's controls (the pane F6 reaches
// between the page's tools and the records) as they read, left to right,
// stopping once on the online help's link each way: Shift+Tab leaves it too.
TEST_F(VUKEnterDataModeControllerTest, TabAndShiftTabGoAlongThePagesControlsThroughTheHelpLink)
{
    chooseFirstFormType(*m_controller);
    m_controller->view()->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(m_controller->view()));
    m_controller->currentSectionController()->focusSelectedGrid();
    // From the records the first command reaches the page's tools, and the second reaches the
    // controls this test is about.
    m_controller->perform(QStringLiteral("focusNextPane:"));
    m_controller->perform(QStringLiteral("focusNextPane:"));
    QWidget *first = QApplication::focusWidget();
    // The same division as in the pane test: inside the mode's view, but not inside the splitter
    // with the page and the sections.
    const auto inPageControls = [this](const QWidget *w) {
        return m_controller->view()->isAncestorOf(w) && !m_controller->splitView()->isAncestorOf(w);
    };
    ASSERT_TRUE(first && inPageControls(first)) << "F6 did not reach the page's controls";
    QTextDocument link;
    // The strings table holds the link as HTML. The document reduces it to the plain text that the
    // list of expected link stops is made of.
    link.setHtml(VUKBundle::text(QStringLiteral("EnterDataOnlineHelpLink")));
    int x = -1;
    for (const VUKFocusStop &stop : vukExpectFocusStretch(first, {link.toPlainText()}, inPageControls)) {
        // A stop without a widget takes the previous position and so fails the strict comparison
        // on the next line. Each stop must lie further right than the one before it.
        const int at = stop.widget ? stop.widget->mapTo(m_controller->view(), QPoint()).x() : x;
        EXPECT_GT(at, x) << "Tab goes back along the controls to " << testing::PrintToString(stop);
        x = at;
    }
}
