/*
 * Exercises the manager that keeps a batch's statistics record in memory and ties it to a file in
 * a folder. The usual path is to open a set, which makes a session current, to change that session
 * through the manager's setters, and to save; the result is then read straight from disk, without
 * the manager. Other tests cover runs and merges of sessions, filtered copies, the search for the
 * site id, and small text and XML helpers. The fixture gives a test its own folder, while the
 * working folder belongs to the whole process and has to be restored after use.
 */
#include "VUKSStatisticsFile.h"
#include "VUKSStatisticsManager.h"
#include "VUKSStatisticsXmlWriter.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QSysInfo>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <limits>

using VUKTestFiles::contentsOf;
using VUKTestFiles::writeFile;

namespace {

const QString Keying = QStringLiteral("OSTRELKEYING");
const QString Review = QStringLiteral("VERIFICATION");
const QString External = QStringLiteral("External");

// Makes a loose session that belongs to no manager. The elapsed seconds often serve as a mark that
// tells sessions apart after sorting or copying.
std::shared_ptr<VUKSSession> session(const QString &stepType, const QString &siteId, qint64 elapsed = 0)
{
    auto session = std::make_shared<VUKSSession>();
    session->setStepType(stepType);
    session->setSiteID(siteId);
    session->setSecondsElapsed(elapsed);
    return session;
}

// Runs the test in a working folder of its own, since the site id folder is
// found relative to it.
class WorkingFolder {
public:
    // The old path is stored by the initialiser, before the body changes the folder. The other way
    // round the new folder would be taken for the old one.
    explicit WorkingFolder(const QString &path) : m_previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    // A copy would set the working folder back a second time, possibly while another object still
    // relies on its own.
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
    QString m_previous;
};

} // namespace

// Holds the folder in which a test's statistics files lie, with helpers that look at them from
// outside the manager.
class VUKSStatisticsManagerTest : public testing::Test {
protected:
    QString folder() const { return m_folder.path(); }
    // Spells the file name out instead of asking the manager, so the tests also check the naming
    // rule.
    QString statsPath(const QString &batchName = QStringLiteral("B1")) const
    {
        return m_folder.filePath(batchName + QStringLiteral("-stats.xml"));
    }
    // Gives null when the file is missing or cannot be read, so tests assert on the result before
    // they use it.
    std::unique_ptr<VUKSStatistics> readFile(const QString &batchName = QStringLiteral("B1")) const
    {
        return VUKSStatisticsFile::read(statsPath(batchName));
    }
    // The application's opening of a set.
    void openSet(VUKSStatisticsManager &manager, const QString &stepType = Keying,
        const QString &batchName = QStringLiteral("B1")) const
    {
        // This shorter call names neither a station nor a date. The session then gets the host
        // name and the current time, as the first test checks.
        manager.addStatisticsSession(
            folder(), batchName, External, stepType, QStringLiteral("2.1.5"), QStringLiteral("anna"), External);
    }

    QTemporaryDir m_folder;
};

// Follows one session through its whole life: opening, filling, saving, closing, and calls made
// after the close.
TEST_F(VUKSStatisticsManagerTest, OpensFillsSavesAndClosesASession)
{
    VUKSStatisticsManager manager;
    // A new manager has no record at all, which differs from the empty record it holds after a
    // close.
    EXPECT_FALSE(manager.hasCurrentSession());
    EXPECT_EQ(manager.statistics(), nullptr);
    EXPECT_TRUE(manager.statsFilePath().isEmpty());

    // The session is dated when it is opened, so this lower bound has to be taken first.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    openSet(manager);
    ASSERT_TRUE(manager.hasCurrentSession());
    EXPECT_EQ(manager.statsFilePath(), statsPath());
    EXPECT_FALSE(QFile::exists(statsPath())) << "opening alone writes nothing";
    const auto current = manager.currentSession();
    EXPECT_EQ(current->station(), QSysInfo::machineHostName());
    EXPECT_EQ(current->sessionOperator(), QStringLiteral("anna"));
    EXPECT_EQ(current->toolVersion(), QStringLiteral("2.1.5"));
    EXPECT_EQ(manager.siteID(), External);
    EXPECT_GE(*manager.lastDocDate(), before);

    // Replaces the date of the opening. The 10 milliseconds have to survive the file, since the
    // whole value is compared below.
    const QDateTime saved(QDate(2016, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);
    manager.setLastDocDate(saved);
    manager.setSecondsElapsed(61);
    manager.setSecondsPaused(5);
    manager.setDataEntryKeyCount(300);
    manager.setDataDeletionKeyCount(12);
    manager.setOtherKeyCount(40);
    manager.setDocumentsProcessedCount(3);
    manager.setRecordsProcessedCount(17);
    manager.setFieldsProcessedCount(90);
    manager.setRecordCount(25);
    manager.setCharacterCount(5000000000);
    manager.setFieldCount(120);
    manager.setACount(1);
    manager.setBCount(2);
    manager.setCCount(3);
    manager.setAgreeCount(4);
    manager.setArbitratedRecordCount(5);
    manager.setReviewedCharDiffCount(6);
    // The message stays with the session in memory; the file has no place for it, so it is empty
    // in the session read back.
    manager.setErrorMsg(QStringLiteral("kept in memory"));
    manager.save();

    const auto file = readFile();
    ASSERT_TRUE(file);
    // The set was opened with the class External, yet the file's class attribute reads VUKSBatch.
    EXPECT_EQ(file->batch()->batchClass(), QStringLiteral("VUKSBatch"));
    EXPECT_EQ(file->batch()->name(), QStringLiteral("B1"));
    ASSERT_EQ(file->sessionList().size(), 1);
    const VUKSSession &written = *file->sessionList().at(0);
    EXPECT_EQ(written.stepType(), Keying);
    EXPECT_EQ(written.lastDocDate(), saved);
    EXPECT_EQ(written.secondsElapsed(), 61);
    EXPECT_EQ(written.secondsPaused(), 5);
    EXPECT_EQ(written.dataEntryKeyCount(), 300);
    EXPECT_EQ(written.dataDeletionKeyCount(), 12);
    EXPECT_EQ(written.otherKeyCount(), 40);
    EXPECT_EQ(written.documentsProcessedCount(), 3);
    EXPECT_EQ(written.recordsProcessedCount(), 17);
    EXPECT_EQ(written.fieldsProcessedCount(), 90);
    EXPECT_EQ(written.recordCount(), 25);
    EXPECT_EQ(written.characterCount(), 5000000000);
    EXPECT_EQ(written.fieldCount(), 120);
    EXPECT_EQ(written.aCount(), 1);
    EXPECT_EQ(written.bCount(), 2);
    EXPECT_EQ(written.cCount(), 3);
    EXPECT_EQ(written.agreeCount(), 4);
    // Set through setArbitratedRecordCount on the manager; the session calls the same value
    // arbitratedRecords.
    EXPECT_EQ(written.arbitratedRecords(), 5);
    EXPECT_EQ(written.reviewedCharDiffCount(), 6);
    EXPECT_TRUE(written.errorMessage().isEmpty());

    manager.close();
    EXPECT_FALSE(manager.hasCurrentSession());
    EXPECT_TRUE(manager.statsFilePath().isEmpty());
    // Closing empties the list of sessions but keeps the record and its batch. A check for a null
    // record therefore does not tell whether a session is open; hasCurrentSession does.
    ASSERT_NE(manager.statistics(), nullptr);
    EXPECT_TRUE(manager.statistics()->sessionList().isEmpty());
    EXPECT_EQ(manager.statistics()->batch()->name(), QStringLiteral("B1"));

    // With no session open, setters change nothing and getters give nothing.
    manager.setSecondsElapsed(99);
    manager.setSiteID(QStringLiteral("x"));
    manager.setLastDocDate(saved);
    // Without a session the getters answer with a value of their own kind: 0 for counters, an
    // empty optional for the date, a null string for texts.
    EXPECT_EQ(manager.secondsElapsed(), 0);
    EXPECT_EQ(manager.reviewedCharDiffCount(), 0);
    EXPECT_FALSE(manager.lastDocDate().has_value());
    EXPECT_TRUE(manager.siteID().isNull());
    EXPECT_TRUE(manager.errorMsg().isNull());
    // The record in memory has no sessions now. Were it written, the session saved above would be
    // lost from the file.
    manager.save();
    ASSERT_TRUE(readFile());
    EXPECT_EQ(readFile()->sessionList().size(), 1) << "a save after close writes nothing";
}

TEST_F(VUKSStatisticsManagerTest, EachSavedOpeningAddsOneSessionAndKeepsTheEarlierOnes)
{
    VUKSStatisticsManager manager;
    openSet(manager);
    manager.setSecondsElapsed(10);
    manager.save();
    // Kept as bytes, to compare the earlier session with its later form to the letter.
    const QByteArray firstFile = contentsOf(statsPath());
    manager.close();

    // Another set in between moves the manager to that set's file.
    openSet(manager, Keying, QStringLiteral("B2"));
    manager.save();

    // Coming back to B1 reads its file again and adds a session to what is there. The manager held
    // the record of B2 just before, so the earlier session can only come from disk.
    openSet(manager, Review);
    manager.setSecondsElapsed(20);
    manager.save();

    const auto file = readFile();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->sessionList().size(), 2);
    EXPECT_EQ(file->sessionList().at(0)->secondsElapsed(), 10);
    EXPECT_EQ(file->sessionList().at(1)->secondsElapsed(), 20);
    EXPECT_EQ(file->sessionList().at(1)->stepType(), Review);
    // The earlier session is written again exactly as it was.
    const qsizetype start = firstFile.indexOf("<Session>");
    const qsizetype end = firstFile.indexOf("</Session>");
    // indexOf gives -1 when nothing is found. These two checks keep such a value from reaching the
    // mid call below.
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    // Finding the old bytes at the old offset shows two things at once: the session is unchanged,
    // and what stands before it has not shifted.
    EXPECT_EQ(contentsOf(statsPath()).indexOf(firstFile.mid(start, end - start)), start);
    ASSERT_TRUE(readFile(QStringLiteral("B2")));
    EXPECT_EQ(readFile(QStringLiteral("B2"))->sessionList().size(), 1);
}

// A second opening of the same set starts again from the file. Nothing was saved before it, so the
// Keying session with its 10 seconds is dropped, and the save writes the Review session alone.
TEST_F(VUKSStatisticsManagerTest, AnOpeningNeverSavedDoesNotReachTheFile)
{
    VUKSStatisticsManager manager;
    openSet(manager);
    manager.setSecondsElapsed(10);
    openSet(manager, Review);
    manager.save();

    const auto file = readFile();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->sessionList().size(), 1);
    EXPECT_EQ(file->sessionList().at(0)->stepType(), Review);
}

// An opening that equals a stored session in its details takes that session up again instead of
// adding another.
TEST_F(VUKSStatisticsManagerTest, AMatchedStoredSessionBecomesTheCurrentOne)
{
    // The date is part of the match. With the current time two openings would differ and never
    // meet the same session.
    const QDateTime opened(QDate(2016, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    auto openAt = [this, &opened](VUKSStatisticsManager &manager, const QString &station) {
        manager.addStatisticsSession(folder(), QStringLiteral("B1"), External, Keying, QStringLiteral("1.0"),
            QStringLiteral("anna"), station, External, opened);
    };
    {
        // Lives in a block of its own, so the later match has to come from the file and not from
        // this manager's memory.
        VUKSStatisticsManager first;
        openAt(first, QStringLiteral("host"));
        first.setSecondsElapsed(10);
        first.save();
    }

    VUKSStatisticsManager manager;
    // A session of another set is open when the same opening is met again.
    openSet(manager, Keying, QStringLiteral("B2"));
    openAt(manager, QStringLiteral("host"));
    ASSERT_TRUE(manager.hasCurrentSession());
    ASSERT_EQ(manager.statistics()->sessionList().size(), 1);
    // Compares pointers: the current session is the very object in the list, so a setter changes
    // the list and the next save writes the change.
    EXPECT_EQ(manager.currentSession(), manager.statistics()->sessionList().at(0));
    EXPECT_EQ(manager.secondsElapsed(), 10);
    manager.setSecondsElapsed(25);
    manager.save();
    // Still one session, with 25 seconds in place of the 10 saved earlier.
    ASSERT_EQ(readFile()->sessionList().size(), 1);
    EXPECT_EQ(readFile()->sessionList().at(0)->secondsElapsed(), 25);

    // Any difference (here the station) makes a new session.
    openAt(manager, QStringLiteral("other host"));
    // The station is the sole difference from the stored session, and it is enough for a second
    // entry, placed at the end of the list.
    EXPECT_EQ(manager.statistics()->sessionList().size(), 2);
    EXPECT_EQ(manager.currentSession(), manager.statistics()->sessionList().at(1));
}

TEST_F(VUKSStatisticsManagerTest, AnUnreadableFileIsKeptAsideBeforeTheNextSave)
{
    // Three ways to be unreadable: XML that breaks off, text that is no XML, and well-formed XML
    // with another root element.
    const QByteArray contents[] = {
        QByteArray("<Statistics><Batch class=\"VUKSBatch\" name=\"B1\"/><SessionList><Session>"),
        QByteArray("not XML at all"),
        QByteArray("<Stats><Batch name=\"B1\"/></Stats>"),
    };
    for (const QByteArray &content : contents) {
        // A new folder per content, so the count of files kept aside below belongs to one case.
        QTemporaryDir setFolder;
        const QString file = setFolder.filePath(QStringLiteral("B1-stats.xml"));
        ASSERT_TRUE(writeFile(file, content));

        VUKSStatisticsManager manager;
        // An unreadable file does not stop the work. The manager goes on with a new record for the
        // batch that holds the one new session.
        manager.addStatisticsSession(setFolder.path(), QStringLiteral("B1"), External, Keying, QStringLiteral("1.0"),
            QStringLiteral("anna"), External);
        ASSERT_TRUE(manager.hasCurrentSession());
        EXPECT_EQ(manager.statistics()->batch()->name(), QStringLiteral("B1"));
        EXPECT_EQ(manager.statistics()->sessionList().size(), 1);
        EXPECT_EQ(contentsOf(file), content) << "nothing is touched before the save";

        // The first save moves the old file aside and writes a new one. The second finds a
        // readable file and must leave it in place, which is why one kept file is expected after
        // both.
        manager.save();
        manager.save();
        const QStringList kept = QDir(setFolder.path()).entryList({QStringLiteral("*.unreadable")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << content.data();
        EXPECT_EQ(contentsOf(setFolder.filePath(kept.first())), content);
        // The upload name holds the new file.
        const auto written = VUKSStatisticsFile::read(file);
        ASSERT_TRUE(written) << content.data();
        EXPECT_EQ(written->batch()->name(), QStringLiteral("B1"));
        EXPECT_EQ(written->sessionList().size(), 1);
    }
}

// Covers opening without adding a session. The folder and batch name form and the single path form
// both set the path and load the record.
TEST_F(VUKSStatisticsManagerTest, OpenReadsAFileAndAnUnreadableOneGivesAnEmptyRecord)
{
    ASSERT_TRUE(writeFile(statsPath(),
        "<Statistics><Batch class=\"VUKSBatch\" name=\"B1\"/><SessionList>"
        "<Session/><Session/></SessionList></Statistics>"));
    VUKSStatisticsManager manager;
    manager.open(folder(), QStringLiteral("B1"));
    EXPECT_EQ(manager.statsFilePath(), statsPath());
    ASSERT_NE(manager.statistics(), nullptr);
    EXPECT_EQ(manager.statistics()->sessionList().size(), 2);
    EXPECT_EQ(manager.statistics()->batch()->name(), QStringLiteral("B1"));

    ASSERT_TRUE(writeFile(statsPath(QStringLiteral("bad")), "<Statistics"));
    VUKError error;
    // Sets the path without reading. Loading is a separate step here, and deserializeXml reports
    // the error in return.
    manager.setStatsFilePathFileName(folder(), QStringLiteral("bad"));
    EXPECT_FALSE(manager.deserializeXml(&error));
    EXPECT_EQ(error.code(), VUKSStatisticsFile::NotWellFormed);
    // The record with two sessions from the earlier file is gone. An empty record with an empty
    // batch takes its place, so callers get no stale data and no null pointer.
    ASSERT_NE(manager.statistics(), nullptr);
    ASSERT_NE(manager.statistics()->batch(), nullptr);
    EXPECT_TRUE(manager.statistics()->batch()->name().isEmpty());
    EXPECT_TRUE(manager.statistics()->sessionList().isEmpty());

    // A file that does not exist also gives an empty record, and the path stays set for a later
    // save.
    manager.open(statsPath(QStringLiteral("missing")));
    EXPECT_EQ(manager.statsFilePath(), statsPath(QStringLiteral("missing")));
    EXPECT_TRUE(manager.statistics()->sessionList().isEmpty());
}

TEST_F(VUKSStatisticsManagerTest, PathsAreMadeFromTheFolderAndTheBatchName)
{
    EXPECT_EQ(VUKSStatisticsManager::getXmlFileName(QStringLiteral("B1")), QStringLiteral("B1-stats.xml"));
    VUKSStatisticsManager manager;
    // The folder comes with a trailing slash, and the path still has a single one before the file
    // name.
    manager.setStatsFilePathBatchName(folder() + QLatin1Char('/'), QStringLiteral("B1"));
    EXPECT_EQ(manager.statsFilePath(), statsPath());

    openSet(manager);
    const QString other = m_folder.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(other));
    // Besides writing, this moves the manager to the new path, so a later save would go to the
    // copy and not to the first file.
    manager.saveAt(other, QStringLiteral("C1"));
    EXPECT_EQ(manager.statsFilePath(), other + QStringLiteral("/C1-stats.xml"));
    ASSERT_TRUE(VUKSStatisticsFile::read(manager.statsFilePath()));
    // The batch inside stays the one the record was opened with.
    EXPECT_EQ(VUKSStatisticsFile::read(manager.statsFilePath())->batch()->name(), QStringLiteral("B1"));
}

// The batch name becomes part of a file name. One that is empty, is a dot or two, or contains a
// separator or a NUL gives no path at all instead of being altered to fit.
TEST_F(VUKSStatisticsManagerTest, BatchNamesThatCouldLeaveTheFolderNameNoFile)
{
    const QString setFolder = m_folder.filePath(QStringLiteral("set"));
    ASSERT_TRUE(QDir().mkpath(setFolder));
    // Both kinds of slash are covered on whichever platform the test runs. The last name gives its
    // length of 3, since it would otherwise end at the NUL and be the harmless name a.
    const QString names[] = {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../B1"),
        QStringLiteral("a/b"), QStringLiteral("a\\b"), QString::fromUtf16(u"a\u0000b", 3)};
    for (const QString &name : names) {
        VUKSStatisticsManager manager;
        manager.addStatisticsSession(
            setFolder, name, External, Keying, QStringLiteral("1.0"), QStringLiteral("anna"), External);
        EXPECT_TRUE(manager.statsFilePath().isEmpty()) << name.toStdString();
        // The session opens in memory all the same, so the work can go on; the missing path shows
        // when the record is to be written.
        EXPECT_TRUE(manager.hasCurrentSession());
        VUKError error;
        EXPECT_FALSE(manager.serializeXml(&error));
        EXPECT_EQ(error.code(), VUKSStatisticsFile::NoFilePath);
    }
    EXPECT_TRUE(QDir(setFolder).isEmpty());
    // A name like ../B1 would have put its file here, one level above the set folder.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList());
}

// Saving without a record has to leave an existing file alone, since there is nothing to put in
// its place.
TEST_F(VUKSStatisticsManagerTest, AManagerWithoutARecordNeverWritesOverAFile)
{
    ASSERT_TRUE(writeFile(statsPath(), "<Statistics/>"));
    VUKSStatisticsManager manager;
    // Sets the path although it writes nothing. The error below is therefore about the missing
    // record and not about a missing path.
    manager.saveAt(folder(), QStringLiteral("B1"));
    VUKError error;
    EXPECT_FALSE(manager.serializeXml(&error));
    EXPECT_EQ(error.code(), VUKSStatisticsFile::NoStatistics);
    EXPECT_EQ(contentsOf(statsPath()), QByteArray("<Statistics/>"));
}

// Looks for the site id in a folder really named ~ below the working folder. The member function
// falls back to another file's name or to a fixed text, while the static one gives an empty
// optional when there is no siteid file.
TEST_F(VUKSStatisticsManagerTest, FindsTheSiteIdInTheLiteralTildeFolder)
{
    struct Case {
        const char *name;
        QStringList entries;
        bool makeFolder;
        const char *siteId;
        std::optional<QString> staticSiteId;
    };
    // A siteid file wins whether it sorts before or after the text file. The id is the name
    // without its last extension, so x.y.siteid gives x.y. The extension has to be in lower case:
    // k.SITEID is no siteid file, and the member function reaches k just by falling back, where it
    // comes before m.
    const Case cases[] = {
        {"siteid after text", {QStringLiteral("a.txt"), QStringLiteral("Z9.siteid")}, true, "Z9", QStringLiteral("Z9")},
        {"siteid before text", {QStringLiteral("b.siteid"), QStringLiteral("c.txt")}, true, "b", QStringLiteral("b")},
        {"only text", {QStringLiteral("only.txt")}, true, "only", std::nullopt},
        {"dots in the name", {QStringLiteral("x.y.siteid")}, true, "x.y", QStringLiteral("x.y")},
        {"extension case counts", {QStringLiteral("k.SITEID"), QStringLiteral("m.txt")}, true, "k", std::nullopt},
        {"empty folder", {}, true, "unknown siteID", std::nullopt},
        {"no folder", {}, false, "unknown siteID", std::nullopt},
    };
    // A site folder in the home folder must not be found: the tilde is not
    // expanded.
    ASSERT_TRUE(QDir().mkpath(VUKTestEnvironment::homePath() + QStringLiteral("/siteid")));
    ASSERT_TRUE(writeFile(VUKTestEnvironment::homePath() + QStringLiteral("/siteid/home.siteid"), "x"));

    for (const Case &c : cases) {
        QTemporaryDir work;
        // Declared after the temporary folder and so destroyed first. The process leaves the
        // folder before it is deleted, which some platforms would otherwise refuse.
        const WorkingFolder workingFolder(work.path());
        const QString siteFolder = work.filePath(QStringLiteral("~/siteid"));
        if (c.makeFolder) {
            ASSERT_TRUE(QDir().mkpath(siteFolder));
        }
        for (const QString &entry : c.entries)
            ASSERT_TRUE(writeFile(siteFolder + QLatin1Char('/') + entry, "x"));

        VUKSStatisticsManager manager;
        EXPECT_EQ(manager.getSiteID(), QString::fromUtf8(c.siteId)) << c.name;
        EXPECT_EQ(VUKSStatisticsManager::getSiteID(siteFolder), c.staticSiteId) << c.name;

        // An empty site id argument takes this computer's.
        manager.addStatisticsSession(
            folder(), QStringLiteral("B1"), External, Keying, QStringLiteral("1.0"), QStringLiteral("anna"), QString());
        // The id comes from the same search as above, including its fallbacks, so an empty folder
        // gives the session the text "unknown siteID".
        EXPECT_EQ(manager.siteID(), QString::fromUtf8(c.siteId)) << c.name;
    }
}

// A run is a stretch of neighbouring sessions with the same step type. The same type may appear
// again later, as a run of its own.
TEST_F(VUKSStatisticsManagerTest, CutsSessionsIntoRunsOfOneStepType)
{
    VUKSStatisticsManager manager;
    // Without a record the split gives an empty list and the lookup an empty optional.
    EXPECT_TRUE(manager.splitListOfSessionListByStepType().isEmpty());
    EXPECT_FALSE(manager.getSessionListByStepType(Keying).has_value());

    // The marks 1 to 5 stand for: no step type, Keying, Keying, Review, Keying.
    const VUKSSessionList sessions{session(QString(), External, 1), session(Keying, External, 2),
        session(Keying, External, 3), session(Review, External, 4), session(Keying, External, 5)};
    auto statistics = std::make_unique<VUKSStatistics>();
    statistics->setSessionList(sessions);
    // Hands the record over to the manager, which owns it from here on.
    manager.setStatistics(std::move(statistics));

    const QList<VUKSListOfSession> runs = manager.splitListOfSessionListByStepType();
    // The five sessions fall into the runs 2 and 3, then 4, then 5. Session 1 is left out because
    // no step type has begun before it.
    ASSERT_EQ(runs.size(), 3) << "sessions without a step type at the head belong to no run";
    EXPECT_EQ(runs.at(0).steptype(), Keying);
    EXPECT_EQ(runs.at(0).sessions(), (VUKSSessionList{sessions.at(1), sessions.at(2)}));
    EXPECT_EQ(runs.at(1).steptype(), Review);
    EXPECT_EQ(runs.at(1).sessions(), VUKSSessionList{sessions.at(3)});
    EXPECT_EQ(runs.at(2).sessions(), VUKSSessionList{sessions.at(4)});

    // Of several runs with the same type the last one is given: session 5 alone, not 2 and 3.
    EXPECT_EQ(manager.getSessionListByStepType(Keying), VUKSSessionList{sessions.at(4)});
    EXPECT_EQ(manager.getSessionListByStepType(Review), VUKSSessionList{sessions.at(3)});
    EXPECT_FALSE(manager.getSessionListByStepType(QStringLiteral("ARBITRATION")).has_value());
}

TEST_F(VUKSStatisticsManagerTest, ChecksAndMergesListsOfSessions)
{
    const VUKSStatisticsManager manager;
    // An empty list has no common step type and site, and counts as not valid.
    EXPECT_FALSE(manager.validSessionListStepTypeAndSiteID({}));
    EXPECT_TRUE(manager.validSessionListStepTypeAndSiteID({session(Keying, External), session(Keying, External)}));
    EXPECT_FALSE(manager.validSessionListStepTypeAndSiteID({session(Keying, External), session(Review, External)}));
    EXPECT_FALSE(
        manager.validSessionListStepTypeAndSiteID({session(Keying, External), session(Keying, QStringLiteral("H"))}));
    EXPECT_TRUE(manager.getSiteIDForSessionList({}).isEmpty());
    // Takes the site of the first session and does not ask whether the others agree; that is the
    // job of the check above.
    EXPECT_EQ(manager.getSiteIDForSessionList({session(Keying, QStringLiteral("H")), session(Keying, External)}),
        QStringLiteral("H"));

    // Merging nothing gives a new session with zeros and empty texts, so the result can be used
    // without a test for null.
    const auto empty = manager.mergeSessionList({});
    EXPECT_EQ(empty->secondsElapsed(), 0);
    EXPECT_TRUE(empty->stepType().isEmpty());

    auto first = session(Keying, External, 10);
    first->setSecondsPaused(1);
    first->setAgreeCount(7);
    auto last = session(Review, QStringLiteral("H"), 20);
    last->setSecondsPaused(2);
    last->setSessionOperator(QStringLiteral("bo"));
    last->setStation(QStringLiteral("st"));
    last->setLastDocDate(QDateTime(QDate(2016, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // Seconds are added up, 10 and 20 to 30, 1 and 2 to 3. Step type, site, operator, station and
    // date come from the last session, so the order of the list matters. The other counters are
    // not carried over: the 7 of the first session's AgreeCount is 0 in the result.
    const auto merged = manager.mergeSessionList({first, last});
    EXPECT_EQ(merged->secondsElapsed(), 30);
    EXPECT_EQ(merged->secondsPaused(), 3);
    EXPECT_EQ(merged->stepType(), Review);
    EXPECT_EQ(merged->siteID(), QStringLiteral("H"));
    EXPECT_EQ(merged->sessionOperator(), QStringLiteral("bo"));
    EXPECT_EQ(merged->station(), QStringLiteral("st"));
    EXPECT_EQ(merged->lastDocDate(), last->lastDocDate());
    EXPECT_EQ(merged->agreeCount(), 0);
    EXPECT_TRUE(merged->toolVersion().isNull());
}

TEST_F(VUKSStatisticsManagerTest, MergedSecondsStopAtTheLimitsOfTheirRange)
{
    // Counters read from a file reach the 64-bit limits; their sums stay there.
    const QByteArray huge = "<Session><SecondsElapsed>9223372036854775807</SecondsElapsed>"
                            "<SecondsPaused>-9223372036854775808</SecondsPaused></Session>";
    // Two sessions at the limits make both sums leave the 64-bit range. With plain wrapping, the
    // maximum added to itself would come out as -2.
    ASSERT_TRUE(writeFile(statsPath(), "<Statistics><SessionList>" + huge + huge + "</SessionList></Statistics>"));
    VUKSStatisticsManager manager;
    manager.open(statsPath());
    ASSERT_NE(manager.statistics(), nullptr);
    const auto merged = manager.mergeSessionList(manager.statistics()->sessionList());
    EXPECT_EQ(merged->secondsElapsed(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(merged->secondsPaused(), std::numeric_limits<qint64>::min());
}

// The copy holds the sessions of one site and keeps the path of its source, but it starts without
// a current session. Nothing can be changed through its setters until one is opened.
TEST_F(VUKSStatisticsManagerTest, CopiesFilteredBySiteIdWithoutACurrentSession)
{
    VUKSStatisticsManager manager;
    openSet(manager);
    // Adds a second session, at the site Home, beside the External one of the opening; the filter
    // below then has one to keep and one to leave out.
    manager.addNewSession(Keying, QStringLiteral("1"), QStringLiteral("bo"), QStringLiteral("st"),
        QStringLiteral("Home"), QDateTime::currentDateTimeUtc());
    const auto copy = manager.copyBySiteId(QStringLiteral("Home"), false);
    EXPECT_FALSE(copy->hasCurrentSession());
    EXPECT_EQ(copy->statsFilePath(), manager.statsFilePath());
    ASSERT_EQ(copy->statistics()->sessionList().size(), 1);
    EXPECT_EQ(copy->statistics()->sessionList().at(0)->sessionOperator(), QStringLiteral("bo"));
    // Filtering works on the copy; the manager it came from still has both sessions.
    EXPECT_EQ(manager.statistics()->sessionList().size(), 2);
    // A manager without a record gives a copy without one, not a null copy.
    EXPECT_EQ(VUKSStatisticsManager().copyBySiteId(External, true)->statistics(), nullptr);
}

// Copies statistics files with their sessions filtered, and numbered batch files as they are.
// Other files in the source folder are left behind.
TEST_F(VUKSStatisticsManagerTest, DuplicatesAStatisticsFolderFilteredBySite)
{
    const QString source = m_folder.filePath(QStringLiteral("source"));
    const QString target = m_folder.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(source));
    VUKSStatistics statistics;
    statistics.setBatch(std::make_shared<VUKSBatch>(External, QStringLiteral("B1")));
    // The elapsed seconds 1 and 2 mark the sites External and Home, so a 1 in the copies shows
    // that the right session was kept.
    statistics.setSessionList({session(Keying, External, 1), session(Keying, QStringLiteral("Home"), 2)});
    ASSERT_TRUE(VUKSStatisticsFile::write(statistics, source + QStringLiteral("/B1-stats.xml")));
    // The ending is recognised without regard to case, and the copy keeps the name as it was.
    ASSERT_TRUE(VUKSStatisticsFile::write(statistics, source + QStringLiteral("/OTHER-STATS.XML")));
    // Cannot be parsed, so it cannot be filtered, and it is missing from the expected names; the
    // files beside it are still copied.
    ASSERT_TRUE(writeFile(source + QStringLiteral("/bad-stats.xml"), "<Statistics"));
    ASSERT_TRUE(writeFile(source + QStringLiteral("/Batch-12.xml"), "<Batch>new</Batch>"));
    ASSERT_TRUE(writeFile(source + QStringLiteral("/Batch-13.xml"), "<Batch>13</Batch>"));
    // Has no number after the dash and so does not count as a batch file, unlike the two above.
    ASSERT_TRUE(writeFile(source + QStringLiteral("/Batch-x.xml"), "x"));
    ASSERT_TRUE(writeFile(source + QStringLiteral("/notes.txt"), "x"));
    const QString destination = target + QStringLiteral("/External/B1");
    ASSERT_TRUE(QDir().mkpath(destination));
    // Already in the target before the copy. The text old must still be there afterwards, since an
    // existing batch file is not replaced.
    ASSERT_TRUE(writeFile(destination + QStringLiteral("/Batch-12.xml"), "<Batch>old</Batch>"));

    VUKSStatisticsManager manager;
    // The third and fourth arguments name the two folder levels below the target; the last one is
    // the site to filter by.
    manager.dublicateStatisticsFolder(source, target, External, QStringLiteral("B1"), External);

    QStringList names = QDir(destination).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names,
        (QStringList{QStringLiteral("B1-stats.xml"), QStringLiteral("Batch-12.xml"), QStringLiteral("Batch-13.xml"),
            QStringLiteral("OTHER-STATS.XML")}));
    for (const char *name : {"/B1-stats.xml", "/OTHER-STATS.XML"}) {
        const auto copy = VUKSStatisticsFile::read(destination + QLatin1String(name));
        ASSERT_TRUE(copy) << name;
        ASSERT_EQ(copy->sessionList().size(), 1) << name;
        EXPECT_EQ(copy->sessionList().at(0)->secondsElapsed(), 1) << name;
    }
    EXPECT_EQ(contentsOf(destination + QStringLiteral("/Batch-12.xml")), QByteArray("<Batch>old</Batch>"));
    EXPECT_EQ(contentsOf(destination + QStringLiteral("/Batch-13.xml")), QByteArray("<Batch>13</Batch>"));

    // Taken as plain path parts, the first call would end in B1 beside the target folder, and the
    // second would climb from target/External to escape in the same place. Neither folder may
    // appear.
    manager.dublicateStatisticsFolder(source, target, QStringLiteral(".."), QStringLiteral("B1"), External);
    manager.dublicateStatisticsFolder(source, target, External, QStringLiteral("../../escape"), External);
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("escape"))));
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("B1"))));
}

// The first word is what stands before the first blank. A text without a blank has none, and a
// line break does not count as one.
TEST_F(VUKSStatisticsManagerTest, ReadsTheFirstWordOfATextFile)
{
    struct Case {
        const char *name;
        // An empty optional means that no file is made, which differs from a file without content.
        std::optional<QByteArray> content;
        QString word;
    };
    QStringEncoder utf16(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    // The literals with Gr are split before the letter e because a hex escape takes in as many hex
    // digits as follow, and 9F would swallow the e. C3 28 is not valid UTF-8, so the whole text is
    // given up, although a blank follows later.
    const Case cases[] = {
        {"missing", std::nullopt, QString()},
        {"two words", QByteArray("hello world"), QStringLiteral("hello")},
        {"no blank", QByteArray("single\nline"), QString()},
        {"UTF-8",
            QByteArray("Gr\xC3\xBC\xC3\x9F"
                       "e dich"),
            QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                              "e")},
        {"UTF-16 with a byte-order mark", QByteArray(utf16.encode(QString::fromUtf8("\xC3\x85sa b"))),
            QString::fromUtf8("\xC3\x85sa")},
        {"cannot be decoded", QByteArray("\xC3\x28 x"), QString()},
    };
    for (const Case &c : cases) {
        // The name of the case is also its file name, so the cases cannot meet each other's files.
        const QString file = m_folder.filePath(QString::fromUtf8(c.name));
        if (c.content) {
            ASSERT_TRUE(writeFile(file, *c.content));
        }
        const QString word = VUKSStatisticsManager::readFirstWord(file);
        EXPECT_EQ(word, c.word) << c.name;
        // A missing or undecodable file also gives an empty string that is not null, so callers
        // need not tell the cases apart.
        EXPECT_FALSE(word.isNull()) << c.name;
    }
}

TEST_F(VUKSStatisticsManagerTest, ReadsValuesAndAttributesOfXmlElements)
{
    const QByteArray text = "<Session a=\"1 &amp; 2\"><StepType>K</StepType><StepType>second</StepType><Empty/>"
                            "</Session>";
    // The length is passed on, as the text is handed over as a block of memory. NONET keeps the
    // parser from going to the network.
    xmlDoc *document = xmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    ASSERT_NE(document, nullptr);
    const xmlNode *element = xmlDocGetRootElement(document);
    // Where two children share a name the first one counts, so this gives K and not the text of
    // the second.
    EXPECT_EQ(VUKSStatisticsManager::getValueFromXmlElement(element, QStringLiteral("StepType")), QStringLiteral("K"));
    EXPECT_EQ(VUKSStatisticsManager::getValueFromXmlElement(element, QStringLiteral("Empty")), QString(""));
    // A missing child and an empty one look the same to the caller: an empty string that is not
    // null.
    EXPECT_FALSE(VUKSStatisticsManager::getValueFromXmlElement(element, QStringLiteral("Missing")).isNull());
    // The entity arrives decoded, so callers must not decode the value again.
    EXPECT_EQ(VUKSStatisticsManager::getAttributeFromXmlElement(element, QStringLiteral("a")), QStringLiteral("1 & 2"));
    EXPECT_FALSE(VUKSStatisticsManager::getAttributeFromXmlElement(element, QStringLiteral("b")).isNull());
    // A null element is accepted and has no attributes.
    EXPECT_TRUE(VUKSStatisticsManager::getAttributeFromXmlElement(nullptr, QStringLiteral("a")).isEmpty());
    // The element points into this tree, so the tree may go only after the last call that uses the
    // element.
    xmlFreeDoc(document);
}
