// The image-set mode's list: catalogues on disk → groups, item values,
// progress texts, expiry and the removal of expired sets, selection, and what
// the controls and the Download button show.
#include "VUKExternalBatchUtils.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetFixtures.h"
#include "VUKImageSetList.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace VUKImageSetFixtures;

namespace {

// Expected texts come from the same lookup as the list's own texts, so a test names a key and
// holds whatever the wording or language is.
QString text(const char *key)
{
    return VUKImageSetList::localized(QLatin1String(key));
}

// The fixed clock makes the expiry limits exact. It is passed to the list in place of the
// computer's time, so the sets of these tests must be dated from it, as set() does, and not by the
// default of Set, which is counted from the real time.
const QDateTime Now = QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);

// Loads the list straight from the disk, without the clean-up that rebuildAfterCleanUp runs first.
// A call can change the disk: an expired set that it removes is gone for the next call too.
VUKImageSetList::Result rebuild(bool isBatchLoaded = false, const VUKImageSetKey &select = {})
{
    return VUKImageSetList::loadAloneBatches(User, select, isBatchLoaded, Now);
}

QStringList groupKeys(const VUKImageSetList::Result &result)
{
    QStringList keys;
    for (const auto &group : result.groups)
        keys.append(group.titleKey);
    return keys;
}

// Flattens the groups into one list, so a comparison checks the order of the groups and the order
// inside each group at once.
QStringList names(const VUKImageSetList::Result &result)
{
    QStringList list;
    for (const auto &group : result.groups)
        for (const auto &item : group.items)
            list.append(item.values.value(VUKImageSetList::ImageSetNameKey).toString());
    return list;
}

// The pointer leads into the given result, which must outlive it; the loops take references so
// that it does not point to a copy. With two sets of one name the first in list order is found,
// and an unknown name gives null.
const VUKImageSetList::Item *find(const VUKImageSetList::Result &result, const QString &name)
{
    for (const auto &group : result.groups)
        for (const auto &item : group.items)
            if (item.values.value(VUKImageSetList::ImageSetNameKey).toString() == name)
                return &item;
    return nullptr;
}

// The document count goes into the catalogue row and is independent of how many documents the
// batch file holds. Without a file the set counts as one that nobody has keyed.
Set set(qint64 id, const QString &role, std::optional<QByteArray> file, qint64 documents = 2)
{
    Set s;
    s.batchId = id;
    s.name = QStringLiteral("Set %1").arg(id);
    s.role = role;
    s.batchFile = std::move(file);
    s.documentCount = documents;
    s.expiration = Now.addDays(10);
    return s;
}

// The role and the batch file together choose the group. Sets 3 and 5 share the finished keying
// group because the role "None" is handled as keying, and set 1 is unfinished because it has no
// batch file. Finished groups come first, which gives the order 4, 3, 5, 2, 1.
TEST(ImageSetList, SetsFallIntoTheirGroupsInTheTablesOrder)
{
    addSet(set(1, "Keyer", std::nullopt));
    addSet(set(2, "Reviewer", batchFile(1, false)));
    addSet(set(3, "Keyer", batchFile(2, true)));
    addSet(set(4, "Reviewer", batchFile(2, true)));
    addSet(set(5, "None", batchFile(2, true)));

    const auto result = rebuild();
    EXPECT_EQ(groupKeys(result),
        QStringList(
            {"CompleteArbitration", "CompleteDataEntry", "IncompleteArbitrationAndReview", "IncompleteDataEntry"}));
    // The group count must be certain before the first group is indexed below.
    ASSERT_EQ(result.groups.size(), 4);
    EXPECT_EQ(result.groups[0].title, text("CompleteArbitration"));
    EXPECT_EQ(names(result), QStringList({"Set 4", "Set 3", "Set 5", "Set 2", "Set 1"}));
    EXPECT_EQ(result.loadedBatches.size(), 5);

    EXPECT_EQ(find(result, "Set 1")->values.value(VUKImageSetList::ProgressKey).toString(), text("NotStarted"));
    // The localized text carries a "%ld" for the number of records. The only document of set 2 is
    // incomplete, so the number shown is 0.
    EXPECT_EQ(find(result, "Set 2")->values.value(VUKImageSetList::ProgressKey).toString(),
        text("RecordsReviewed").replace("%ld", "0"));
    EXPECT_EQ(find(result, "Set 4")->values.value(VUKImageSetList::TypeKey).toString(), text("Review"));
    EXPECT_EQ(find(result, "Set 5")->values.value(VUKImageSetList::TypeKey).toString(), text("Keying"));
    // The progress copy of each batch file is gone.
    EXPECT_FALSE(QFileInfo::exists(batchFolder("P1", 3) + "/Batch.xml.tmp"));
}

// The set has no batch file, so the 12 images shown can come only from the document count in its
// row. Its project is P7, and so the project row must carry P7 as well for the difficulty and the
// language to be found.
TEST(ImageSetList, AnItemCarriesItsProjectsFacts)
{
    Set keyed = set(7, "Keyer", std::nullopt, 12);
    keyed.projectId = "P7";
    addSet(keyed, Project{"P7", "FR", 3});
    const auto result = rebuild();
    const auto *item = find(result, "Set 7");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->values.value(VUKImageSetList::ProjectKey).toString(), "Project P7");
    EXPECT_EQ(item->values.value(VUKImageSetList::DifficultyKey).toString(), text("Hard"));
    EXPECT_EQ(item->values.value(VUKImageSetList::LanguageKey).toString(), QStringLiteral("français"));
    EXPECT_EQ(item->values.value(VUKImageSetList::ImagesKey).toString(), "12");
    EXPECT_EQ(item->values.value(VUKImageSetList::ExpirationDateKey).toDateTime(), Now.addDays(10));
}

// The difficulty is given as a text key, while the language is the finished text that the list
// shows.
struct FactsCase {
    const char *name;
    std::optional<Project> project;
    QString difficulty; // key
    std::optional<QString> language; // none: no language value
};

class ImageSetListFacts : public testing::TestWithParam<FactsCase> { };

TEST_P(ImageSetListFacts, DifficultyAndLanguage)
{
    addSet(set(1, "Keyer", std::nullopt), GetParam().project);
    const auto result = rebuild();
    const auto *item = find(result, "Set 1");
    ASSERT_NE(item, nullptr);
    // The Latin-1 bytes are a temporary that lives until the end of this whole expression, long
    // enough for text() to read the pointer.
    EXPECT_EQ(item->values.value(VUKImageSetList::DifficultyKey).toString(),
        text(GetParam().difficulty.toLatin1().constData()));
    // Reading a missing value gives an empty string, so the presence of the key is checked apart
    // from its text.
    EXPECT_EQ(item->values.contains(VUKImageSetList::LanguageKey), GetParam().language.has_value());
    if (GetParam().language) {
        EXPECT_EQ(item->values.value(VUKImageSetList::LanguageKey).toString(), *GetParam().language);
    }
}

// Difficulty 0 is the easiest and 4 the hardest; 9 and -1 lie outside and both fall back to
// Normal. A missing project row is a different case: it is read as difficulty 0 and leaves out the
// language. The lambda turns each case name into a test name, so the names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, ImageSetListFacts,
    testing::Values(
        FactsCase{"NoProjectRowGivesTheFirstDifficultyAndNoLanguage", std::nullopt, "VeryEasy", std::nullopt},
        FactsCase{"LanguageXXIsOther", Project{"P1", "XX", 0}, "VeryEasy", text("Other")},
        FactsCase{"DifficultyNineShowsNormalInsteadOfReadingPastTheTable", Project{"P1", "DE", 9}, "Normal",
            QStringLiteral("Deutsch")},
        FactsCase{
            "NegativeDifficultyShowsNormal", Project{"P1", "EN", -1}, "Normal", QStringLiteral("American English")},
        FactsCase{"UnknownLanguageShowsItsCode", Project{"P1", "QQ", 4}, "VeryHard", QStringLiteral("QQ")}),
    [](const auto &info) { return std::string(info.param.name); });

// Removed means that the set's files are deleted; KeptAside means that they are moved to the
// folder of kept sets. In both cases the set leaves the list and its row leaves the catalogue.
enum class Fate { Listed, Removed, KeptAside };

// The days count from Now, may be fractions and are negative for a date in the past. The soon flag
// is compared just for sets that stay listed.
struct ExpiryCase {
    const char *name;
    std::optional<double> days; // none: no expiration date
    bool isBatchLoaded;
    bool keyed; // the set has a batch file
    Fate fate;
    bool soon;
};

class ImageSetListExpiry : public testing::TestWithParam<ExpiryCase> { };

// A set that leaves the list by expiry takes nothing keyed with it: its
// batch file goes whole, with its pages, to the kept sets; a set nobody
// keyed goes from the computer.
TEST_P(ImageSetListExpiry, SoonListedRemovedOrKeptAside)
{
    const ExpiryCase &c = GetParam();
    const QByteArray keyed = batchFile(1, false);
    Set s = set(9, "Keyer", c.keyed ? std::optional(keyed) : std::nullopt);
    s.images = {"0001.jpg"};
    // Days become milliseconds so that fractions survive: 3.0 days are 259,200,000 ms, and 3.01
    // days lie 864 seconds beyond that limit. An empty value gives an invalid date, and addSet
    // then writes none.
    s.expiration = c.days ? Now.addMSecs(qint64(*c.days * 86400.0 * 1000.0)) : QDateTime();
    addSet(s);
    const auto result = rebuild(c.isBatchLoaded);
    const auto *item = find(result, "Set 9");
    const bool listed = c.fate == Fate::Listed;
    // The list, both folders and the catalogue row must agree. A set that left the list but kept a
    // folder or a row would come back or be taken for a leftover at a later rebuild.
    EXPECT_EQ(item != nullptr, listed);
    EXPECT_EQ(QFileInfo::exists(batchFolder("P1", 9)), listed);
    EXPECT_EQ(QFileInfo::exists(imageFolder("P1", 9)), listed);
    EXPECT_EQ(catalogueRows("P1").size(), listed ? 1 : 0);
    if (item) {
        EXPECT_EQ(item->expiresSoon, c.soon);
        EXPECT_EQ(result.anyExpiresSoon, c.soon);
        EXPECT_TRUE(result.expired.isEmpty());
    } else {
        ASSERT_EQ(result.expired.size(), 1);
        EXPECT_EQ(result.expired[0]->batchName(), "Set 9");
    }
    const QDir kept(VUKExternalBatchUtils::keptSetsPath(User, "P1"));
    const QStringList keptSets = kept.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Nothing may appear among the kept sets when the set is still listed or had no keyed work, so
    // these cases end here.
    if (c.fate != Fate::KeptAside) {
        EXPECT_TRUE(keptSets.isEmpty()) << "a set nobody keyed was kept";
        EXPECT_TRUE(result.keptAside.isEmpty());
        return;
    }
    ASSERT_EQ(keptSets.size(), 1) << "the keyed work of an expired set was deleted";
    // The whole file is compared byte for byte, since keyed work has to survive the move
    // unchanged.
    EXPECT_EQ(VUKTestFiles::contentsOf(kept.filePath(keptSets[0] + "/Batch.xml")), keyed);
    EXPECT_TRUE(QFileInfo::exists(kept.filePath(keptSets[0] + "/Images/0001.jpg"))) << "its pages were not kept";
    ASSERT_EQ(result.keptAside.size(), 1) << "the user is not told where the work went";
    EXPECT_EQ(result.keptAside[0].batchId, 9);
    EXPECT_EQ(result.keptAside[0].projectId, "P1");
    EXPECT_EQ(result.keptAside[0].setName, "Set 9");
    EXPECT_EQ(result.keptAside[0].folder, kept.filePath(keptSets[0]));
}

// The limit of three days is inclusive. An open set protects a set whose date has passed, which
// then stays listed and flagged, but it does not protect a set without a date. The batch file
// alone decides between removal and keeping aside.
INSTANTIATE_TEST_SUITE_P(Days, ImageSetListExpiry,
    testing::Values(ExpiryCase{"ExactlyThreeDaysIsSoon", 3.0, false, true, Fate::Listed, true},
        ExpiryCase{"ThreePointZeroOneDaysIsNotSoon", 3.01, false, true, Fate::Listed, false},
        ExpiryCase{"ExpiredWhileASetIsOpenStaysFlagged", -1.0, true, true, Fate::Listed, true},
        ExpiryCase{"ExpiredAndNeverKeyedIsRemoved", -1.0, false, false, Fate::Removed, false},
        ExpiryCase{"ExpiredWithKeyedWorkIsKeptAside", -1.0, false, true, Fate::KeptAside, false},
        ExpiryCase{"KeyedWorkSeenByAClockFiveYearsAheadIsKeptAside", -5 * 365.25, false, true, Fate::KeptAside, false},
        ExpiryCase{"UndatedAndNeverKeyedIsRemovedEvenWhileASetIsOpen", std::nullopt, true, false, Fate::Removed, false},
        ExpiryCase{
            "UndatedWithKeyedWorkIsKeptAsideEvenWhileASetIsOpen", std::nullopt, true, true, Fate::KeptAside, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Two rows of one set (earlier versions added a second when the service
// offered a set that was here): an expired row goes alone, leaving the set,
// its keyed work and its other row; the set is listed once. When every row of
// it has expired, the set goes, named once, its keyed work kept aside.
TEST(ImageSetList, AnExpiredSecondRowOfASetTakesNothingOfTheSet)
{
    // Both calls to addSet use id 41, so the catalogue gets two rows that share one batch folder
    // and one file.
    const QByteArray keyed = batchFile(2, false);
    Set live = set(41, "Keyer", keyed);
    Set expired = set(41, "Keyer", keyed);
    expired.expiration = Now.addDays(-1);
    addSet(live);
    addSet(expired);
    const auto result = rebuild();
    EXPECT_EQ(names(result), QStringList({"Set 41"}));
    EXPECT_TRUE(result.expired.isEmpty());
    EXPECT_EQ(VUKTestFiles::contentsOf(batchFolder("P1", 41) + "/Batch.xml"), keyed);
    ASSERT_EQ(catalogueRows("P1").size(), 1);
    // The date shows which of the two rows survived: the one ten days ahead, not the one from
    // yesterday.
    EXPECT_EQ(catalogueRows("P1")[0]->expirationDate(), live.expiration);

    // Both rows of set 42 are past their dates, by two days and by one, so no row is left to hold
    // the set. The expired list must still name it once, and its work must be kept aside once.
    Set first = set(42, "Keyer", keyed);
    first.expiration = Now.addDays(-2);
    Set second = set(42, "Keyer", keyed);
    second.expiration = Now.addDays(-1);
    addSet(first);
    addSet(second);
    const auto gone = rebuild();
    EXPECT_EQ(names(gone), QStringList({"Set 41"}));
    ASSERT_EQ(gone.expired.size(), 1);
    EXPECT_EQ(gone.expired[0]->batchId(), 42);
    EXPECT_FALSE(QFileInfo::exists(batchFolder("P1", 42)));
    ASSERT_EQ(gone.keptAside.size(), 1);
    EXPECT_EQ(gone.keptAside[0].batchId, 42);
    EXPECT_EQ(VUKTestFiles::contentsOf(gone.keptAside[0].folder + "/Batch.xml"), keyed);
    // The row left over belongs to set 41, so both rows of set 42 have gone.
    EXPECT_EQ(catalogueRows("P1").size(), 1);
}

// Set 2 is finished and falls into another group than 1 and 3, so the position has to name the
// right group as well as the row. A key that matches no set leaves the selection empty instead of
// falling back to some other set.
TEST(ImageSetList, TheGivenSetIsSelectedInItsGroup)
{
    addSet(set(1, "Keyer", std::nullopt));
    addSet(set(2, "Keyer", batchFile(2, true)));
    addSet(set(3, "Keyer", std::nullopt));
    const auto result = rebuild(false, {"P1", 3});
    ASSERT_TRUE(result.selected.has_value());
    const auto *item = result.itemAt(*result.selected);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->batch->batchId(), 3);
    EXPECT_FALSE(rebuild(false, {"P1", 99}).selected.has_value());
    EXPECT_FALSE(rebuild(false, {"P2", 3}).selected.has_value()) << "another project's set of that id";
    EXPECT_FALSE(rebuild().selected.has_value());
}

// Sets named alike (ids 45 and 46, "Same name", in two projects) are two
// rows and two sets: each found by its project and id, each selectable.
TEST(ImageSetList, SetsNamedAlikeAreTwoSets)
{
    Set first = set(45, "Keyer", std::nullopt);
    first.name = "Same name";
    first.projectId = "P1";
    Set second = set(46, "Keyer", std::nullopt);
    second.name = "Same name";
    second.projectId = "P2";
    addSet(first, Project{"P1"});
    addSet(second, Project{"P2"});

    // Each key is tried on its own rebuild. A lookup by name would give the first set both times,
    // so the second key is the one that shows whether project and id are used.
    for (const VUKImageSetKey &key : {VUKImageSetKey{"P1", 45}, VUKImageSetKey{"P2", 46}}) {
        SCOPED_TRACE(key.batchId);
        const auto result = rebuild(false, key);
        EXPECT_EQ(names(result), QStringList({"Same name", "Same name"}));
        ASSERT_EQ(result.loadedBatches.size(), 2);
        ASSERT_TRUE(result.loadedBatches.contains(key));
        EXPECT_EQ(result.loadedBatches.value(key)->batchId(), key.batchId);
        EXPECT_EQ(result.loadedBatches.value(key)->projectId(), key.projectId);
        ASSERT_TRUE(result.selected.has_value());
        EXPECT_EQ(result.itemAt(*result.selected)->key(), key);
        EXPECT_EQ(result.positionOf(key).value().row, result.selected->row);
    }
}

TEST(ImageSetList, AnUnreadableCatalogueIsPassedOverAndKept)
{
    Set other = set(2, "Keyer", std::nullopt);
    other.projectId = "P2";
    addSet(other, Project{"P2"});
    const QString folder = VUKFPathProvider::projectPathWithUserName(User, "P1", true);
    QFile broken(folder + "/P1_config_local.xml");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<not-a-catalogue");
    // Closing writes the buffered text out before the rebuild reads the file.
    broken.close();

    const auto result = rebuild();
    EXPECT_EQ(names(result), QStringList({"Set 2"}));
    EXPECT_TRUE(QFileInfo::exists(folder + "/P1_config_local.xml"));
}

// Loading must be a pure read when there is nothing to list: looking for the user's folder may not
// create it. A user name with path steps in it gives an empty list as well.
TEST(ImageSetList, NoProjectsGiveAnEmptyListAndNoFolders)
{
    const auto result = rebuild();
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(result.loadedBatches.isEmpty());
    // A project folder of another user gives the signed-in user no folder.
    ASSERT_TRUE(QDir().mkpath(VUKFPathProvider::projectsRootPath() + "/P5/someone"));
    EXPECT_TRUE(rebuild().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::projectsRootPath() + "/P5/" + User));
    EXPECT_TRUE(VUKImageSetList::loadAloneBatches("../x", {}, false, Now).isEmpty());
}

// The clean-up drops rows whose batch folder is gone before the list is loaded. With an empty user
// name it leaves the catalogue as it is and lists nothing, yet the callback for other leftovers
// still runs once.
TEST(ImageSetList, TheRebuildCleansUpFirstForTheSignedInUserOnly)
{
    struct Row {
        const char *fault;
        QString user;
        bool folderGone; // set 2's batch folder
        int rowsAfter; // catalogue rows
        QStringList listed;
    } const rows[] = {
        {"a row whose folder is gone was listed", User, true, 1, {"Set 1"}},
        {"a set with its folder was cleaned away", User, false, 2, {"Set 1", "Set 2"}},
        {"nobody signed in cleaned up a user's catalogue", QString(), true, 2, {}},
    };
    for (const Row &row : rows) {
        // Each case starts from an empty projects folder; otherwise addSet would add second rows
        // for sets 1 and 2 and the row counts would be off.
        ASSERT_TRUE(QDir(VUKFPathProvider::projectsRootPath()).removeRecursively());
        addSet(set(1, "Keyer", std::nullopt));
        addSet(set(2, "Keyer", std::nullopt));
        if (row.folderGone) {
            ASSERT_TRUE(QDir(batchFolder("P1", 2)).removeRecursively());
        }
        int otherCleanUps = 0;
        const auto result = VUKImageSetList::rebuildAfterCleanUp(row.user, {}, false, Now, [&] { ++otherCleanUps; });
        EXPECT_EQ(catalogueRows("P1").size(), row.rowsAfter) << row.fault;
        EXPECT_EQ(names(result), row.listed) << row.fault;
        EXPECT_EQ(otherCleanUps, 1) << row.fault << ": the other files' leftovers stayed";
    }
}

// The rebuild names every set whose keyed work it kept aside: one found
// without its row by the clean-up, one that expired.
TEST(ImageSetList, TheRebuildNamesAllTheKeyedWorkItKeptAside)
{
    ASSERT_TRUE(VUKTestFiles::writeFile(batchFolder("P1", 3) + "/Batch.xml", batchFile(1, false)));
    Set expired = set(4, "Keyer", batchFile(1, false));
    expired.expiration = Now.addDays(-1);
    addSet(expired);
    const auto result = VUKImageSetList::rebuildAfterCleanUp(User, {}, false, Now, {});
    QList<qint64> kept;
    for (const VUKExternalBatchUtils::KeptSet &set : result.keptAside)
        kept.append(set.batchId);
    EXPECT_EQ(kept, QList<qint64>({3, 4}));
}

struct ControlsCase {
    const char *name;
    int rows;
    bool done;
    const char *group;
    bool offline;
    bool open, submit, returnSets;
    const char *openTitle;
};

// These cases call the rules for the controls with made-up selections, so they need neither a
// window nor files.
class ImageSetListControls : public testing::TestWithParam<ControlsCase> { };

TEST_P(ImageSetListControls, FollowTheSelection)
{
    const ControlsCase &c = GetParam();
    VUKImageSetList::Selection selection;
    selection.selectedRows = c.rows;
    if (c.rows > 0) {
        selection.values.insert(VUKImageSetList::ProgressKey, c.done ? text("Done") : text("NotStarted"));
        // The group is recognised by its title in capitals, so the rules must compare it in that
        // form to tell a review group from a keying group.
        selection.groupTitle = text(c.group).toUpper();
    }
    const auto controls = VUKImageSetList::controlsState(selection, c.offline, false, true);
    EXPECT_TRUE(controls.download);
    EXPECT_EQ(controls.open, c.open);
    EXPECT_EQ(controls.submit, c.submit);
    EXPECT_EQ(controls.returnSets, c.returnSets);
    EXPECT_EQ(controls.openTitle, text(c.openTitle));
}

// Open needs exactly one row, while Submit and Return also take two. Submit depends on the
// progress text being the one for done. Working offline takes away Return but leaves Open.
INSTANTIATE_TEST_SUITE_P(Selections, ImageSetListControls,
    testing::Values(ControlsCase{"NothingSelected", 0, false, "", false, false, false, false, "OpenBatchEdit"},
        ControlsCase{
            "OneUnfinishedKeyingSet", 1, false, "IncompleteDataEntry", false, true, false, true, "OpenBatchEdit"},
        ControlsCase{
            "FinishedSetCanBeSubmitted", 1, true, "CompleteDataEntry", false, true, true, true, "OpenBatchEdit"},
        ControlsCase{"ReviewGroupRetitlesOpen", 1, false, "IncompleteArbitrationAndReview", false, true, false, true,
            "OpenBatchReview"},
        ControlsCase{
            "FinishedReviewRetitlesOpen", 1, true, "CompleteArbitration", false, true, true, true, "OpenBatchReview"},
        ControlsCase{"TwoRowsDisableOpen", 2, true, "CompleteDataEntry", false, false, true, true, "OpenBatchEdit"},
        ControlsCase{
            "OfflineDisablesReturn", 1, false, "IncompleteDataEntry", true, true, false, false, "OpenBatchEdit"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImageSetList, AnEmptyListShowsTheGettingStartedPage)
{
    const auto empty = VUKImageSetList::controlsState({}, false, false, false);
    EXPECT_FALSE(empty.showList);
    EXPECT_EQ(empty.label, text("SelectImageSetNoProjects"));
    EXPECT_FALSE(empty.open || empty.submit || empty.returnSets);
    const auto full = VUKImageSetList::controlsState({}, false, true, true);
    EXPECT_TRUE(full.showList);
    EXPECT_TRUE(full.showExpirationPane);
    EXPECT_EQ(full.label, text("SelectImageSetProjects"));
}

// The first number is the allowance and the second the sets already held: 6 and 5 leave 1, while 5
// and 5 leave nothing and give the notice. An allowance of 0 with no sets held opens no dialog
// either.
TEST(ImageSetList, TheAllowanceDecidesBetweenNoticeAndDialog)
{
    const auto full = VUKImageSetList::decideDownload(5, 5);
    EXPECT_FALSE(full.showDialog);
    EXPECT_EQ(full.noticeTitle, text("Information"));
    EXPECT_TRUE(full.noticeText.contains("5")) << full.noticeText.toStdString();
    // The placeholder must have been replaced by the number, not shown beside it.
    EXPECT_FALSE(full.noticeText.contains("%@"));
    const auto room = VUKImageSetList::decideDownload(6, 5);
    EXPECT_TRUE(room.showDialog);
    EXPECT_EQ(room.remaining, 1u);
    EXPECT_FALSE(VUKImageSetList::decideDownload(0, 0).showDialog);
}

} // namespace
