/*
 * Checks the statistics and news pages, the decisions behind the image set panes, and the limits
 * on what a stylesheet may read. Page tests write a stylesheet into a temporary resource folder,
 * let VUKStatsPage produce the HTML file and read that file back; an identity stylesheet makes the
 * result show the very document the transform was given. Pane tests are tables run through pure
 * decision functions. In most tables `fault` words the failure a row guards against, not the
 * expected result.
 */
#include "VUKImageSetPanes.h"
#include "VUKStatsPage.h"
#include "VUKXSLTransform.h"

#include "VUKBundle.h"
#include "VUKTestFiles.h"
#include "VUKTestPaths.h"
#include "VUKTestService.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Exposes the document a stylesheet is given.
const QByteArray IdentityStylesheet = R"xsl(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="ISO-8859-1"/>
  <xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>
)xsl";

// The attributes of the root element "stats", in their order.
QList<std::pair<QString, QString>> attributesOf(const QByteArray &page)
{
    // Stays empty when the text is not XML or its root has another name, so callers see absent
    // attributes rather than an error.
    QList<std::pair<QString, QString>> attributes;
    QXmlStreamReader reader(page);
    // The loop body runs once at most: the first element is the root, and both paths leave the
    // loop after it.
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("stats"))
            break;
        for (const QXmlStreamAttribute &a : reader.attributes())
            attributes.append({a.name().toString(), a.value().toString()});
        break;
    }
    return attributes;
}

QString attribute(const QList<std::pair<QString, QString>> &attributes, const QString &name)
{
    for (const auto &[key, value] : attributes) {
        if (key == name)
            return value;
    }
    // A marker no real value uses, so that a missing attribute is told apart from one that is
    // present but empty.
    return QStringLiteral("<absent>");
}

// Without `start` the date is invalid, which stands for a user with no known start day. The order
// differs from the constructor's, where the start comes before the two numbers.
VUKWUserInfo info(qint64 records, qint64 accuracy, const QDateTime &start = QDateTime())
{
    return VUKWUserInfo(QStringLiteral("8c6f3e84-0000-4000-8000-000000000001"), start, records, accuracy);
}

class StatsPageTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so m_resources must stay above
    // m_bundle for its path to exist here.
    StatsPageTest() : m_bundle(m_resources.path()) { }

    // The page of `figures` through the identity stylesheet.
    QList<std::pair<QString, QString>> page(const VUKStatsPage::Figures &figures, const QDateTime &now)
    {
        // Written on each call, so the resource folder holds no stylesheet until page() is used.
        // AMissingStylesheetWritesNoPage relies on that.
        EXPECT_TRUE(VUKTestFiles::writeFile(m_resources.filePath("Stats.xslt"), IdentityStylesheet));
        // The role text is passed in ready-made and depends on the arbiter flag alone, so a test
        // picks both by setting one field.
        VUKStats stats = VUKStatsPage::statsFromFigures(figures, now, QStringLiteral("de"),
            figures.arbiter ? QStringLiteral("Arbitrator") : QStringLiteral("Keyer"));
        const std::optional<QString> path = VUKStatsPage::writeStatsHTML(stats, m_bundle, m_html.filePath("html"));
        EXPECT_TRUE(path);
        // A failed write gives an empty list; the check above has already recorded the failure,
        // and the test goes on with absent attributes.
        return path ? attributesOf(VUKTestFiles::contentsOf(*path)) : QList<std::pair<QString, QString>>();
    }

    QTemporaryDir m_resources;
    QTemporaryDir m_html;
    VUKBundle m_bundle;
    // A fixed moment, so that day counts and daily figures do not change with the day on which the
    // tests run.
    const QDateTime m_now{QDate(2026, 12, 14), QTime(12, 0)};
};

TEST_F(StatsPageTest, AKeyerSeesNoArbitrationFiguresAndTheServicesQualification)
{
    // The arbitration figures are left unset and the arbiter flag stays off, which must show as -1
    // in last90Arb and totalArbitrated.
    VUKStatsPage::Figures figures;
    figures.all = info(1000, 97, QDateTime(QDate(2026, 11, 14), QTime(8, 0)));
    figures.recent = info(120, 95);
    figures.qualifies = true;
    figures.badgeThreshold = 50;
    const auto attributes = page(figures, m_now);
    QStringList names;
    for (const auto &[name, value] : attributes)
        names.append(name);
    // Compared before the values, so that a missing or misplaced attribute is reported by its
    // name.
    EXPECT_EQ(names,
        (QStringList{"language", "showactive", "qualifies", "last90", "last90Accuracy", "last90Arb", "totalKeyed",
            "totalAccuracy", "totalArbitrated", "badgeThreshold", "sinceDate", "recsPerDay", "role"}));
    // The daily figure is 1000 records over the 30 days from 14 November to 14 December, 33.33.
    // The date is formatted with the default locale on both sides, so the test holds under any
    // regional setting.
    const QList<std::pair<QString, QString>> expected{{"language", "de"}, {"showactive", "true"}, {"qualifies", "true"},
        {"last90", "120"}, {"last90Accuracy", "95"}, {"last90Arb", "-1"}, {"totalKeyed", "1000"},
        {"totalAccuracy", "97"}, {"totalArbitrated", "-1"}, {"badgeThreshold", "50"},
        {"sinceDate", QLocale().toString(QDate(2026, 11, 14), QLocale::ShortFormat)}, {"recsPerDay", "33.33"},
        {"role", "Keyer"}};
    EXPECT_EQ(attributes, expected);
}

// The last row shows that keyed and arbitrated records are added for an arbiter: (1000 + 500) /
// 300 days is 5.00, whereas the keyed ones alone would give 3.33. A start earlier on the same day
// counts as zero days and must give 0.00 instead of a division.
TEST_F(StatsPageTest, FiguresFromTheStartDate)
{
    struct Row {
        const char *fault;
        bool arbiter;
        qint64 keyed, arbitrated;
        QDateTime start;
        QDate since;
        const char *perDay;
    } const rows[] = {
        {"a start before June 2008 is counted from its own day", false, 1000, 0,
            QDateTime(QDate(2007, 3, 1), QTime(9, 0)), QDate(2008, 6, 1),
            "0.15"}, // 1000 / 6770 days from 2008-06-01 to 2026-12-14
        {"a start of today divides by zero days", false, 1000, 0, QDateTime(QDate(2026, 12, 14), QTime(1, 0)),
            QDate(2026, 12, 14), "0.00"},
        {"arbitrated records are left out of the daily figure", true, 1000, 500,
            QDateTime(QDate(2026, 12, 14).addDays(-300), QTime(1, 0)), QDate(2026, 12, 14).addDays(-300), "5.00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fault);
        VUKStatsPage::Figures figures;
        figures.arbiter = row.arbiter;
        figures.all = info(row.keyed, 90, row.start);
        // Set for the arbiter only, as the keyer rows must get along without these figures.
        if (row.arbiter)
            figures.arbitrationAll = info(row.arbitrated, 99);
        const auto attributes = page(figures, m_now);
        EXPECT_EQ(attribute(attributes, "sinceDate"), QLocale().toString(row.since, QLocale::ShortFormat));
        EXPECT_EQ(attribute(attributes, "recsPerDay"), row.perDay);
    }
}

TEST_F(StatsPageTest, FailedServiceCallsGiveZeroCountsAndNoDate)
{
    // Figures as they stand before any answer has been filled in. Counts fall back to 0, but the
    // arbitration count is -1 because it does not apply to a keyer.
    VUKStatsPage::Figures keyer;
    auto attributes = page(keyer, m_now);
    EXPECT_EQ(attribute(attributes, "totalKeyed"), "0");
    EXPECT_EQ(attribute(attributes, "last90Accuracy"), "0");
    EXPECT_EQ(attribute(attributes, "totalArbitrated"), "-1");
    EXPECT_EQ(attribute(attributes, "sinceDate"), "");
    EXPECT_EQ(attribute(attributes, "recsPerDay"), "0.00");
    EXPECT_EQ(attribute(attributes, "qualifies"), "false");

    VUKStatsPage::Figures arbiter;
    // The flag alone turns -1 into 0: the figures now apply, and there are simply none.
    arbiter.arbiter = true;
    attributes = page(arbiter, m_now);
    EXPECT_EQ(attribute(attributes, "totalArbitrated"), "0");
    EXPECT_EQ(attribute(attributes, "last90Arb"), "0");
    EXPECT_EQ(attribute(attributes, "role"), "Arbitrator");
}

TEST_F(StatsPageTest, TheApplicationsStylesheetWritesThePageAndItsResourcesReplaceOldOnes)
{
    // The application's own resource folder instead of the fixture's temporary one, so the real
    // stylesheet is tested.
    const VUKBundle bundle(VUKTestPaths::source(QStringLiteral("resources")));
    const QString html = m_html.filePath("html");
    // Puts a folder with a file in it where the style sheet has to go. Copying over it works only
    // if the whole folder is removed first.
    ASSERT_TRUE(VUKTestFiles::writeFile(html + "/stats.css/stale.txt", "an old folder in the way"));
    VUKStats stats;
    stats.totalKeyed = 1234;
    stats.role = QStringLiteral("Keyer");
    const std::optional<QString> path = VUKStatsPage::writeStatsHTML(stats, bundle, html);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, html + "/VUK_stats.html");
    const QString text = QString::fromUtf8(VUKTestFiles::contentsOf(*path));
    // The count went in as the plain number 1234, so the grouping comma shows that it was
    // formatted on the way to the page.
    EXPECT_TRUE(text.contains("1,234")) << text.toStdString();
    EXPECT_TRUE(text.contains("Keyer"));
    EXPECT_TRUE(QFileInfo(html + "/stats.css").isFile());
    // Compares the content too, since isFile() would also accept an empty or outdated file.
    EXPECT_EQ(VUKTestFiles::contentsOf(html + "/stats.css"),
        VUKTestFiles::contentsOf(VUKTestPaths::source(QStringLiteral("resources/Stats/stats.css"))));
}

TEST_F(StatsPageTest, AMissingStylesheetWritesNoPage)
{
    VUKStats stats;
    const QString html = m_html.filePath("html");
    // The fixture's resource folder is still empty here. The call must report the failure and
    // leave no partial page behind.
    EXPECT_FALSE(VUKStatsPage::writeStatsHTML(stats, m_bundle, html));
    EXPECT_FALSE(QFileInfo::exists(html + "/VUK_stats.html"));
}

TEST(OfflineNewsTest, IsWrittenOncePerRunWithItsPicturesAndStyle)
{
    const VUKBundle bundle(VUKTestPaths::source(QStringLiteral("resources")));
    QTemporaryDir temporary;
    const std::optional<QString> page
        = VUKStatsPage::writeOfflineNewsHTML(bundle, temporary.path(), QDate(2026, 12, 14), QStringLiteral("en"));
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, temporary.filePath("VUK_news.html"));
    // The date is looked up in the short format of the default locale, the same way the statistics
    // tests do it.
    EXPECT_TRUE(QString::fromUtf8(VUKTestFiles::contentsOf(*page))
                    .contains(QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat)));
    for (const char *picture : {"images/button_arrow_l.gif", "images/button_arrow_r.gif"}) {
        // An image that is missing or cannot be decoded has the size 0 x 0, so this one comparison
        // covers both failures as well as a wrong picture size.
        const QImage image(temporary.filePath(picture));
        EXPECT_EQ(image.size(), QSize(9, 9)) << picture;
    }
    EXPECT_TRUE(QFileInfo(temporary.filePath("css/news.css")).isFile());

    // Overwrites the page with a marker. The second call below asks for a later date and must
    // return the same path without touching the file, so the marker has to survive.
    ASSERT_TRUE(VUKTestFiles::writeFile(*page, "kept"));
    EXPECT_EQ(
        VUKStatsPage::writeOfflineNewsHTML(bundle, temporary.path(), QDate(2026, 12, 15), QStringLiteral("en")), page);
    EXPECT_EQ(VUKTestFiles::contentsOf(*page), "kept");
}

TEST(OfflineNewsTest, MissingResourcesAreSkippedAndAMissingStylesheetGivesNothing)
{
    QTemporaryDir resources;
    const VUKBundle bundle(resources.path());
    QTemporaryDir temporary;
    // The stylesheet is the one resource the page cannot do without; with the folder empty there
    // is no page.
    EXPECT_FALSE(VUKStatsPage::writeOfflineNewsHTML(bundle, temporary.path(), QDate(2026, 12, 14), "en"));
    EXPECT_FALSE(QFileInfo::exists(temporary.filePath("VUK_news.html")));

    // With the stylesheet added the page is written although pictures and style are still missing,
    // so those are optional.
    ASSERT_TRUE(VUKTestFiles::writeFile(resources.filePath("News.xslt"), IdentityStylesheet));
    EXPECT_TRUE(VUKStatsPage::writeOfflineNewsHTML(bundle, temporary.path(), QDate(2026, 12, 14), "en"));
    EXPECT_FALSE(QFileInfo::exists(temporary.filePath("images/button_arrow_l.gif")));
}

TEST(XSLTransformTest, RefusesDocumentsThatAreNotWellFormedOrCarryADocumentType)
{
    QTemporaryDir folder;
    ASSERT_TRUE(VUKTestFiles::writeFile(folder.filePath("identity.xslt"), IdentityStylesheet));
    ASSERT_TRUE(VUKTestFiles::writeFile(folder.filePath("secret.txt"), "secret"));
    const QString stylesheet = folder.filePath("identity.xslt");
    // An element that is never closed must give no page.
    EXPECT_FALSE(VUKXSLTransform::apply(stylesheet, "<stats"));
    // The entity would paste the content of secret.txt into the page if the parser resolved it.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY x SYSTEM \"file://"
        + folder.filePath("secret.txt").toUtf8() + "\">]><s>&x;</s>";
    const std::optional<QByteArray> page = VUKXSLTransform::apply(stylesheet, external);
    // Passes when the document is refused and also when a page comes out without the file's text;
    // what counts is that the text does not get through.
    EXPECT_FALSE(page && page->contains("secret"));
    EXPECT_FALSE(VUKXSLTransform::apply(folder.filePath("missing.xslt"), "<s/>"));
    const std::optional<QByteArray> plain = VUKXSLTransform::apply(stylesheet, "<s a=\"ü\"/>");
    ASSERT_TRUE(plain);
    // The identity stylesheet asks for ISO-8859-1, yet the page must be declared and encoded as
    // UTF-8. The two bytes looked for next are "ü" in UTF-8; in ISO-8859-1 it would be a single
    // byte.
    EXPECT_TRUE(plain->contains("encoding=\"UTF-8\"")) << plain->toStdString();
    EXPECT_TRUE(plain->contains("\xC3\xBC"));
}

// Builds a survey with `options` choices whose numbers can be told apart: choice i has the tag 100
// + i, the title "Option i+1" and 10 * (i + 1) votes. Three choices thus have the tags 100 to 102
// and 10, 20 and 30 votes.
VUKWUserVoteInfo voteInfo(qint64 available, const QDateTime &start, const QDateTime &end, int options)
{
    QList<VUKWSurveyOptionInfo> list;
    for (int i = 0; i < options; ++i)
        list.append(VUKWSurveyOptionInfo(100 + i, QStringLiteral("Option %1").arg(i + 1), i, 10 * (i + 1)));
    return VUKWUserVoteInfo(QStringLiteral("Next project?"), QStringLiteral("Choose the next project"), start, end, 200,
        QString(), available, 0, 0, 0, list);
}

// The tab exists as soon as the survey has options. Being selected takes more: votes must be left
// and `now` must lie between start and end; otherwise the news feed is selected although the tab
// is there.
TEST(VotesTest, TheTabComesAndGoesWithTheOptions)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    // The survey is open from a day before `now` to a day after it. Rows shift these limits: from
    // five days before start until start is a survey that ended yesterday, and from end onwards is
    // one that begins tomorrow.
    const QDateTime start = now.addDays(-1), end = now.addDays(1);
    struct Row {
        const char *fault;
        std::optional<VUKWUserVoteInfo> info;
        bool exists;
        QString select;
    } const rows[] = {
        {"no vote info keeps the tab", std::nullopt, false, QString()},
        {"a survey without options shows the tab", voteInfo(3, start, end, 0), false, QString()},
        {"no votes left selects the votes tab", voteInfo(0, start, end, 3), true, "Newsfeed"},
        {"a survey that ended still takes votes", voteInfo(3, start.addDays(-5), start, 3), true, "Newsfeed"},
        {"a survey that has not begun takes votes", voteInfo(3, end, end.addDays(3), 3), true, "Newsfeed"},
        {"an open survey with votes does not select the votes tab", voteInfo(3, start, end, 3), true, "Votes"},
    };
    for (const Row &row : rows) {
        const VUKImageSetPanes::VotesTabDecision decision = VUKImageSetPanes::decideVotesTab(row.info, now);
        EXPECT_EQ(decision.votesTabExists, row.exists) << row.fault;
        EXPECT_EQ(decision.selectTab, row.select) << row.fault;
    }
}

// Without a connection or an answer the tab keeps the state it had: shown stays shown and is
// marked unavailable, hidden stays hidden. A real answer decides anew, so a survey without options
// takes even a shown tab away.
TEST(VotesTest, AShownTabOutlivesAServiceThatCannotBeReached)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    const QDateTime start = now.addDays(-1), end = now.addDays(1);
    struct Row {
        const char *fault;
        // When this is false the vote info is not used, even if there is some: the offline rows
        // pass a complete survey and still get no selection.
        bool connected;
        std::optional<VUKWUserVoteInfo> info;
        // Whether the tab was there before the reload.
        bool shown;
        bool exists;
        bool unavailable;
        QString select;
    } const rows[] = {
        {"a failed call took the shown tab away", true, std::nullopt, true, true, true, QString()},
        {"going offline took the shown tab away", false, voteInfo(3, start, end, 3), true, true, true, QString()},
        {"a failed call added a tab that says nothing", true, std::nullopt, false, false, false, QString()},
        {"offline added a tab", false, voteInfo(3, start, end, 3), false, false, false, QString()},
        {"an answer without options kept the tab", true, voteInfo(3, start, end, 0), true, false, false, QString()},
        {"an answer was taken for unavailable", true, voteInfo(3, start, end, 3), true, true, false, "Votes"},
        {"a first answer was not shown", true, voteInfo(0, start, end, 3), false, true, false, "Newsfeed"},
    };
    for (const Row &row : rows) {
        const VUKImageSetPanes::VotesTabDecision decision
            = VUKImageSetPanes::decideVotesTabAfterReload(row.connected, row.info, now, row.shown);
        EXPECT_EQ(decision.votesTabExists, row.exists) << row.fault;
        EXPECT_EQ(decision.unavailable, row.unavailable) << row.fault;
        EXPECT_EQ(decision.selectTab, row.select) << row.fault;
    }
}

TEST(VotesTest, TenCellsAndThreeOptionsHideTheLastSeven)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Start and end are the same moment, so the survey is not open for any length of time; the
    // cells depend on the options, not on these dates.
    const QList<VUKImageSetPanes::VoteCell> cells = VUKImageSetPanes::votingCells(voteInfo(3, now, now, 3), 10);
    // Always one cell for each place asked for, so the loops below can index up to 9.
    ASSERT_EQ(cells.size(), 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cells.at(i).visible);
        EXPECT_EQ(cells.at(i).title, QStringLiteral("Option %1").arg(i + 1));
        // The tag carries the option's own number, 100 + i, not the position of the cell.
        EXPECT_EQ(cells.at(i).tag, 100 + i);
    }
    for (int i = 3; i < 10; ++i)
        EXPECT_FALSE(cells.at(i).visible) << i;
    // The first number is the 30 votes of the leading option, the second the sum 10 + 20 + 30 =
    // 60. Without options both are 0.
    EXPECT_EQ(VUKImageSetPanes::voteTotals(voteInfo(3, now, now, 3)), (std::pair<qint64, qint64>(30, 60)));
    EXPECT_EQ(VUKImageSetPanes::voteTotals(voteInfo(3, now, now, 0)), (std::pair<qint64, qint64>(0, 0)));
}

TEST(ImageSetPanesTest, SurveyTitleCountsUnreadFeedback)
{
    // The list says for each feedback whether it has been read, so the two false entries are the
    // ones counted.
    EXPECT_EQ(VUKImageSetPanes::unreadFeedbacksCount({false, true, false}), 2);
    EXPECT_EQ(VUKImageSetPanes::surveyTabTitle("Survey", 2), "Survey (2)");
    // At zero the title stays bare, with no "(0)" behind it.
    EXPECT_EQ(VUKImageSetPanes::surveyTabTitle("Survey", 0), "Survey");
}

// The folder is checked first, because without one neither a new page nor an old one can be used.
// After that being online decides for the service, even when an old page exists, and the old page
// is the fallback offline.
TEST(ImageSetPanesTest, WhereTheStatisticsPageComesFrom)
{
    using VUKImageSetPanes::StatsSource;
    struct Row {
        const char *fault;
        bool hasFolder;
        bool online; // connected, signed in online, a service to ask
        bool lastPageExists;
        StatsSource expected;
    } const rows[] = {
        {"online without a folder wrote a page nowhere", false, true, false, StatsSource::Unavailable},
        {"a page without a folder was shown", false, false, true, StatsSource::Unavailable},
        {"online showed the old page instead of asking", true, true, true, StatsSource::Service},
        {"online without an old page was unavailable", true, true, false, StatsSource::Service},
        {"offline hid the page written last", true, false, true, StatsSource::LastPage},
        {"offline with no page showed something", true, false, false, StatsSource::Unavailable},
    };
    for (const Row &row : rows)
        EXPECT_EQ(VUKImageSetPanes::decideStatsSource(row.hasFolder, row.online, row.lastPageExists), row.expected)
            << row.fault;
}

// The connection settles it alone; the temporary folder matters only offline, where the page has
// to be written somewhere.
TEST(ImageSetPanesTest, WhereTheNewsComeFrom)
{
    using VUKImageSetPanes::NewsSource;
    struct Row {
        const char *fault;
        bool connected;
        bool hasTemporaryFolder;
        NewsSource expected;
    } const rows[] = {
        {"connected showed the offline page", true, true, NewsSource::Online},
        {"connected needed a temporary folder", true, false, NewsSource::Online},
        {"offline did not write the offline page", false, true, NewsSource::OfflinePage},
        {"offline without a folder wrote a page nowhere", false, false, NewsSource::None},
    };
    for (const Row &row : rows)
        EXPECT_EQ(VUKImageSetPanes::decideNewsSource(row.connected, row.hasTemporaryFolder), row.expected) << row.fault;
}

// A load that succeeds shows the page whoever started it. A load that fails puts up the message
// only if the pane had asked for it, since a link click that was refused also ends as a failed
// load while the news on screen are still good.
TEST(ImageSetPanesTest, WhatTheNewsPaneShowsAfterALoad)
{
    using VUKImageSetPanes::NewsView;
    struct Row {
        const char *fault;
        bool loaded;
        // Whether the pane itself started the load, as opposed to a link or the page.
        bool asked;
        NewsView expected;
    } const rows[] = {
        {"the news loaded stay behind the old message", true, true, NewsView::Page},
        {"a service that cannot be reached leaves a blank page", false, true, NewsView::Unavailable},
        {"a refused link click hides the news", false, false, NewsView::Unchanged},
        {"a page's own navigation hides the news", true, false, NewsView::Page},
    };
    for (const Row &row : rows)
        EXPECT_EQ(VUKImageSetPanes::decideNewsView(row.loaded, row.asked), row.expected) << row.fault;
}

TEST(ImageSetPanesTest, StatisticsLinks)
{
    using VUKImageSetPanes::StatsLink;
    struct Row {
        const char *fault;
        QUrl url;
        bool clicked;
        StatsLink expected;
    } const rows[] = {
        {"the page itself is refused", QUrl::fromLocalFile("/tmp/VUK_stats.html"), false, StatsLink::LoadInPlace},
        {"a clicked file link loads", QUrl("accuracy.html").resolved(QUrl::fromLocalFile("/h/VUK_stats.html")), true,
            StatsLink::ShowAccuracyAlert},
        {"a web link stays in the pane", QUrl("https://quorvik.org/badges"), true, StatsLink::OpenExternally},
        {"a mail link is refused", QUrl("mailto:help@quorvik.org"), true, StatsLink::OpenExternally},
        {"another scheme leaves the application", QUrl("smb://server/share"), true, StatsLink::Refuse},
    };
    for (const Row &row : rows)
        EXPECT_EQ(VUKImageSetPanes::decideStatsLink(row.url, row.clicked), row.expected) << row.fault;
}

// Arguments are used from left to right. A placeholder with no argument left becomes empty, so "%@
// of %@" with just "1" ends in a space, and arguments without a placeholder are dropped.
TEST(ImageSetPanesTest, FormatsFillEachPlaceholderInTurn)
{
    EXPECT_EQ(VUKImageSetPanes::fillFormat("From %@ to %@", {"a", "b"}), "From a to b");
    EXPECT_EQ(VUKImageSetPanes::fillFormat("%@ of %@", {"1"}), "1 of ");
    EXPECT_EQ(VUKImageSetPanes::fillFormat("none", {"x"}), "none");
}

} // namespace

namespace {

// A stylesheet that pulls in `reference` with `how` ("include", "import", or
// "document" for the document() function) and shows what came of it.
QByteArray stylesheetReferencing(const QString &how, const QString &reference)
{
    // Inserted as it is, without escaping, so a reference must not contain quotes or markup
    // characters.
    const QByteArray href = reference.toUtf8();
    const QByteArray head = R"xsl(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
)xsl";
    // document() is evaluated while the stylesheet runs, so this branch tests loading at that
    // stage; include and import are resolved while it is parsed.
    if (how == QLatin1String("document"))
        return head + R"xsl(  <xsl:template match="/"><page><xsl:copy-of select="document(')xsl" + href
            + R"xsl(')"/></page></xsl:template>
</xsl:stylesheet>)xsl";
    // The template "pulled" is defined in the other file only. If that file is refused, the call
    // has no target and the text cannot appear.
    return head + "  <xsl:" + how.toUtf8() + " href=\"" + href + R"xsl("/>
  <xsl:template match="/"><page><xsl:call-template name="pulled"/></page></xsl:template>
</xsl:stylesheet>)xsl";
}

// Its text is the same "pulled in" that the XML documents of the next test contain, so one search
// serves all three ways of loading.
const QByteArray PulledStylesheet = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template name="pulled">pulled in</xsl:template>
</xsl:stylesheet>)";

} // namespace

// What a stylesheet may pull in, while it is parsed and while it runs: only
// files of its own folder; nothing from the network (the local test service
// records every request), nothing from another folder.
TEST(XSLTransformTest, AStylesheetPullsInOnlyFilesOfItsOwnFolder)
{
    QString error;
    const auto service = VUKTestService::start(&error);
    ASSERT_TRUE(service) << error.toStdString();
    QTemporaryDir folder, elsewhere;
    ASSERT_TRUE(VUKTestFiles::writeFile(folder.filePath("pulled.xslt"), PulledStylesheet));
    // The same files lie in both folders. A refused reference therefore points at a file that
    // exists and is refused for its place, not because nothing was found.
    ASSERT_TRUE(VUKTestFiles::writeFile(elsewhere.filePath("pulled.xslt"), PulledStylesheet));
    ASSERT_TRUE(VUKTestFiles::writeFile(elsewhere.filePath("secret.xml"), "<secret>pulled in</secret>"));
    ASSERT_TRUE(VUKTestFiles::writeFile(folder.filePath("secret.xml"), "<secret>pulled in</secret>"));
    // Addresses on the test service, so that an attempt to fetch them would show in its record
    // even if the transform then failed.
    const QString remote = service->baseUrl() + QStringLiteral("/stylesheets/pulled.xslt");
    const QString remoteDocument = service->baseUrl() + QStringLiteral("/documents/secret.xml");

    // The foreign folder is tried as a file URL, as a plain path and by climbing out with "../",
    // which reaches it because both temporary folders share a parent. The last three rows name the
    // stylesheet's own folder, relative and as a file URL, and must work; without them a transform
    // that refused everything would pass.
    const struct {
        const char *how;
        QString reference;
        bool pulled;
    } cases[] = {
        {"include", remote, false},
        {"import", remote, false},
        {"document", remoteDocument, false},
        {"include", QUrl::fromLocalFile(elsewhere.filePath("pulled.xslt")).toString(), false},
        {"import", elsewhere.filePath("pulled.xslt"), false},
        {"document", QUrl::fromLocalFile(elsewhere.filePath("secret.xml")).toString(), false},
        {"include", QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName() + QStringLiteral("/pulled.xslt"),
            false},
        {"include", QStringLiteral("pulled.xslt"), true},
        {"import", QUrl::fromLocalFile(folder.filePath("pulled.xslt")).toString(), true},
        {"document", QStringLiteral("secret.xml"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.reference.toStdString());
        // Overwritten for each row and always placed beside the permitted files, since the folder
        // of this file is the one that counts.
        const QString stylesheet = folder.filePath(QStringLiteral("page.xslt"));
        ASSERT_TRUE(VUKTestFiles::writeFile(stylesheet, stylesheetReferencing(QLatin1String(c.how), c.reference)));
        const std::optional<QByteArray> page = VUKXSLTransform::apply(stylesheet, "<s/>");
        // No page and a page without the text both count as not pulled in, as a refusal may show
        // either way.
        EXPECT_EQ(page && page->contains("pulled in"), c.pulled) << (page ? page->toStdString() : "no page");
    }
    // Checked after all rows, so it covers the three remote references together: not even a
    // request may have gone out.
    EXPECT_EQ(service->calls(), QStringList());
}
