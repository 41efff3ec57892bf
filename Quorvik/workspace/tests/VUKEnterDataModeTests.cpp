// The enter-data mode without widgets, over a configuration and a three-page
// set written by the test: the form type a document is shown with (and the
// picker forced for an "undefined" one), reference points, documents keyed
// forward and back through a window that moves as the main window does,
// sections added and deleted with their stored numbers, the validation
// notice that stops a document from being left, finishing a keying and a
// review set, and the questions in between answered by the test.
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKEnterDataMode.h"
#include "VUKEnterDataTestWindow.h"
#include "VUKError.h"
#include "VUKField.h"
#include "VUKFormTypesList.h"
#include "VUKLine.h"
#include "VUKPrompts.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using Cell = VUKDataSection::Cell;
// In these tests a Cell reads as grid, row, column, with the first field at column 1. So {H, 0, 1}
// is Parish and {H, 0, 2} Year, while {D, 0, 1} is Surname and {D, 0, 2} Age of the first record.
constexpr auto H = VUKDataSection::HeaderGrid;
constexpr auto D = VUKDataSection::DetailsGrid;

// "Census": header fields Parish and Year (whole number), records Surname and
// Age (whole number). "Notes": header fields only. "None": nothing to key.
const char kConfiguration[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <Batch defaultDocumentType="%DEFAULT%"/>
  <DocumentType documentTypeId="1" name="Census">
    <ConfigTable configTableId="10" type="single" name="Header">
      <ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="1" configRowId="101" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="5" configRowId="105" order="0" type="line" headerText="Parish" dataPropertyName="Parish"/>
      <ConfigRow oid="7" configRowId="107" order="1" type="line" headerText="Year" dataPropertyName="Year">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
    </ConfigTable>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="10" configRowId="110" order="0" type="column" headerText="Surname" dataPropertyName="Surname"/>
      <ConfigRow oid="11" configRowId="111" order="1" type="column" headerText="Age" dataPropertyName="Age">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
    </ConfigTable>
  </DocumentType>
  <DocumentType documentTypeId="2" name="Notes">
    <ConfigTable configTableId="20" type="single" name="Header">
      <ConfigRow oid="18" configRowId="118" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="19" configRowId="119" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="20" configRowId="120" order="0" type="line" headerText="Note" dataPropertyName="Note"/>
    </ConfigTable>
  </DocumentType>
  <DocumentType documentTypeId="3" name="None"/>
</ProjectConfiguration>
)";

using FakeWindow = VUKEnterDataTestWindow<VUKEnterDataMode>;

// Keeps every question until the test answers it.
class FakePrompts : public VUKPrompts {
public:
    // The question and its callback stay together, because the code under test only goes on once
    // the test runs the callback.
    struct Shown {
        Alert alert;
        AlertEnd end;
    };
    // Nothing is shown and no dialog object exists, so the result is null. The call returns before
    // the question is answered, which lets a test look at the state in between.
    QObject *beginAlert(QWidget *, const Alert &alert, QObject *, AlertEnd end) override
    {
        alerts.push_back({alert, std::move(end)});
        return nullptr;
    }
    // Validation notices get a queue of their own, so a test can tell a refused move from an
    // ordinary question by which queue grew.
    void beginValidationSheet(QWidget *, QObject *, std::function<void()> end) override
    {
        validation.push_back(std::move(end));
    }

    // Answers the oldest alert; its message key.
    QString answer(int code, bool suppress = false)
    {
        // A marker text instead of a crash: the comparison with the expected message key then
        // fails and shows that no question was asked.
        if (alerts.empty())
            return QStringLiteral("<no alert>");
        // The entry leaves the queue before its callback runs. A question raised from inside the
        // callback is then queued normally, and the queue holds only what is still unanswered.
        Shown shown = std::move(alerts.front());
        alerts.pop_front();
        if (shown.end)
            shown.end(code, suppress);
        return shown.alert.objectName;
    }
    // The assertion needs a void function and returns only from this helper; the calling test
    // carries on after a failure.
    void endValidation()
    {
        ASSERT_FALSE(validation.empty());
        // Taken off the queue first, as in answer(), because closing the notice may set off
        // further work in the mode.
        auto end = std::move(validation.front());
        validation.pop_front();
        end();
    }

    // Oldest first. Tests also check the size, so a leftover question that nobody answered shows
    // up in the next check.
    std::deque<Shown> alerts;
    std::deque<std::function<void()>> validation;
};

// Stands in for the submission survey: it notes each request and lets the test decide whether a
// survey is shown and when it ends.
class FakeWorkflow : public VUKOnlineWorkflow {
public:
    bool beginSurveySheetForProjectPath(
        const QString &projectPath, const QString &batchPath, VUKSubmissionSurveyDelegate *delegate) override
    {
        // Both paths go into one string, so a single comparison checks the pair.
        begun.append(projectPath + u'|' + batchPath);
        // The delegate is kept only when a survey counts as shown. With shows set to false nobody
        // will report an end, and the caller has to act on the false result instead.
        pending = shows ? delegate : nullptr;
        return shows;
    }
    QStringList begun;
    bool shows = true;
    // Not owned. It is null until a survey has begun, so a test must check begun before calling
    // through it.
    VUKSubmissionSurveyDelegate *pending = nullptr;
};

// Each test gets a fresh fixture with its own folder, preferences and question queues, and calls
// open() before it uses mode() or current(), which dereference pointers that are null until then.
class VUKEnterDataModeTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on paths in a folder
    // that was never created.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Opens the three-page set; `types` are the documents' stored form types.
    void open(const QStringList &types = {QStringLiteral("Census"), QStringLiteral("Census"), QStringLiteral("Census")},
        qint32 keyType = VUKEnterDataMode::KeyingType, const QString &defaultType = QStringLiteral("Census"))
    {
        // The configuration sits in a subfolder P1, apart from the batch file. The survey test
        // relies on this: it expects the project path to be the folder holding the configuration.
        const QString configPath = m_folder.filePath(QStringLiteral("P1/P1_config.xml"));
        ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("P1"))));
        QFile file(configPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The replacement works on a copy, so the constant text keeps its placeholder for the next
        // call.
        file.write(QByteArray(kConfiguration).replace("%DEFAULT%", defaultType.toUtf8()));
        // Closed before the manager reads it, so that buffered text has reached the disk.
        file.close();
        m_config = std::make_unique<VUKCConfigManager>(configPath);
        ASSERT_FALSE(m_config->lastLoadFailed());
        const QStringList pages{QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("p3.jpg")};
        VUKError error;
        // The batch file must exist before the data manager below is built on its path.
        ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(batchPath(), 42, QStringLiteral("Parish 1850"), pages, &error));
        m_data = std::make_unique<VUKDataManager>(batchPath());
        ASSERT_FALSE(m_data->lastReadFailed());
        // Documents count from 1 and the list from 0, so document 3 takes types.at(2). A list
        // shorter than three leaves the remaining documents with the type the new file gave them.
        for (qint64 doc = 1; doc <= types.size(); ++doc)
            m_data->setDocType(types.at(doc - 1), doc);
        m_info.setKeyType(keyType);
        m_info.setBatchOperator(QStringLiteral("keyer1"));
        m_info.setDocCount(3);
        // The empty first name shifts the list so that it can be read with document indexes: index
        // 1 is p1.jpg, index 3 is p3.jpg.
        m_info.setImageNames(QStringList{QString()} + pages);
        m_info.setImagePath(m_folder.path());
        m_info.setFilePath(batchPath());
        m_info.setConfigFileName(configPath);
        m_info.setIsBatchLoaded(true);
        m_info.setCurrentDocIndex(1);
        // Read back from the stored data rather than from the argument, so the mode starts from
        // the type the file really holds, "undefined" included.
        m_info.setCurrentDocType(m_data->docTypeForDocIndex(1));
        // Window and mode need each other. The window is built first because the mode's
        // constructor takes it by reference, and it learns of the mode through the pointer set
        // afterwards. The function passed here has the mode reload its data.
        m_window = std::make_unique<FakeWindow>(m_info, *m_data, [](VUKEnterDataMode &mode) { mode.reloadData(); });
        m_mode = std::make_unique<VUKEnterDataMode>(
            m_info, *m_data, *m_config, *m_window, m_prompts, m_defaults, &m_workflow);
        m_window->mode = m_mode.get();
        // Validator and page size are in place before the first reload, so document 1 is already
        // shown with them.
        m_mode->setValidator(&m_validator);
        m_mode->setPageSize(QSizeF(2000, 1000));
        m_mode->reloadData();
    }

    QString batchPath() const { return m_folder.filePath(QStringLiteral("Batch.xml")); }
    VUKEnterDataMode &mode() { return *m_mode; }
    // Looks the section up afresh on each call. Adding, deleting or selecting a section changes
    // the answer, so tests should not hold on to the reference across such steps.
    VUKDataSection &current() { return *m_mode->currentSection(); }

    // Goes through select, edit and set, in the order a keyer would, and works on whichever
    // section is current. It therefore moves the current cell as well as storing a value.
    void key(Cell cell, const QString &value)
    {
        current().setSelection(cell);
        current().beginEditing(cell);
        ASSERT_TRUE(current().setValue(cell, value));
    }

    // The stored header value of the document's section `section` at field `field`.
    QString storedHeader(qint64 doc, qint64 section, qint64 field)
    {
        // A missing section gives a marker text, which keeps it apart from a section that exists
        // but has nothing keyed in that field.
        const auto fields = m_data->headerFieldsWithDocIndex(doc, section);
        if (!fields)
            return QStringLiteral("<no section>");
        for (const VUKFieldPtr &f : *fields) {
            // Fields are matched by the order number of their line, so field 0 is Parish and field
            // 1 is Year. Empty values are passed over, and the search goes on to a later field of
            // the same line.
            if (f->line() && f->line()->lineOrder() == field && !f->value().isEmpty())
                return f->value();
        }
        return QString();
    }

    // Members are destroyed in reverse order: the mode first, then the window, later the data and
    // the configuration they were built on, and the folder last, once the objects using its files
    // are gone. Keep this order when adding members.
    QTemporaryDir m_folder;
    // Needs m_folder to be declared above it, since the path is made during construction. The
    // settings file lives in the test's folder, so a suppressed question in one test does not
    // silence it in another.
    VUKUserDefaults m_defaults{m_folder.filePath(QStringLiteral("prefs.ini"))};
    std::unique_ptr<VUKCConfigManager> m_config;
    std::unique_ptr<VUKDataManager> m_data;
    VUKBatchInfo m_info;
    VUKValidator m_validator;
    FakePrompts m_prompts;
    FakeWorkflow m_workflow;
    std::unique_ptr<FakeWindow> m_window;
    std::unique_ptr<VUKEnterDataMode> m_mode;
};

} // namespace

// A stored type stands unless it is empty or exactly "undefined". Otherwise the default is taken
// if the list has it in any case, and failing that the first listed type with the choice forced.
// With A and B listed, default "b" gives "b" unforced, while default "C" gives "A" forced.
TEST(VUKEnterDataModeRules, FormTypeOfADocument)
{
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    struct Row {
        // Describes the wrong behaviour the row guards against. It is printed only on failure, so
        // it reads as the fault found and not as the rule.
        const char *fault;
        QString stored, defaultType;
        QStringList types;
        QString type;
        bool forced;
    } rows[] = {
        {"a stored form type is replaced", "B", "A", ab, "B", false},
        {"an \"undefined\" document does not take the listed default", "undefined", "B", ab, "B", false},
        {"a default of \"undefined\" is used instead of forcing a choice", "undefined", "undefined", ab, "A", true},
        {"an empty stored type is kept", "", "undefined", ab, "A", true},
        {"a default differing only in case from a listed type forces a choice", "undefined", "b", ab, "b", false},
        {"a default that is not listed is used", "undefined", "C", ab, "A", true},
        {"a configuration without form types forces a choice among nothing", "undefined", "undefined", {}, "undefined",
            false},
        {"\"Undefined\" is taken for the undefined marker", "Undefined", "A", ab, "Undefined", false},
    };
    for (const Row &row : rows) {
        // The rule is a static function of its three arguments, so it can be checked without files
        // or a window.
        const auto choice = VUKEnterDataMode::formTypeForDocument(row.stored, row.defaultType, row.types);
        EXPECT_EQ(choice.type, row.type) << row.fault;
        EXPECT_EQ(choice.forced, row.forced) << row.fault;
    }
}

// Without a newly assigned type, a highlight that is on follows the form: off for a simple form,
// on for placed fields. One that is off is left alone. A type assigned at index 0 sets it from the
// form even when it was off; past index 0 the ordinary rule holds again.
TEST(VUKEnterDataModeRules, TheHighlightIsOffForASimpleForm)
{
    // An empty optional means "do not touch the highlight", which differs from false, meaning
    // "switch it off".
    const std::optional<bool> stays;
    const struct {
        const char *fault;
        bool assigned;
        qint64 docIndex;
        bool enabled;
        bool simpleForm;
        std::optional<bool> on;
    } rows[] = {
        {"a simple form keeps the highlight", false, 2, true, true, false},
        {"a form with placed fields loses the highlight", false, 2, true, false, true},
        {"a highlight that is off is switched on", false, 2, false, false, stays},
        {"a type assigned at index 0 leaves the highlight alone", true, 0, false, false, true},
        {"a type assigned at index 0 of a simple form leaves the highlight alone", true, 0, false, true, false},
        {"a type assigned past index 0 switches the highlight on", true, 1, false, false, stays},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(
            VUKEnterDataMode::highlightForDocument(row.assigned, row.docIndex, row.enabled, row.simpleForm), row.on)
            << row.fault;
    }
}

// Usable stored points are returned as they are; otherwise they are worked out from the form and
// page sizes. A form without entry fields keeps whatever four points it has, even unset ones, and
// gets four zeros if it has none.
TEST(VUKEnterDataModeRules, ReferencePoints)
{
    const QList<QPointF> stored{{10, 20}, {30, 40}, {10, 20}, {30, 40}};
    // A first x of -1 marks the points as not set, whatever the other three hold.
    const QList<QPointF> unset{{-1, 0}, {0, 0}, {0, 0}, {0, 0}};
    // The form is scaled to the page height and centred: 1000 by 1000 on a page 2000 by 1000 stays
    // 1000 wide, leaving 500 on either side, so x runs from 500 to 1500.
    const QList<QPointF> computed{{500, 0}, {1500, 0}, {500, 0}, {1500, 0}};
    // The result when a size of zero makes scaling impossible: the form is stretched over the
    // page's full width, 0 to 2000, and no division by zero reaches the points.
    const QList<QPointF> wholeWidth{{0, 0}, {2000, 0}, {0, 0}, {2000, 0}};
    // For a form with fields, four zeros count as unset. A zero first point alone does not: the
    // row starting {0, 0}, {30, 40} is kept.
    const QList<QPointF> zeros(4, QPointF());
    struct Row {
        const char *fault;
        QList<QPointF> stored;
        bool noEntryFields;
        QSizeF form, page;
        QList<QPointF> points;
    } rows[] = {
        {"stored points are recomputed", stored, false, {1000, 1000}, {2000, 1000}, stored},
        {"the square form is not centred on the wide page", {}, false, {1000, 1000}, {2000, 1000}, computed},
        {"unset stored points (first x -1) are kept", unset, false, {1000, 1000}, {2000, 1000}, computed},
        {"four zero points of a new batch file shrink every field to the corner", zeros, false, {1000, 1000},
            {2000, 1000}, computed},
        {"stored points whose first point is the origin are recomputed", {{0, 0}, {30, 40}, {0, 0}, {30, 40}}, false,
            {1000, 1000}, {2000, 1000}, {{0, 0}, {30, 40}, {0, 0}, {30, 40}}},
        {"four zero points of a form without fields are recomputed", zeros, true, {1000, 1000}, {2000, 1000}, zeros},
        {"stored points of a form without fields are replaced", unset, true, {1000, 1000}, {2000, 1000}, unset},
        {"a form without fields and without points gets no zero points", {}, true, {1000, 1000}, {2000, 1000}, zeros},
        {"a zero form size gives points that are not numbers", {}, false, {0, 0}, {2000, 1000}, wholeWidth},
        {"a zero page height divides by zero", {}, false, {1000, 1000}, {2000, 0}, wholeWidth},
    };
    for (const Row &row : rows)
        EXPECT_EQ(VUKEnterDataMode::referencePoints(row.stored, row.noEntryFields, row.form, row.page), row.points)
            << row.fault;
}

TEST_F(VUKEnterDataModeTest, AnUndefinedDocumentForcesThePickerAndGetsUndefinedBackWhenLeftWithoutChoosing)
{
    // With the default "undefined" as well, no type can be derived for document 1. That is the
    // case in which the first listed type is shown and the choice is forced.
    open({QStringLiteral("undefined"), QStringLiteral("Census"), QStringLiteral("Census")},
        VUKEnterDataMode::KeyingType, QStringLiteral("undefined"));
    EXPECT_TRUE(mode().forceSelection());
    EXPECT_EQ(m_info.currentDocType(), QStringLiteral("Census")) << "shown with the first form type";
    // While the choice is still forced, the type on show is only provisional, so leaving writes
    // "undefined" back to the stored data.
    mode().hideContent();
    EXPECT_EQ(m_data->docTypeForDocIndex(1), QStringLiteral("undefined"));

    // Shown again, the keyer is made to choose again; choosing ends the
    // forcing and leaving then keeps the choice.
    QSignalSpy pickerRequests(&mode(), &VUKEnterDataMode::formTypePickerRequested);
    mode().reloadData();
    // The spy was made after the first showing, so the single request counted here comes from the
    // second one.
    EXPECT_EQ(pickerRequests.size(), 1);
    EXPECT_TRUE(mode().forceSelection());
    mode().chooseFormType(QStringLiteral("Notes"));
    EXPECT_FALSE(mode().forceSelection());
    EXPECT_EQ(m_data->docTypeForDocIndex(1), QStringLiteral("Notes"));
    EXPECT_EQ(m_data->layoutForDocWithIndex(1, QStringLiteral("Notes")), 1) << "a page without layout gets layout 1";
    mode().hideContent();
    EXPECT_EQ(m_data->docTypeForDocIndex(1), QStringLiteral("Notes"));
}

TEST_F(VUKEnterDataModeTest, KeysDocumentsForwardAndBack)
{
    open();
    EXPECT_EQ(mode().sectionCount(), 1) << "a document without stored sections still gets one";
    EXPECT_EQ(mode().selectedMediaURL(), QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("p1.jpg"))));
    EXPECT_EQ(mode().nextButtonTitleKey(), QStringLiteral("DataEntryNextImage"));
    // A record is keyed on purpose. On a form with records, header values alone would raise a
    // question and hold up the move.
    key({D, 0, 1}, QStringLiteral("Smith"));
    mode().navigateNext();
    EXPECT_TRUE(m_prompts.alerts.empty());
    EXPECT_EQ(m_info.currentDocIndex(), 2);
    EXPECT_TRUE(m_data->isDocumentComplete(1));

    key({D, 0, 1}, QStringLiteral("Jones"));
    m_window->selectPrevDocument();
    EXPECT_EQ(m_info.currentDocIndex(), 1) << "a keying set goes back without asking";
    EXPECT_EQ(current().entry(D, 0, 1)->value(), QStringLiteral("Smith"));
    // Page 1 has nothing before it, so the backward arrow is off; on page 2 it is on again.
    EXPECT_FALSE(mode().pageArrows().previous);
    m_window->selectNextDocument();
    EXPECT_EQ(current().entry(D, 0, 1)->value(), QStringLiteral("Jones"));
    EXPECT_TRUE(mode().pageArrows().previous);
}

// A set opened again resumes where keying stopped on the page it opens at;
// pages reached from there open at their first field.
TEST_F(VUKEnterDataModeTest, ASetOpenedAgainResumesWhereKeyingStopped)
{
    open();
    EXPECT_EQ(current().currentCell(), (Cell{H, 0, 1})) << "a page with nothing keyed";
    key({H, 0, 1}, QStringLiteral("St Mary"));
    // Surname is the last value keyed, in column 1, so reopening is expected to land on column 2,
    // Age. The record also lets the later move go ahead without a question.
    key({D, 0, 1}, QStringLiteral("Smith"));
    // The set is left and opened again at the same page.
    mode().hideContent();
    mode().reloadData();
    EXPECT_EQ(current().currentCell(), (Cell{D, 0, 2})) << "after the last keyed field";
    // A page reached from there, and the resumed page reached again, start at their first field.
    mode().navigateNext();
    EXPECT_TRUE(m_prompts.alerts.empty());
    ASSERT_EQ(m_info.currentDocIndex(), 2);
    EXPECT_EQ(current().currentCell(), (Cell{H, 0, 1}));
    m_window->selectPrevDocument();
    EXPECT_EQ(current().currentCell(), (Cell{H, 0, 1})) << "going back is no reopening";
}

TEST_F(VUKEnterDataModeTest, OnlyHeaderValuesOnAFormWithRecordsAskBeforeLeaving)
{
    open();
    key({H, 0, 1}, QStringLiteral("St Mary"));
    mode().navigateNext();
    ASSERT_EQ(m_prompts.alerts.size(), 1u);
    // Code 0 is cancel and 1 is consent throughout these tests. The second argument stands for the
    // ticked "do not ask again" box.
    EXPECT_EQ(m_prompts.answer(0, true), QStringLiteral("NoRecordsEntered_Message"));
    EXPECT_EQ(m_info.currentDocIndex(), 1) << "cancelling stays";
    EXPECT_FALSE(m_data->isDocumentComplete(1));
    EXPECT_TRUE(m_defaults.boolForKey(VUKEnterDataMode::NoRecordsKey)) << "the ticked box is kept even on cancel";

    // The header is still the only thing keyed. The move now succeeds because the stored
    // preference silences the question, not because the data changed.
    mode().navigateNext();
    EXPECT_TRUE(m_prompts.alerts.empty()) << "no second warning once suppressed";
    EXPECT_EQ(m_info.currentDocIndex(), 2);
}

TEST_F(VUKEnterDataModeTest, SectionsAddedAndDeletedAreRenumberedInTheStoredData)
{
    open();
    QStringList titlesChanged;
    key({H, 0, 1}, QStringLiteral("first"));
    // The new section becomes the current one, so the value keyed next goes into it and not into
    // the one before.
    mode().addSectionAfterCurrent();
    key({H, 0, 1}, QStringLiteral("second"));
    mode().addSectionAfterCurrent();
    key({H, 0, 1}, QStringLiteral("third"));
    ASSERT_EQ(mode().sectionCount(), 3);

    // A section added after section 0 of three: the old 1 and 2 become 2 and
    // 3, also when they were not opened since the document was shown.
    mode().reloadData();
    // The reload has put section 0 back in front, so the new section takes index 1. The stored
    // values must then read first, new, second, third.
    mode().addSectionAfterCurrent();
    ASSERT_EQ(mode().sectionCount(), 4);
    EXPECT_EQ(mode().currentSectionIndex(), 1);
    // A section's own index has to match its place in the list; stored data is addressed by that
    // number.
    for (qint64 n = 0; n < 4; ++n)
        EXPECT_EQ(mode().section(n)->sectionIndex(), n);
    key({H, 0, 1}, QStringLiteral("new"));
    EXPECT_EQ(storedHeader(1, 0, 0), QStringLiteral("first"));
    EXPECT_EQ(storedHeader(1, 1, 0), QStringLiteral("new"));
    EXPECT_EQ(storedHeader(1, 2, 0), QStringLiteral("second"));
    EXPECT_EQ(storedHeader(1, 3, 0), QStringLiteral("third"));

    // Deleting section 2 of four: section 3 becomes 2 and section 1 is current.
    VUKDataSection *doomed = mode().section(2);
    // The test removes the stored tables itself and then asks the mode to drop the section and
    // renumber the rest. The table ids are read from the section, so this comes before
    // deleteSection().
    m_data->deleteSectionDataForTableId(doomed->headerTableId());
    m_data->deleteSectionDataForTableId(doomed->detailTableId());
    mode().deleteSection(doomed);
    ASSERT_EQ(mode().sectionCount(), 3);
    EXPECT_EQ(mode().currentSectionIndex(), 1);
    EXPECT_EQ(storedHeader(1, 2, 0), QStringLiteral("third"));
    // Asks for the old last number: a leftover copy there would mean the section was duplicated
    // instead of moved down.
    EXPECT_EQ(storedHeader(1, 3, 0), QStringLiteral("<no section>"));
    EXPECT_EQ(m_data->countOfSectionsWithDocIndex(1, QStringLiteral("Census")), 3);

    // Shown again, the document has its three sections in order.
    mode().reloadData();
    ASSERT_EQ(mode().sectionCount(), 3);
    mode().selectSectionAtIndex(2);
    EXPECT_EQ(current().entry(H, 0, 1)->value(), QStringLiteral("third"));
    mode().deleteSection(mode().section(0));
    EXPECT_EQ(mode().sectionCount(), 3) << "section 0 is never deleted";
}

TEST_F(VUKEnterDataModeTest, ASectionsOwnAddAndDeleteReachTheMode)
{
    open();
    key({D, 0, 1}, QStringLiteral("Smith"));
    current().addSection(false);
    ASSERT_EQ(mode().sectionCount(), 2);
    ASSERT_EQ(mode().currentSectionIndex(), 1);
    key({D, 0, 1}, QStringLiteral("Jones"));
    // The section being deleted is the one whose method is running. The mode has to let that call
    // return before the object goes away, and the test fetches current() anew afterwards.
    current().deleteSection(); // the section asks from inside its own action
    ASSERT_EQ(mode().sectionCount(), 1);
    EXPECT_EQ(mode().currentSectionIndex(), 0);
    // Smith was already in section 0 and Jones joins it from the deleted section 1, which makes
    // two.
    EXPECT_EQ(current().recordCount(), 2) << "the records went to the previous section";
    EXPECT_EQ(m_data->countOfSectionsWithDocIndex(1, QStringLiteral("Census")), 1);
}

// The error is put in the middle one of three sections while the last is current. Landing on
// section 1 therefore shows that the mode searched for the cell and did not just stay where it
// was.
TEST_F(VUKEnterDataModeTest, TheValidationNoticeStopsLeavingAndLandsOnTheFirstInvalidCell)
{
    open();
    key({D, 0, 1}, QStringLiteral("Smith"));
    mode().addSectionAfterCurrent();
    mode().addSectionAfterCurrent();
    mode().selectSectionAtIndex(1);
    // Age carries the integer rule, so "forty" is stored but invalid.
    key({D, 0, 2}, QStringLiteral("forty"));
    mode().selectSectionAtIndex(2);
    EXPECT_EQ(mode().nextButtonTitleKey(), QStringLiteral("DataEntryNextImage"));
    // Set beforehand, so that the later check can see the refused move take the mark away again.
    m_data->setDocumentCompleteForDocIndex(1, true);

    mode().navigateNext();
    ASSERT_EQ(m_prompts.validation.size(), 1u);
    EXPECT_EQ(m_info.currentDocIndex(), 1);
    EXPECT_FALSE(m_data->isDocumentComplete(1)) << "a complete document with an invalid field becomes incomplete";
    // The jump to the invalid cell is expected once the notice is closed.
    m_prompts.endValidation();
    EXPECT_EQ(mode().currentSectionIndex(), 1);
    EXPECT_EQ(current().currentCell(), (Cell{D, 0, 2}));

    // The main window's own move is refused the same way.
    m_window->selectNextDocument();
    EXPECT_EQ(m_info.currentDocIndex(), 1);
    // The first notice was taken off the queue by endValidation(), so this one belongs to the
    // window's move.
    EXPECT_EQ(m_prompts.validation.size(), 1u);
}

TEST_F(VUKEnterDataModeTest, AnInvalidFieldInASectionNotYetOpenedStillStopsLeaving)
{
    open();
    key({D, 0, 1}, QStringLiteral("Smith"));
    mode().addSectionAfterCurrent();
    key({D, 0, 2}, QStringLiteral("forty"));
    mode().reloadData(); // section 1 is not loaded again until asked
    // The section on show holds only the valid Smith. The refusal has to come from section 1,
    // whose "forty" is known only from the stored data.
    m_window->selectNextDocument();
    EXPECT_EQ(m_info.currentDocIndex(), 1);
    EXPECT_EQ(m_prompts.validation.size(), 1u);
}

// The search for errors has a direction. The only error is Year in section 0, so looking forward
// from section 1 finds nothing and stays, while looking back reaches section 0 and selects the
// cell.
TEST_F(VUKEnterDataModeTest, NextInvalidBeyondTheLastSectionStaysInsideItWhenOnlyAnEarlierOneHasErrors)
{
    open();
    key({H, 0, 2}, QStringLiteral("18x0"));
    mode().addSectionAfterCurrent();
    key({H, 0, 1}, QStringLiteral("ok"));
    mode().goToNextInvalidSection();
    EXPECT_EQ(mode().currentSectionIndex(), 1) << "no wrap-around to an earlier section";
    mode().goToPrevInvalidSection();
    EXPECT_EQ(mode().currentSectionIndex(), 0);
    EXPECT_EQ(current().currentCell(), (Cell{H, 0, 2}));
}

TEST_F(VUKEnterDataModeTest, FinishingAKeyingSetMarksItForSubmissionAndReturnsToTheImageSets)
{
    open();
    // The first two rounds move on to the next page. The third is at the last page, so it asks
    // about submitting and stays.
    for (int doc = 1; doc <= 3; ++doc) {
        key({D, 0, 1}, QStringLiteral("Name%1").arg(doc));
        mode().navigateNext();
    }
    EXPECT_EQ(mode().nextButtonTitleKey(), QStringLiteral("DataEntryNextBatch"));
    ASSERT_EQ(m_prompts.alerts.size(), 1u);
    EXPECT_EQ(m_prompts.answer(0, true), QStringLiteral("Submit_Message"));
    EXPECT_TRUE(m_data->isDocumentComplete(3)) << "cancelling leaves the last document complete";
    EXPECT_FALSE(m_info.isCompleteBatch());
    EXPECT_FALSE(m_info.isMarkedToSubmit());
    EXPECT_TRUE(m_window->tabsSelected.isEmpty());
    EXPECT_TRUE(m_defaults.boolForKey(VUKEnterDataMode::SubmitCloseKey));

    // Cancelling with the box ticked stored the preference, so this call goes straight through:
    // the set is marked and the window is sent to the image sets.
    mode().navigateNext();
    EXPECT_TRUE(m_prompts.alerts.empty()) << "suppressed: no second confirmation";
    EXPECT_TRUE(m_info.isCompleteBatch());
    EXPECT_TRUE(m_info.isMarkedToSubmit());
    EXPECT_EQ(m_window->tabsSelected, QList<std::int32_t>{VUKMainWindowControlling::ImageSetMode});
    EXPECT_TRUE(m_workflow.begun.isEmpty()) << "a keying set has no survey";
}

TEST_F(VUKEnterDataModeTest, AReviewSetGoesThroughTheSurveyAndTheBackwardWarning)
{
    // Notes has header fields only, so keying just the header raises no question about missing
    // records here.
    open({QStringLiteral("Notes"), QStringLiteral("Notes"), QStringLiteral("Notes")}, VUKEnterDataMode::ReviewType);
    // Silences the submit confirmation in advance, so the last step leads directly to the survey.
    m_defaults.setObject(VUKEnterDataMode::SubmitCloseKey, true);
    m_window->selectNextDocument();
    EXPECT_EQ(m_prompts.answer(1), QStringLiteral("ReviewAllFieldsMsg")) << "a field not yet reviewed";
    EXPECT_EQ(m_info.currentDocIndex(), 1);
    // Keying a value counts as reviewing the field, which is what lets these moves pass where the
    // one above was held back.
    for (int doc = 1; doc <= 2; ++doc) {
        key({H, 0, 1}, QStringLiteral("seen"));
        m_window->selectNextDocument();
    }
    ASSERT_EQ(m_info.currentDocIndex(), 3);

    // Back from an incomplete document asks first; yes moves back exactly once.
    m_window->selectPrevDocument();
    // Asking does not move: the index changes only after the answer, and only for code 1.
    EXPECT_EQ(m_info.currentDocIndex(), 3);
    EXPECT_EQ(m_prompts.answer(0), QStringLiteral("Warning_ReviewDataLoss"));
    EXPECT_EQ(m_info.currentDocIndex(), 3);
    m_window->selectPrevDocument();
    EXPECT_EQ(m_prompts.answer(1), QStringLiteral("Warning_ReviewDataLoss"));
    EXPECT_EQ(m_info.currentDocIndex(), 2);
    // Document 2 was completed on the way forward. It is made incomplete again so that going back
    // has a reason to ask a second time.
    m_data->setDocumentCompleteForDocIndex(2, false);
    m_window->selectPrevDocument();
    EXPECT_EQ(m_info.currentDocIndex(), 2) << "the confirmation is used once";
    // Refuses the pending question, which also empties the queue for the steps that follow.
    m_prompts.answer(0);

    m_window->selectNextDocument();
    ASSERT_EQ(m_info.currentDocIndex(), 3);
    key({H, 0, 1}, QStringLiteral("seen"));
    mode().navigateNext();
    ASSERT_EQ(m_workflow.begun.size(), 1);
    EXPECT_EQ(m_workflow.begun.first(), m_folder.filePath(QStringLiteral("P1")) + u'|' + batchPath());
    EXPECT_FALSE(m_info.isMarkedToSubmit()) << "marked only after the survey";
    // Ends the survey by hand. Until then the set must stay unmarked, so a survey that is still
    // open cannot lead to a submission.
    m_workflow.pending->surveyDidEnd();
    EXPECT_TRUE(m_info.isCompleteBatch());
    EXPECT_TRUE(m_info.isMarkedToSubmit());
    EXPECT_EQ(m_window->nextMode(), VUKMainWindowControlling::ImageSetMode);
}

// A reviewer's page: the keyboard waits in the first field without
// reviewing it; a keyer's page selects its first field at once.
TEST_F(VUKEnterDataModeTest, AReviewPageWaitsInItsFirstFieldWithoutReviewingIt)
{
    open({QStringLiteral("Notes"), QStringLiteral("Notes"), QStringLiteral("Notes")}, VUKEnterDataMode::ReviewType);
    VUKDataSection *shown = mode().currentSection();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->currentCell(), (VUKDataSection::Cell{H, 0, 1}));
    ASSERT_NE(shown->entry(H, 0, 1), nullptr);
    // Reading the entry must not change it either: the audit state is meant to change through the
    // reviewer's own action, not through display.
    EXPECT_EQ(shown->entry(H, 0, 1)->auditState(), VUKFieldEntry::NotReviewed) << "showing the page reviewed it";
    EXPECT_FALSE(shown->isReviewComplete());
}

TEST_F(VUKEnterDataModeTest, AReviewSetWhoseSurveyCannotBeShownIsStillFinished)
{
    open({QStringLiteral("Notes"), QStringLiteral("Notes"), QStringLiteral("Notes")}, VUKEnterDataMode::ReviewType);
    m_workflow.shows = false;
    // Calls the finishing step directly, without keying the pages. The survey is tried once, and
    // its false result means that no end will be reported, so the set has to be marked at once.
    mode().autosubmitWithSubmissionSurvey(true);
    EXPECT_EQ(m_workflow.begun.size(), 1);
    EXPECT_TRUE(m_info.isMarkedToSubmit());
}

TEST_F(VUKEnterDataModeTest, AFormTypeWithoutFieldsCompletesTheDocumentAndMovesOn)
{
    open();
    // Announces the picker before the choice, in the order the window would, so chooseFormType()
    // is treated as a choice from an open picker.
    mode().formTypePickerWillOpen();
    mode().chooseFormType(QStringLiteral("None"));
    // Already complete before the notice is answered; the answer below only brings the move to the
    // next page.
    EXPECT_TRUE(m_data->isDocumentComplete(1));
    ASSERT_EQ(m_prompts.alerts.size(), 1u);
    EXPECT_FALSE(m_prompts.alerts.front().alert.alternateButton.has_value()) << "a notice with one button";
    EXPECT_EQ(m_prompts.answer(1), QStringLiteral("Warning_NoAdditionalData"));
    EXPECT_EQ(m_info.currentDocIndex(), 2);
}

TEST_F(VUKEnterDataModeTest, ChoosingTheSameFormTypeInAnotherCaseKeepsTheDataAndTheSections)
{
    open();
    key({D, 0, 1}, QStringLiteral("Smith"));
    // Counts layouts from here on, leaving out the one made by open(). Types are compared without
    // regard to case, so "CENSUS" causes none and "Notes" exactly one.
    QSignalSpy resets(&mode(), &VUKEnterDataMode::sectionsReset);
    mode().formTypePickerWillOpen();
    mode().chooseFormType(QStringLiteral("CENSUS"));
    EXPECT_EQ(resets.size(), 0) << "not reloaded";
    EXPECT_EQ(current().entry(D, 0, 1)->value(), QStringLiteral("Smith"));

    mode().formTypePickerWillOpen();
    mode().chooseFormType(QStringLiteral("Notes"));
    EXPECT_EQ(resets.size(), 1) << "another form type lays the document out anew";
    EXPECT_EQ(m_info.currentDocType(), QStringLiteral("Notes"));
}

TEST_F(VUKEnterDataModeTest, PagesTheSetHasNoNameForHaveNoAddress)
{
    open();
    // The set still counts three documents but now names only page 1, so document 2 can be reached
    // and has no file.
    m_info.setImageNames({QString(), QStringLiteral("p1.jpg")});
    m_window->selectNextDocument();
    ASSERT_EQ(m_info.currentDocIndex(), 2);
    EXPECT_TRUE(mode().selectedMediaURL().isEmpty());
    // The empty name at index 0 is a placeholder and gives no address.
    EXPECT_EQ(mode().pageURLs().size(), 1);
}

// Keys run 1 to 9 for indexes 0 to 8, then 0 for index 9, then A to Z for 10 to 35. Indexes
// outside that range, negative ones included, have no key.
TEST(VUKFormTypesListRules, ShortcutKeys)
{
    const struct {
        qsizetype index;
        const char *key;
    } rows[] = {{0, "1"}, {8, "9"}, {9, "0"}, {10, "A"}, {35, "Z"}, {36, ""}, {-1, ""}};
    for (const auto &row : rows)
        EXPECT_EQ(VUKFormTypesList::keyEquivalentForFormTypeAtIndex(row.index), QString::fromLatin1(row.key))
            << "index " << row.index;
    // Twelve items use the keys up to B at index 11. Q would belong to index 26, so it finds
    // nothing here.
    QList<VUKFormTypesList::Item> items(12);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i].shortcut = VUKFormTypesList::keyEquivalentForFormTypeAtIndex(i);
    EXPECT_EQ(VUKFormTypesList::indexForKey(items, QStringLiteral("a")), 10) << "typed in lower case";
    EXPECT_EQ(VUKFormTypesList::indexForKey(items, QStringLiteral("0")), 9);
    EXPECT_EQ(VUKFormTypesList::indexForKey(items, QStringLiteral("Q")), -1);
    EXPECT_EQ(VUKFormTypesList::indexForKey(items, QString()), -1);
}

// A null result means that the box is left out. The request to choose appears only while no form
// type is highlighted, not for a type that lacks a description.
TEST(VUKFormTypesListRules, TheDescriptionBoxShowsNothingEmpty)
{
    const QString ask = QStringLiteral("Choose a form type");
    const struct {
        const char *fault;
        const char *type;
        const char *configured;
        QString expected;
    } rows[] = {
        {"no form type highlighted: asked to choose", "", "", ask},
        {"a description shown, its entities unescaped", "Census", "&lt;b&gt;A census&lt;/b&gt;",
            QStringLiteral("<b>A census</b>")},
        {"a form type without description leaves no empty box", "Census", "", QString()},
        {"white space is no description", "Census", " \n ", QString()},
    };
    for (const auto &row : rows) {
        const QString shown = VUKFormTypesList::descriptionHtml(
            QString::fromLatin1(row.type), QString::fromLatin1(row.configured), ask);
        EXPECT_EQ(shown, row.expected) << row.fault;
        // Qt treats a null and an empty string as equal, so the comparison above cannot tell them
        // apart; this check does.
        EXPECT_EQ(shown.isNull(), row.expected.isNull()) << row.fault;
    }
}

TEST_F(VUKEnterDataModeTest, FormTypesWithFieldsComeFirstAndTheCurrentOneIsMarkedUnlessForced)
{
    open();
    const auto items = VUKFormTypesList::items(*m_config, QStringLiteral("NOTES"), false);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).type, QStringLiteral("Census"));
    EXPECT_EQ(items.at(1).type, QStringLiteral("Notes"));
    EXPECT_TRUE(items.at(1).current) << "the current type differing in case";
    EXPECT_EQ(items.at(2).type, QStringLiteral("None"));
    EXPECT_FALSE(items.at(2).hasEntryFields);
    // The shortcut follows the position in the list, so a type without fields still gets one.
    EXPECT_EQ(items.at(2).shortcut, QStringLiteral("3"));
    for (const auto &item : VUKFormTypesList::items(*m_config, QStringLiteral("Notes"), true))
        EXPECT_FALSE(item.current) << "nothing preselected when the keyer must choose";
}

TEST_F(VUKEnterDataModeTest, AFormTypeWithoutFieldsOnTheLastPageOffersToFinishTheSet)
{
    open({QStringLiteral("Census"), QStringLiteral("Census"), QStringLiteral("Census")});
    // Pages 1 and 2 are keyed normally, so the choice of None below falls on the last page, where
    // there is no next page to move to.
    for (int doc = 1; doc <= 2; ++doc) {
        key({D, 0, 1}, QStringLiteral("Name"));
        mode().navigateNext();
    }
    ASSERT_EQ(m_info.currentDocIndex(), 3);
    mode().formTypePickerWillOpen();
    mode().chooseFormType(QStringLiteral("None"));
    ASSERT_EQ(m_prompts.alerts.size(), 1u);
    EXPECT_EQ(m_prompts.answer(0, true), QStringLiteral("Warning_NoAdditionalDataSubmit"));
    // The document stays complete even though finishing the set was cancelled; the two are decided
    // separately.
    EXPECT_TRUE(m_data->isDocumentComplete(3));
    EXPECT_FALSE(m_info.isMarkedToSubmit()) << "cancelled: the set stays open";
    EXPECT_TRUE(m_window->tabsSelected.isEmpty());
    EXPECT_TRUE(m_defaults.boolForKey(VUKEnterDataMode::NoAdditionalDataSubmitKey));

    // Suppressed: the next such choice finishes the set without asking.
    mode().formTypePickerWillOpen();
    mode().chooseFormType(QStringLiteral("None"));
    EXPECT_TRUE(m_prompts.alerts.empty());
    EXPECT_TRUE(m_info.isCompleteBatch());
    EXPECT_TRUE(m_info.isMarkedToSubmit());
    EXPECT_EQ(m_window->tabsSelected, QList<std::int32_t>{VUKMainWindowControlling::ImageSetMode});
}
