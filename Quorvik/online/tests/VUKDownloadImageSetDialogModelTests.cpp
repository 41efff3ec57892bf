// What the download dialog decides, without widgets: its lists, filters and
// sort orders with their preferences, cell texts, limits, the language asked
// for, the description page and what the end of a run does.
#include "VUKBundle.h"
#include "VUKDownloadImageSetDialogModel.h"
#include "VUKDownloadProjectsTableModel.h"
#include "VUKTestEnvironment.h"
#include "VUKUserDefaults.h"
#include "VUKWebServicesError.h"

#include <QAbstractItemModelTester>
#include <QIcon>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Model = VUKDownloadImageSetDialogModel;
using Tab = Model::Tab;

// The percentage is fixed at 0.375 and the counts default to three sets to key and none to
// arbitrate or review. A record made with the defaults therefore belongs in the keying list alone;
// a test that needs the review list has to pass the last two counts.
VUKWProjectRecord project(const QString &id, const QString &name, const QString &language, qint64 difficulty,
    const QString &locations, qint64 toKey = 3, qint64 toArbitrate = 0, qint64 toReview = 0)
{
    // The counts go in as key, arbitrate, review. They are of one type, so two of them swapped
    // would still compile and show up only as projects in the wrong list.
    return VUKWProjectRecord(
        id, name, "About " + name, language, toKey, toArbitrate, toReview, 0.375, difficulty, locations);
}

// Four projects have sets to key; P4 has none, but 1 to arbitrate and 2 to review, so the two
// lists share no project. P5 carries the odd values: a lower-case name, a negative difficulty, a
// language code without a name of its own and no location. Changing a record shifts the counts,
// row numbers and orders expected in many tests below.
QList<VUKWProjectRecord> someProjects()
{
    // The records are deliberately out of name order, so that a list left unsorted cannot pass for
    // a sorted one.
    return {project("P1", "Texas births", "EN", 1, "USA;USATX"), project("P2", "Berlin deaths", "DE", 3, "DEU"),
        project("P3", "Ohio census", "EN", 7, "USAOH;USA"), project("P4", "Only review", "EN", 2, "SWE", 0, 1, 2),
        project("P5", "alpha parish", "XX", -2, "")};
}

class DialogModelTest : public testing::Test {
protected:
    void SetUp() override { m_preferences = makePreferences(); }
    std::unique_ptr<VUKUserDefaults> makePreferences()
    {
        // Each call opens the same file under the test home, in contrast to freshPreferences,
        // which names its file by row.
        return std::make_unique<VUKUserDefaults>(VUKTestEnvironment::homePath() + "/download-preferences.plist");
    }
    // Empty preferences of their own, one file per table row.
    static std::unique_ptr<VUKUserDefaults> freshPreferences(int row)
    {
        auto preferences = std::make_unique<VUKUserDefaults>(
            VUKTestEnvironment::homePath() + QString("/download-row-%1.plist").arg(row));
        // Clears whatever a file of that name already holds, so that a row that saves nothing
        // really tests the defaults.
        preferences->resetPersistentValues();
        return preferences;
    }
    // The model works on the caller's preferences by reference, so they must outlive it. Two
    // models made one after the other on the same preferences stand for a dialog closed and opened
    // again. No list is built here: a test calls buildList when it needs rows.
    std::unique_ptr<Model> model(VUKUserDefaults &preferences, int role = 1)
    {
        auto made = std::make_unique<Model>(preferences);
        made->setRole(role);
        made->setProjects(someProjects());
        made->setMaxDownload(10);
        return made;
    }
    // Keeps the order of the rows, so one comparison checks both which projects are in the list
    // and how they are sorted.
    static QStringList names(const Model &m, Tab tab)
    {
        QStringList list;
        for (const auto &p : m.rows(tab))
            list.append(p.projectName());
        return list;
    }
    std::unique_ptr<VUKUserDefaults> m_preferences;
};

TEST(DownloadLanguage, TheFirstPreferredLanguageWhenTheListKnowsItElseEnglish)
{
    // Only the first entry counts: {"sv", "de"} gives SV. It has to match as a whole: "de-CH" is
    // not shortened to "de" and falls back to EN, as do an empty list and "*".
    const struct {
        QStringList preferred;
        const char *asked;
    } cases[] = {{{"de"}, "DE"}, {{"sv", "de"}, "SV"}, {{"de-CH"}, "EN"}, {{"pt"}, "EN"}, {{}, "EN"}, {{"*"}, "EN"}};
    for (const auto &c : cases)
        EXPECT_EQ(Model::languageForPreferredLanguages(c.preferred), c.asked) << c.preferred.join(",").toStdString();
}

TEST_F(DialogModelTest, ListsHoldTheProjectsOfTheirTabSortedByNameAndFillTheFilters)
{
    // Role 2 is the reviewer, who has both lists; the default role 1 is the keyer.
    auto m = model(*m_preferences, 2);
    m->buildList(Tab::Keying);
    m->buildList(Tab::Arbitration);
    // "alpha parish" comes before "Berlin deaths" because case is ignored; by character code the
    // lower-case name would come last. "Only review" is absent, having nothing to key.
    EXPECT_EQ(names(*m, Tab::Keying), (QStringList{"alpha parish", "Berlin deaths", "Ohio census", "Texas births"}));
    EXPECT_EQ(names(*m, Tab::Arbitration), QStringList{"Only review"});
    EXPECT_EQ(m->tabTitle(Tab::Keying), "Key (4)");
    EXPECT_EQ(m->tabTitle(Tab::Arbitration), "Review (1)");

    // The location codes are split at the semicolons and each is offered once: "USA;USATX", "DEU"
    // and "USAOH;USA" give four codes, and the empty key in front stands for no restriction. P5,
    // without a location, adds nothing.
    const auto &locations = m->filter(Tab::Keying, "Location").filters();
    EXPECT_EQ(locations.keys(), (QStringList{"", "DEU", "USA", "USAOH", "USATX"}));
    EXPECT_EQ(locations.value(""), "All projects");
    // The entry of a state starts with a dash, which sets it off below its country in the menu.
    EXPECT_TRUE(locations.value("USATX").startsWith(" - "));
    EXPECT_FALSE(m->filter(Tab::Keying, "Location").filters().contains("SWE")); // a project of the other tab
    EXPECT_EQ(m->filter(Tab::Keying, "Difficulty").filters().value("7"), "Normal");
    EXPECT_EQ(m->filter(Tab::Keying, "Language").filters().value("XX"), "Other language");
}

TEST_F(DialogModelTest, FiltersSelectByLanguageDifficultyAndLocationPrefix)
{
    auto m = model(*m_preferences);
    // The first build fills the filters from the projects; the builds after it apply what was
    // selected.
    m->buildList(Tab::Keying);
    m->filter(Tab::Keying, "Location").setSelected("USA");
    m->buildList(Tab::Keying);
    // Both projects list USA among their codes, P1 in first place and P3 in last, so the place of
    // the code in the list does not matter.
    EXPECT_EQ(names(*m, Tab::Keying), (QStringList{"Ohio census", "Texas births"}));
    m->filter(Tab::Keying, "Location").setSelected("USATX");
    m->buildList(Tab::Keying);
    EXPECT_EQ(names(*m, Tab::Keying), QStringList{"Texas births"});
    // The filters narrow the list together. With the location open again, EN leaves Texas births
    // and Ohio census, and difficulty 7 leaves Ohio census of these.
    m->filter(Tab::Keying, "Location").setSelected("");
    m->filter(Tab::Keying, "Language").setSelected("EN");
    m->filter(Tab::Keying, "Difficulty").setSelected("7");
    m->buildList(Tab::Keying);
    EXPECT_EQ(names(*m, Tab::Keying), QStringList{"Ohio census"});
    // The tab's title counts the rows left after filtering, not the projects of the tab.
    EXPECT_EQ(m->tabTitle(Tab::Keying), "Key (1)");
    // No buildList follows: clearing the filters rebuilds the list by itself, and the four rows
    // are back.
    m->clearAllFilters();
    EXPECT_EQ(m->rows(Tab::Keying).size(), 4);
}

TEST_F(DialogModelTest, FilterSelectionsAreKeptInThePreferencesAndAValueNoLongerOfferedSelectsNothing)
{
    {
        // The block ends the first model before the preferences are read, so the second model can
        // learn of the selections through the preferences alone.
        auto m = model(*m_preferences, 2);
        m->buildList(Tab::Keying);
        m->filter(Tab::Keying, "Language").setSelected("DE");
        m->filter(Tab::Keying, "Difficulty").setSelected("3");
        // A null selection is different from the empty key for all projects: saving it leaves no
        // object under its key, which is checked below with isValid.
        m->filter(Tab::Arbitration, "Location").setSelected(QString());
        m->saveFilterSelections();
    }
    EXPECT_EQ(m_preferences->stringForKey("KeyingLanguageFilter"), "DE");
    EXPECT_EQ(m_preferences->stringForKey("KeyingDifficultyFilter"), "3");
    EXPECT_EQ(m_preferences->stringForKey("KeyingLocationFilter"), "");
    EXPECT_FALSE(m_preferences->objectForKey("ArbitrateLocationFilter").isValid());

    m_preferences->setObject("KeyingDifficultyFilter", "4"); // no project has it any more
    // Berlin deaths is DE with difficulty 3, so the saved language is still offered and the saved
    // difficulty, now 4, is not.
    auto again = model(*m_preferences);
    again->buildList(Tab::Keying);
    // Restoring comes after the build because a saved value is checked against the values the
    // filter offers, and the build is what fills these.
    again->restoreFilterSelections();
    EXPECT_EQ(again->filter(Tab::Keying, "Language").selected(), "DE");
    // The value is dropped to null instead of being kept. Had 4 stayed selected, the list built
    // next would be empty, with no entry of the menu to explain it.
    EXPECT_TRUE(again->filter(Tab::Keying, "Difficulty").selected().isNull());
    again->buildList(Tab::Keying);
    EXPECT_EQ(names(*again, Tab::Keying), QStringList{"Berlin deaths"});
}

TEST_F(DialogModelTest, AHeaderClickSortsDescendingFirstThenAscendingAndIsKept)
{
    auto m = model(*m_preferences);
    m->buildList(Tab::Keying);
    // A column that does not hold the order yet starts descending: the difficulties run 7, 3, 1,
    // -2.
    m->sortByColumn(Tab::Keying, "Difficulty");
    EXPECT_EQ(names(*m, Tab::Keying), (QStringList{"Ohio census", "Berlin deaths", "Texas births", "alpha parish"}));
    // What is saved is the name of the record's field, not the identifier of the column. Both
    // spellings have to stay as they are for saved orders to be found again.
    EXPECT_EQ(m_preferences->stringForKey("KeyingSortDescriptorKey"), "difficulty");
    // True under this key means ascending, so false here is the descending order of the first
    // click.
    EXPECT_FALSE(m_preferences->boolForKey("KeyingSortDescriptorOrderAsk"));
    EXPECT_EQ(m_preferences->stringForKey("KeyingSortDescriptorSelector"), "compare:");
    // The second click on the same column flips the direction, which brings the difficulty of -2
    // to the top.
    m->sortByColumn(Tab::Keying, "Difficulty");
    EXPECT_EQ(names(*m, Tab::Keying).first(), "alpha parish");
    EXPECT_TRUE(m_preferences->boolForKey("KeyingSortDescriptorOrderAsk"));
    // The sets column stands for a different field in each list: the sets to key here, the sets to
    // review and arbitrate in the other tab.
    m->sortByColumn(Tab::Keying, "ImageSets");
    EXPECT_EQ(m_preferences->stringForKey("KeyingSortDescriptorKey"), "numberOfBatchesToKey");
    m->sortByColumn(Tab::Keying, "Language");
    // The selector is saved with the field and depends on it: numbers compare plainly, languages
    // by their localized names, project names without regard to case.
    EXPECT_EQ(m_preferences->stringForKey("KeyingSortDescriptorSelector"), "languageLocalizedCompare:");

    // Sets the three keys by hand, since the clicks above left the language order in them.
    m_preferences->setObject("KeyingSortDescriptorKey", "difficulty");
    m_preferences->setObject("KeyingSortDescriptorOrderAsk", false);
    // Without a saved selector the model supplies the one that suits the field, here "compare:"
    // for a number.
    m_preferences->removeObjectForKey("KeyingSortDescriptorSelector");
    auto again = model(*m_preferences);
    // Checked before a list is built: the saved order is there as soon as the model has been made.
    EXPECT_EQ(again->sortDescriptor(Tab::Keying), (Model::SortDescriptor{"difficulty", false, "compare:"}));
    // Nothing was saved for the review list, so it has the default order by name. The two tabs
    // keep their orders apart.
    EXPECT_EQ(again->sortDescriptor(Tab::Arbitration),
        (Model::SortDescriptor{"projectName", true, "caseInsensitiveCompare:"}));
    again->buildList(Tab::Keying);
    EXPECT_EQ(names(*again, Tab::Keying).first(), "Ohio census");
}

TEST_F(DialogModelTest, TheRestoredOrderNamesTheColumnItsHeaderShows)
{
    // An empty column means that no header shows an order. This is the answer for a field unknown
    // to the model and for a field that belongs to the other tab's sets column.
    const struct {
        const char *fault;
        Tab tab;
        const char *savedKey; // null: nothing saved
        const char *column;
    } cases[] = {
        {"the default order is not shown on the name column", Tab::Keying, nullptr, "ProjectName"},
        {"a saved field is not mapped to its column", Tab::Keying, "percentComplete", "Progress"},
        {"the keying count is not the sets column", Tab::Keying, "numberOfBatchesToKey", "ImageSets"},
        {"the review count is not the sets column", Tab::Arbitration, "numberOfBatchesToReviewAndArbitrate",
            "ImageSets"},
        {"the keying count is shown in the review list", Tab::Arbitration, "numberOfBatchesToKey", ""},
        {"an unknown saved key is shown on a column", Tab::Keying, "bogus", ""},
    };
    int row = 0;
    for (const auto &c : cases) {
        auto preferences = freshPreferences(row++);
        // The order keys begin with "Arbitration", while the filter keys of the same tab begin
        // with "Arbitrate", as in "ArbitrateLocationFilter". Both prefixes are part of the saved
        // preferences.
        const QString base = c.tab == Tab::Arbitration ? "ArbitrationSortDescriptor" : "KeyingSortDescriptor";
        if (c.savedKey) {
            preferences->setObject(base + "Key", c.savedKey);
            preferences->setObject(base + "OrderAsk", true);
        }
        // No list is built: the column follows from the saved order alone. The role is the
        // reviewer's throughout, since some rows ask about the review tab.
        EXPECT_EQ(model(*preferences, 2)->sortColumn(c.tab), c.column) << c.fault;
    }

    // The column that shows the order flips it on the next click, whatever
    // its saved direction: a saved descending order goes ascending.
    m_preferences->setObject("KeyingSortDescriptorKey", "percentComplete");
    m_preferences->setObject("KeyingSortDescriptorOrderAsk", false);
    auto m = model(*m_preferences);
    // Progress is the column of the saved percentComplete, so this counts as a second click and
    // turns false into true. Taken for a new column, it would start descending and stay false.
    m->sortByColumn(Tab::Keying, "Progress");
    EXPECT_TRUE(m->sortDescriptor(Tab::Keying).ascending);
}

TEST_F(DialogModelTest, TheListsSizeIsTheSavedOneWithinTheScreen)
{
    const QSize start(760, 480);
    // Width and height are limited separately: 2400 by 900 on a screen of 1280 by 1000 becomes
    // 1280 by 900. A saved size that is empty or cannot be read counts as none, and an invalid
    // screen size sets no limit.
    const struct {
        const char *fault;
        const char *saved; // null: nothing saved
        QSize available;
        QSize expected;
    } cases[] = {
        {"the made size is not used when nothing was saved", nullptr, QSize(1920, 1080), start},
        {"the saved size is not used", "{700, 420}", QSize(1920, 1080), QSize(700, 420)},
        {"a size saved on a larger screen does not fit this one", "{2400, 900}", QSize(1280, 1000), QSize(1280, 900)},
        {"an unknown screen drops the saved size", "{700, 420}", QSize(), QSize(700, 420)},
        {"an empty saved size is used", "{0, 0}", QSize(1920, 1080), start},
        {"a malformed saved size is used", "700x420", QSize(1920, 1080), start},
    };
    // Starts at 100 to keep these files apart from those of the sort order table, which counts
    // from 0.
    int row = 100;
    for (const auto &c : cases) {
        auto preferences = freshPreferences(row++);
        if (c.saved)
            preferences->setObject("DownloadDefaultSize", c.saved);
        EXPECT_EQ(model(*preferences)->listsSize(start, c.available), c.expected) << c.fault;
    }
    // Growing keeps the top edge and the horizontal centre.
    EXPECT_EQ(Model::frameKeepingTopAndCentre(QRect(100, 50, 300, 200), QSize(500, 400)), QRect(0, 50, 500, 400));
}

TEST_F(DialogModelTest, CellTexts)
{
    auto m = model(*m_preferences, 2);
    // Rows are numbered in the sorted order: 0 is alpha parish, 1 Berlin deaths, 2 Ohio census, 3
    // Texas births. A different default order would move every row number used below.
    m->buildList(Tab::Keying);
    // alpha parish: difficulty -2, language XX, no location.
    EXPECT_EQ(m->cellValue(Tab::Keying, 0, "Difficulty").toString(), "Normal");
    EXPECT_EQ(m->cellValue(Tab::Keying, 0, "Language").toString(), "Other language");
    EXPECT_EQ(m->cellValue(Tab::Keying, 0, "Location").toString(), "");
    // The record holds a fraction, 0.375, and the text shows it as a percentage with two decimals.
    EXPECT_EQ(m->cellValue(Tab::Keying, 0, "Progress").toString(), "37.50 %");
    EXPECT_EQ(m->cellValue(Tab::Keying, 0, "ImageSets").toLongLong(), 3);
    EXPECT_EQ(m->cellValue(Tab::Keying, 2, "Difficulty").toString(), "Normal"); // Ohio: 7
    // A difficulty of 3 has a name of its own, while -2 and 7 both fall back to "Normal".
    EXPECT_EQ(m->cellValue(Tab::Keying, 1, "Difficulty").toString(), "Hard");
    EXPECT_EQ(m->cellValue(Tab::Keying, 1, "Location").toString(), "Germany");
    // Ohio census has two codes, USAOH and USA; more than one location puts the "several" text in
    // front.
    EXPECT_TRUE(m->cellValue(Tab::Keying, 2, "Location").toString().startsWith("Multiple - "));
    m->buildList(Tab::Arbitration);
    // In the review list the sets to arbitrate and to review are added: 1 + 2 = 3.
    EXPECT_EQ(m->cellValue(Tab::Arbitration, 0, "ImageSets").toLongLong(), 3);
    EXPECT_TRUE(m->cellValue(Tab::Arbitration, 0, "ImageSetType").toBool());
    // The review list has one row, so row 5 is out of range and gives an invalid value instead of
    // reading past the end.
    EXPECT_FALSE(m->cellValue(Tab::Arbitration, 5, "ProjectName").isValid());
}

TEST_F(DialogModelTest, RowTipsListTheRowsTextsWithOneLocationALine)
{
    // Localized texts that are not safe as patterns, and a location name with
    // the country's prefix, as a translation may have them.
    const auto texts = [](const QString &key) -> QString {
        // Brackets and a plus sign mean something else in a regular expression. Used as a pattern
        // without escaping, this text would not match itself and the prefix would stay in the tip.
        if (key == "Location_Multiple")
            return "Several (+)";
        if (key == "Location_USA")
            return "U.S.";
        // Starts with the country's text and a dash, so the tip has to replace that part with a
        // tab: "U.S.-Nowhere" becomes an indented "Nowhere".
        if (key == "UnknownLocation")
            return "U.S.-Nowhere";
        // Bare placeholders with bars between them make the six fields and their order readable in
        // the expected tips: name, sets, difficulty, language, locations, progress.
        if (key == "DownloadImageSetTooltip")
            return "%@|%@|%@|%@|%@|%@";
        return VUKBundle::text(key);
    };
    Model m(*m_preferences, texts);
    // The second project's codes come as ZZZ, DEU, FRA, and its tip lists France, Germany and then
    // the unknown place, so the locations are sorted by their texts and not by the order in the
    // record.
    m.setProjects({project("P1", "Berlin deaths", "XX", 3, "DEU"), project("P2", "Elsewhere", "XX", 9, "ZZZ;DEU;FRA"),
        project("P3", "No place", "XX", 0, "")});
    m.buildList(Tab::Keying);
    const struct {
        int row;
        const char *tip;
    } cases[] = {
        {0, "Berlin deaths|3|Hard|Other language|Germany|37.50 %"},
        // The "several" prefix is gone from the first name, the country's
        // prefix from the others, each on its own line.
        {1, "Elsewhere|3|Normal|Other language|France\n\t\t\t\t\t Germany\n\t\t\t\t\t \tNowhere|37.50 %"},
        {2, "No place|3|Very easy|Other language||37.50 %"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m.rowToolTip(Tab::Keying, c.row), c.tip) << c.row;
    // Three projects make rows 0 to 2; a row past the end has an empty tip.
    EXPECT_EQ(m.rowToolTip(Tab::Keying, 3), "");

    VUKDownloadProjectsTableModel table(m, Tab::Keying);
    table.reload();
    // The tip belongs to the row: the Progress cell gives the tip of the whole project, not a text
    // of its own.
    EXPECT_EQ(
        table.data(table.index(0, VUKDownloadProjectsTableModel::columnOf("Progress")), Qt::ToolTipRole), cases[0].tip);
}

TEST_F(DialogModelTest, TheCountFollowsTheSelectedProjectAndTheAllowance)
{
    auto m = std::make_unique<Model>(*m_preferences);
    m->setProjects({project("P1", "Two sets", "EN", 1, "", 2)});
    m->setMaxDownload(10);
    // The count is asked for before there is a list or a selected project; the build then has to
    // bring it down.
    m->setNumBatchesValue(5);
    m->buildList(Tab::Keying);
    // Building the list selects a project without a call to selectRow.
    ASSERT_TRUE(m->currentProject());
    // The limit is the smaller of the project's 2 sets and the allowance of 10, so the 5 asked for
    // becomes 2.
    EXPECT_EQ(m->numBatchesValue(), 2);
    EXPECT_EQ(m->maxDownloadForSelectedBatch(), 2);
    EXPECT_TRUE(m->isDownloadEnabled());
    EXPECT_TRUE(m->canStartDownload());

    m->setMaxDownload(2);
    m->selectRow(0);
    EXPECT_EQ(m->maxDownloadForSelectedBatch(), 2);
    // Setting the count does not cut it to the limit: 3 stays 3, and canStartDownload is what
    // refuses it.
    m->setNumBatchesValue(3);
    EXPECT_FALSE(m->canStartDownload()); // above the allowance
    m->setNumBatchesValue(0);
    EXPECT_FALSE(m->canStartDownload());
    // Puts back a valid count, so that the refusal below can come only from the missing selection.
    m->setNumBatchesValue(1);
    // Row -1 clears the selection. The button is disabled with it, whatever the count says.
    m->selectRow(-1);
    EXPECT_FALSE(m->canStartDownload());
    EXPECT_FALSE(m->isDownloadEnabled());
    EXPECT_EQ(m->operationKey(), 0u);
    // The operation follows the tab and needs no selected project: 0 asks for sets to key, 1 for
    // sets to review.
    m->selectTab(Tab::Arbitration, -1);
    EXPECT_EQ(m->operationKey(), 1u);
}

TEST(DownloadDescriptionPage, WrapsTheUnescapedDescription)
{
    // Has one entity of each form: named, hexadecimal and decimal. All three must be turned back
    // into characters, or the page would show their codes.
    const VUKWProjectRecord p("P1", "N", "Births &amp; deaths &#x3C;1850&#62;", "EN", 1, 0, 0, 0, 1, "");
    EXPECT_EQ(Model::descriptionPage(p).toStdString(),
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/><html><body leftmargin =\"5\" "
        "topmargin=\"5\" marginwidth=\"5\" marginheight=\"5\" style=\"font-family:Microsoft Sans "
        "Serif;font-size:9.5pt;background-color:#ffffe1\">Births & deaths <1850></body></html>");
}

TEST(DownloadRunEnd, WhatTheDialogDoesAfterARun)
{
    const VUKWBatchRecord set(7, "Parish 7", 1, 1, {}, "P1", "N", 3, "");
    // The last field is the code of the error to present, with 0 for none.
    struct Case {
        const char *name;
        VUKImageSetDownload::Result result;
        int success;
        bool close;
        bool noSet;
        std::int64_t presented;
    };
    VUKImageSetDownload::Result cancelled;
    cancelled.cancelled = true;
    // Two sets had been reserved when the user cancelled, yet the end of the run reports neither
    // sets nor an error.
    cancelled.reserved = 2;
    // The values in order are the sets that came, the error, whether the run was cancelled, how
    // many sets were reserved and the sets already on this computer.
    VUKImageSetDownload::Result two{{set, set}, {}, false, 2, {}};
    VUKImageSetDownload::Result partial{
        {set}, VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotDownloadBatch), false, 2, {}};
    VUKImageSetDownload::Result unauthorized{
        {}, VUKWebServicesErrorWithCode(VUKWebServicesErrorUnauthorized), false, 0, {}};
    VUKImageSetDownload::Result quota{
        {}, VUKWebServicesErrorWithCode(VUKWebServicesErrorBatchDailyQuotaExceeded), false, 0, {}};
    VUKImageSetDownload::Result none{{}, {}, false, 0, {}};
    // Nothing came here either, but a set already on this computer explains why, so the run must
    // not also be reported as one without a set to give.
    VUKImageSetDownload::Result onlyHere{{}, {}, false, 0, {set}};
    // The sixth value says that the service had no set left. It turns the same error code that the
    // partial run presents into the "no set" notice.
    VUKImageSetDownload::Result noSetLeft{
        {}, VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotDownloadBatch), false, 0, {}, true};
    const Case cases[] = {
        {"the service has no set left: the user is told, no error", noSetLeft, 0, false, true, 0},
        {"only a set already here: the user is told that, not 'no set'", onlyHere, 0, false, false, 0},
        {"a cancel shows nothing", cancelled, 0, false, false, 0},
        {"two sets: the notice counts two", two, 2, false, false, 0},
        {"a failed set beside one that came", partial, 1, false, false, VUKWebServicesErrorCannotDownloadBatch},
        {"signed out: the dialog closes", unauthorized, 0, true, false, VUKWebServicesErrorUnauthorized},
        {"the quota before any set", quota, 0, false, false, VUKWebServicesErrorBatchDailyQuotaExceeded},
        {"no set to give: the user is told", none, 0, false, true, 0},
    };
    for (const Case &c : cases) {
        const Model::RunEnd end = Model::runEnd(c.result);
        EXPECT_EQ(end.successCount, c.success) << c.name;
        EXPECT_EQ(end.closeDialog, c.close) << c.name;
        EXPECT_EQ(end.noSetAvailable, c.noSet) << c.name;
        EXPECT_EQ(end.error.code(), c.presented) << c.name;
        // The sets already here are passed on by name, for the notice to list. In the other rows
        // the list must be empty.
        EXPECT_EQ(end.alreadyHere, c.result.alreadyHere.isEmpty() ? QStringList() : QStringList{"Parish 7"}) << c.name;
    }
}

// The words after a run that brought less than asked: "removed" only when
// a set was removed, and no error when the service simply had no set left.
TEST(DownloadRunEnd, TheNoticeSaysWhatHappened)
{
    const VUKWBatchRecord set(7, "Parish 7", 1, 1, {}, "P1", "N", 3, "");
    VUKError failedCall = VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotDownloadBatch);
    // The underlying error decides the advice in this table: -1004 keeps the plain "try again
    // later", while -1005 below gets the text about the lost connection.
    failedCall.setUnderlyingError(VUKError(QStringLiteral("NSURLErrorDomain"), -1004));
    VUKError setFailed = VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotDownloadBatch);
    setFailed.setUserInfoValue(VUKError::LocalizedFailureReasonKey, "1 of 2 image sets could not be downloaded.");
    // The copy is taken before the underlying error is added, so the rows that use setFailed keep
    // the plain advice.
    VUKError cutOff = setFailed;
    cutOff.setUnderlyingError(VUKError(QStringLiteral("NSURLErrorDomain"), -1005));
    const QString couldNot = "The image sets could not be downloaded.";
    const QString later = "Try again later.";
    // Said only when the run removed something, which is the seventh value of the result. The row
    // with a refused set has the same error as the failed ones but 0 removed, and gets the short
    // text.
    const QString removed
        = "Try again later. Image sets that did not arrive completely were removed from this computer.";
    struct Case {
        const char *name;
        VUKImageSetDownload::Result result;
        bool noSet;
        QString description; // of the error presented; empty: none
        QString suggestion;
    };
    const Case cases[] = {
        {"none available: no error, nothing said removed",
            {{}, VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotDownloadBatch), false, 0, {}, true, 0}, true, {},
            {}},
        {"a failed call before any set: nothing removed", {{}, failedCall, false, 0, {}, false, 0}, false, couldNot,
            later},
        {"some failed and removed beside one that came", {{set}, setFailed, false, 2, {}, false, 1}, false, couldNot,
            removed},
        {"failed and removed, none came", {{}, setFailed, false, 1, {}, false, 1}, false, couldNot, removed},
        {"a set cut off by a lost connection", {{}, cutOff, false, 1, {}, false, 1}, false, couldNot,
            "The connection to the keying service was lost during the download. Try again once it is back. Image "
            "sets that did not arrive completely were removed from this computer."},
        {"failed with nothing removed (a set of another project refused)", {{}, setFailed, false, 0, {}, false, 0},
            false, couldNot, later},
        {"the daily quota",
            {{}, VUKWebServicesErrorWithCode(VUKWebServicesErrorBatchDailyQuotaExceeded), false, 0, {}, false, 0},
            false, "You have downloaded as many image sets as you may today.", "Try again tomorrow."},
    };
    VUKUserDefaults preferences(VUKTestEnvironment::homePath() + "/run-end.plist");
    // runEnd is static, but the wording of the error and of the notices is asked of a model, and a
    // model needs preferences.
    const Model model(preferences);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Model::RunEnd end = Model::runEnd(c.result);
        EXPECT_EQ(end.noSetAvailable, c.noSet);
        const VUKError shown = model.presentedRunError(end);
        // An error that tests false stands for nothing to show, so both texts are compared as
        // empty in that row.
        EXPECT_EQ((shown ? shown.localizedDescription() : QString()).toStdString(), c.description.toStdString());
        EXPECT_EQ((shown ? shown.localizedRecoverySuggestion() : QString()).toStdString(), c.suggestion.toStdString());
    }
    // The notice of none available names the kind of set asked for.
    EXPECT_EQ(model.noSetAvailableExplanation(Tab::Keying).toStdString(),
        "The service has no image set to key of this project for you just now. Try again later or choose another "
        "project.");
    EXPECT_EQ(model.noSetAvailableExplanation(Tab::Arbitration).toStdString(),
        "The service has no image set to review of this project for you just now. Try again later or choose another "
        "project.");
}

// The dialog reopens on the tab of the last download; the download button,
// which Return presses, names the kind of set it asks for whenever there are
// two kinds to choose from.
TEST_F(DialogModelTest, TheDownloadButtonNamesTheKindOfSetWhenThereAreTwo)
{
    struct Case {
        const char *fault;
        int role;
        Tab tab;
        const char *title;
    };
    const Case cases[] = {
        {"a keyer has one kind", 1, Tab::Keying, "Download"},
        {"a reviewer on the keying tab", 2, Tab::Keying, "Download for keying"},
        {"a reviewer on the review tab asks for review sets", 2, Tab::Arbitration, "Download for review"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        auto m = model(*m_preferences, c.role);
        // Selects the tab with no row: the title depends on the role and the tab, not on a chosen
        // project.
        m->selectTab(c.tab, -1);
        EXPECT_EQ(m->downloadButtonTitle().toStdString(), c.title);
    }
}

TEST(DownloadErrors, TheQuotaAndCannotDownloadGetTheAlertsTexts)
{
    const VUKError quota
        = Model::willPresentError(VUKWebServicesErrorWithCode(VUKWebServicesErrorBatchDailyQuotaExceeded));
    EXPECT_EQ(quota.localizedDescription(), "You have downloaded as many image sets as you may today.");
    EXPECT_EQ(quota.localizedRecoverySuggestion(), "Try again tomorrow.");
    const VUKError unknown = VUKWebServicesErrorWithCode(VUKWebServicesErrorUnknown);
    // An error without an alert text of its own keeps its description.
    EXPECT_EQ(Model::willPresentError(unknown).localizedDescription(), unknown.localizedDescription());
}

TEST_F(DialogModelTest, TheTableModelShowsTheListAndPassesTheModelTester)
{
    auto m = model(*m_preferences);
    VUKDownloadProjectsTableModel table(*m, Tab::Keying);
    // The tester listens to the table's signals from before the first rows arrive, so a reload
    // that changes the rows without announcing it stops the test run at once.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Nothing else has built the list: reload does it, by way of the model, and takes in its rows.
    table.reload();
    EXPECT_EQ(table.rowCount(), 4);
    const int name = VUKDownloadProjectsTableModel::columnOf("ProjectName");
    EXPECT_EQ(table.data(table.index(0, name)).toString(), "alpha parish");
    EXPECT_EQ(table.headerData(name, Qt::Horizontal, VUKDownloadProjectsTableModel::ColumnIdentifierRole).toString(),
        "ProjectName");
    // The selection reaches the table with the next reload, which leaves Berlin deaths alone.
    m->filter(Tab::Keying, "Language").setSelected("DE");
    table.reload();
    EXPECT_EQ(table.rowCount(), 1);
}

// The mark column shows the mark, with a tip and an accessible name, in the
// rows of projects with sets to arbitrate, in both tabs, and nothing in the
// others.
TEST_F(DialogModelTest, TheMarkColumnMarksProjectsWithSetsToArbitrateInBothTabs)
{
    Model m(*m_preferences);
    m.setRole(2);
    // Both projects have sets to key and sets to arbitrate or review, so both appear in both tabs.
    // Plain has one set to review, which must not earn it the mark.
    m.setProjects({project("P1", "Marked", "EN", 1, "", 3, 1, 0), project("P2", "Plain", "EN", 1, "", 3, 0, 1)});
    const int mark = VUKDownloadProjectsTableModel::columnOf("ImageSetType");
    const QString said = "This project has image sets to arbitrate";
    for (Tab tab : {Tab::Keying, Tab::Arbitration}) {
        VUKDownloadProjectsTableModel table(m, tab);
        QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
        table.reload();
        ASSERT_EQ(table.rowCount(), 2);
        for (int row : {0, 1}) {
            // Told by the project's id and not by the row number, so the check does not depend on
            // the sort order.
            const bool marked = m.rows(tab)[row].projectId() == "P1";
            SCOPED_TRACE(marked ? "marked row" : "plain row");
            const QModelIndex cell = table.index(row, mark);
            EXPECT_EQ(cell.data(Qt::DecorationRole).canConvert<QIcon>(), marked);
            EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), marked ? said : QString());
            // Compared as a yes or no because a plain row may have a tip, as long as it is not the
            // mark's.
            EXPECT_EQ(cell.data(Qt::ToolTipRole).toString() == said, marked);
            // The cell has no text to display, so a screen reader depends on the accessible text
            // checked above.
            EXPECT_FALSE(cell.data(Qt::DisplayRole).isValid());
        }
    }
}

} // namespace

// The notice at the end of a download counts in good English.
TEST_F(DialogModelTest, TheSuccessNoticeSaysOneSetInTheSingular)
{
    const auto m = model(*m_preferences);
    // The singular is for exactly 1; 12 makes sure that a number with a 1 in it still counts as
    // many.
    const struct {
        int count;
        const char *said;
    } cases[] = {
        {1, "1 image set is ready on this computer."},
        {2, "2 image sets are ready on this computer."},
        {12, "12 image sets are ready on this computer."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m->successExplanation(c.count).toStdString(), c.said);
}
