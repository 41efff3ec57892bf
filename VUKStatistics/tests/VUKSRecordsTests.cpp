/*
 * Tests the plain record types behind the statistics file: batch, session, the whole record and a
 * run of sessions. Two themes recur. One is how unset values read: some texts come back empty,
 * others null, and a date comes back as the current time. The other is that copies are deep, so a
 * later change to the original does not show in them.
 */
#include "VUKSBatch.h"
#include "VUKSListOfSession.h"
#include "VUKSSession.h"
#include "VUKSStatistics.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The elapsed seconds serve as a label by which a test recognises the session in a filtered copy.
std::shared_ptr<VUKSSession> sessionAtSite(const QString &siteId, qint64 elapsed)
{
    auto session = std::make_shared<VUKSSession>();
    session->setSiteID(siteId);
    session->setSecondsElapsed(elapsed);
    return session;
}

} // namespace

// Null and empty are told apart on purpose: isEmpty() is also true for a null QString, so isNull()
// has to be checked separately.
TEST(VUKSBatchTest, UnsetValuesReadAsEmptyAndCopiesHoldTheValuesAsRead)
{
    const VUKSBatch unset;
    EXPECT_FALSE(unset.batchClass().isNull());
    EXPECT_TRUE(unset.batchClass().isEmpty());
    EXPECT_FALSE(unset.name().isNull());

    VUKSBatch batch(QStringLiteral("External"), QStringLiteral("B1"));
    const auto copy = batch.copy();
    // Changed after the copy was made, so a copy sharing its values with the original would fail
    // below.
    batch.setName(QStringLiteral("changed"));
    EXPECT_EQ(copy->batchClass(), QStringLiteral("External"));
    EXPECT_EQ(copy->name(), QStringLiteral("B1"));
    EXPECT_FALSE(unset.copy()->name().isNull());
}

// The step type and operater() read as empty while unset, but the tool version and
// sessionOperator() stay null.
TEST(VUKSSessionTest, NewSessionHasUnsetTextsNoDateAndZeroCounters)
{
    const VUKSSession session;
    EXPECT_TRUE(session.stepType().isEmpty());
    EXPECT_FALSE(session.stepType().isNull());
    EXPECT_TRUE(session.toolVersion().isNull());
    EXPECT_TRUE(session.sessionOperator().isNull());
    EXPECT_FALSE(session.operater().isNull());
    EXPECT_TRUE(session.operater().isEmpty());
    EXPECT_EQ(session.secondsElapsed(), 0);
    EXPECT_EQ(session.reviewedCharDiffCount(), 0);

    // An unset date reads as the time of the read.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // The exact time cannot be known, so the read is bracketed by one clock reading before it and
    // one after.
    const QDateTime read = session.lastDocDate();
    EXPECT_GE(read, before);
    EXPECT_LE(read, QDateTime::currentDateTimeUtc());
}

TEST(VUKSSessionTest, CopyTakesEveryValueAsReadAndIsIndependent)
{
    VUKSSession session;
    session.setStepType(QStringLiteral("VERIFICATION"));
    session.setSessionOperator(QStringLiteral("anna"));
    // 2 to the power of 40 does not fit in 32 bits, so a narrower counter would be noticed. The
    // negative count below must likewise survive unchanged.
    session.setSecondsElapsed(qint64(1) << 40);
    session.setArbitratedRecords(-3);
    session.setErrorMessage(QStringLiteral("memory only"));

    // Taken before the copy, because the session has no date and the copy fixes the time at which
    // it is made.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto copy = session.copy();
    session.setSecondsElapsed(1);
    session.setStepType(QStringLiteral("OSTRELKEYING"));

    EXPECT_EQ(copy->stepType(), QStringLiteral("VERIFICATION"));
    EXPECT_EQ(copy->sessionOperator(), QStringLiteral("anna"));
    EXPECT_EQ(copy->secondsElapsed(), qint64(1) << 40);
    EXPECT_EQ(copy->arbitratedRecords(), -3);
    EXPECT_EQ(copy->errorMessage(), QStringLiteral("memory only"));
    // The tool version has no default and stays unset; the date is fixed at
    // the copy's time.
    EXPECT_TRUE(copy->toolVersion().isNull());
    EXPECT_FALSE(copy->siteID().isNull());
    const QDateTime copied = copy->lastDocDate();
    EXPECT_GE(copied, before);
    // A second read gives the same value; an unset date would give the time of each read instead.
    EXPECT_EQ(copy->lastDocDate(), copied);
}

// Paris is one hour ahead of UTC in early March, so 10:20:30.123 there must read back as
// 9:20:30.123. Comparing with `paris` alone would not show the conversion, since QDateTime
// compares instants.
TEST(VUKSSessionTest, DatesAreKeptAsInstantsInUtcAndAnInvalidDateUnsets)
{
    VUKSSession session;
    const QDateTime paris(QDate(2015, 3, 4), QTime(10, 20, 30, 123), QTimeZone("Europe/Paris"));
    session.setLastDocDate(paris);
    EXPECT_EQ(session.lastDocDate(), paris);
    EXPECT_EQ(session.lastDocDate().timeSpec(), Qt::UTC);
    EXPECT_EQ(session.lastDocDate().time(), QTime(9, 20, 30, 123));

    // The date now reads as the current time, which is later than the one from 2015 that it
    // replaces.
    session.setLastDocDate(QDateTime());
    EXPECT_GT(session.lastDocDate(), paris);
}

TEST(VUKSStatisticsTest, CopyBySiteIdKeepsExactMatchesInOrderAndLeavesTheRecordUnchanged)
{
    VUKSStatistics statistics;
    statistics.setBatch(std::make_shared<VUKSBatch>(QStringLiteral("External"), QStringLiteral("B1")));
    // The last session differs from the first only in the case of its site id, so a comparison
    // that ignores case would pick up 4 as well.
    statistics.sessionList() = {sessionAtSite(QStringLiteral("External"), 1), sessionAtSite(QStringLiteral("Home"), 2),
        sessionAtSite(QStringLiteral("External"), 3), sessionAtSite(QStringLiteral("external"), 4)};

    struct Case {
        QString siteId;
        bool ignoreCase;
        QList<qint64> elapsed;
    };
    const Case cases[] = {
        {QStringLiteral("External"), false, {1, 3}},
        // The flag changes nothing: case always counts.
        {QStringLiteral("External"), true, {1, 3}},
        {QStringLiteral("EXTERNAL"), true, {}},
        {QStringLiteral("Nowhere"), false, {}},
    };
    // Every row filters the same record, so a call that altered it would also upset the rows after
    // it.
    for (const Case &c : cases) {
        const auto copy = statistics.copyBySiteId(c.siteId, c.ignoreCase);
        ASSERT_TRUE(copy->batch());
        EXPECT_EQ(copy->batch()->name(), QStringLiteral("B1"));
        // Compares pointers: the copy must own a batch of its own, not share the stored one.
        EXPECT_NE(copy->batch(), statistics.batch());
        QList<qint64> elapsed;
        for (const auto &session : copy->sessionList()) {
            elapsed.append(session->secondsElapsed());
            // Shared pointers compare by address, so this looks for the very same session object
            // and not for equal values.
            EXPECT_FALSE(statistics.sessionList().contains(session)) << "a copy, not the stored session";
        }
        EXPECT_EQ(elapsed, c.elapsed) << c.siteId.toStdString();
    }
    EXPECT_EQ(statistics.sessionList().size(), 4);

    // A missing batch stays missing in the copy instead of turning into an empty one.
    const VUKSStatistics withoutBatch;
    EXPECT_EQ(withoutBatch.copyBySiteId(QStringLiteral("x"), false)->batch(), nullptr);
}

// One session goes in through addSession() and the other through the list that sessionList()
// returns. Both must appear in sessions(), which shows that sessionList() gives access to the
// stored list and not to a copy.
TEST(VUKSListOfSessionTest, BothViewsShowTheSameSessionsInOrder)
{
    VUKSListOfSession plain;
    EXPECT_TRUE(plain.steptype().isEmpty());
    EXPECT_TRUE(plain.sessions().isEmpty());

    VUKSListOfSession run(QStringLiteral("OSTRELKEYING"));
    const auto first = sessionAtSite(QStringLiteral("a"), 1);
    const auto second = sessionAtSite(QStringLiteral("b"), 2);
    run.addSession(first);
    run.sessionList().append(second);
    EXPECT_EQ(run.steptype(), QStringLiteral("OSTRELKEYING"));
    EXPECT_EQ(run.sessions(), (VUKSSessionList{first, second}));
}
