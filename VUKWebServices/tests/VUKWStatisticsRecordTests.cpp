// The statistics facade's record classes and what the facade does without a
// service: copies, debug dumps, the help link's property-list form (written
// and read back through the platform's property lists, and refused when a
// stored member has the wrong kind), fresh link names, and the addresses the
// facade refuses to call.
#include "VUKPropertyList.h"
#include "VUKWLocalizedStrings.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelStatsWebServiceImpl.h"
#include "VUKWQuorvikLinkURL.h"
#include "VUKWReviewOption.h"
#include "VUKWReviewResponse.h"
#include "VUKWUserInfo.h"
#include "VUKWUserVoteInfo.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimeZone>

namespace {

QString address(const void *object)
{
    return QString::asprintf("%p", object);
}

bool isFreshName(const QString &name)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return uuid.match(name).hasMatch();
}

const QDateTime kUpdated(QDate(2024, 3, 1), QTime(10, 0), QTimeZone::utc());

VUKWQuorvikLinkURL helpLink()
{
    return VUKWQuorvikLinkURL("KeyingHelp", kUpdated, "https://help.example.org/en", QString(), QString(), QString(),
        QString(), "https://help.example.org/sv");
}

TEST(VUKWQuorvikLinkURLTest, HoldsTheAddressesOfTheLanguagesGivenOnly)
{
    const VUKWQuorvikLinkURL link = helpLink();
    EXPECT_EQ(link.name(), "KeyingHelp");
    EXPECT_EQ(link.links().keys(), QStringList({"en", "sv"}));
    EXPECT_EQ(link.linkURLEnglish(), "https://help.example.org/en");
    EXPECT_EQ(link.linkURLSwedish(), "https://help.example.org/sv");
    EXPECT_TRUE(link.linkURLFrench().isNull());
    EXPECT_TRUE(link.linkURLGerman().isNull());
}

TEST(VUKWQuorvikLinkURLTest, ALinkWithoutNameIsNamedByAFreshUUIDOrIsNone)
{
    EXPECT_FALSE(VUKWQuorvikLinkURL::linkWithName("", {}, kUpdated));
    EXPECT_FALSE(VUKWQuorvikLinkURL::linkWithName(QString(), {}, kUpdated));
    const VUKWQuorvikLinkURL unnamed("", kUpdated, "https://a.example.org", {}, {}, {}, {}, {});
    const VUKWQuorvikLinkURL another(QString(), kUpdated, {}, {}, {}, {}, {}, {});
    EXPECT_TRUE(isFreshName(unnamed.name())) << unnamed.name().toStdString();
    EXPECT_NE(unnamed.name(), another.name());

    const VUKWQuorvikLinkURL made;
    EXPECT_TRUE(isFreshName(made.name()));
    EXPECT_TRUE(made.links().isEmpty());
    EXPECT_LE(qAbs(made.lastUpdate().secsTo(QDateTime::currentDateTimeUtc())), 60);
}

TEST(VUKWQuorvikLinkURLTest, ThePropertyListFormReadsBackAsTheSameLinkInBothFormats)
{
    VUKWQuorvikLinkURL::Links links = helpLink().links();
    links.insert("pt", "https://help.example.org/pt");
    const std::optional<VUKWQuorvikLinkURL> link = VUKWQuorvikLinkURL::linkWithName("KeyingHelp", links, kUpdated);
    ASSERT_TRUE(link);
    for (const VUKPropertyList::Format format : {VUKPropertyList::Format::Xml, VUKPropertyList::Format::Binary}) {
        const QByteArray stored = VUKPropertyList::toData(link->propertyListRepresentation(), format);
        ASSERT_FALSE(stored.isEmpty());
        const std::optional<QVariant> read = VUKPropertyList::fromData(stored);
        ASSERT_TRUE(read);
        const std::optional<VUKWQuorvikLinkURL> back = VUKWQuorvikLinkURL::linkWithPropertyList(*read);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name(), "KeyingHelp");
        EXPECT_EQ(back->lastUpdate(), kUpdated);
        EXPECT_EQ(back->links(), links) << "a language outside the six is kept too";
    }
    const QVariantMap withoutDate{{"name", "Forum"}};
    const std::optional<VUKWQuorvikLinkURL> forum = VUKWQuorvikLinkURL::linkWithPropertyList(withoutDate);
    ASSERT_TRUE(forum);
    EXPECT_FALSE(forum->lastUpdate().isValid());
    EXPECT_TRUE(forum->links().isEmpty());
    EXPECT_FALSE(forum->propertyListRepresentation().contains("lastUpdate")) << "no date, no entry";
}

TEST(VUKWQuorvikLinkURLTest, AStoredLinkWithAMemberOfTheWrongKindIsNoLink)
{
    const QVariantMap good{{"name", "Help"}, {"lastUpdate", kUpdated}, {"links", QVariantMap{{"en", "https://e"}}}};
    ASSERT_TRUE(VUKWQuorvikLinkURL::linkWithPropertyList(good));
    const struct {
        const char *fault;
        QVariant propertyList;
    } cases[] = {
        {"no dictionary: an array", QVariantList{good}},
        {"no dictionary: a text", QString("Help")},
        {"no dictionary: nothing", QVariant()},
        {"no name", QVariantMap{{"links", good.value("links")}}},
        {"an empty name", QVariantMap{{"name", ""}}},
        {"a name that is a number", QVariantMap{{"name", 42}}},
        {"a date that is a text", QVariantMap{{"name", "Help"}, {"lastUpdate", "2024-03-01"}}},
        {"links that are a list", QVariantMap{{"name", "Help"}, {"links", QVariantList{"https://e"}}}},
        {"links that are a text", QVariantMap{{"name", "Help"}, {"links", "https://e"}}},
        {"an address that is a number", QVariantMap{{"name", "Help"}, {"links", QVariantMap{{"en", 7}}}}},
        {"an address that is a dictionary",
            QVariantMap{{"name", "Help"}, {"links", QVariantMap{{"en", QVariantMap{{"url", "https://e"}}}}}}},
    };
    for (const auto &row : cases)
        EXPECT_FALSE(VUKWQuorvikLinkURL::linkWithPropertyList(row.propertyList)) << row.fault;
}

TEST(VUKWStatisticsRecordTest, RecordsAreValuesWhoseCopiesKeepNullsAndOwnTheirLists)
{
    const VUKWReviewResponse answer(7, QString());
    const VUKWReviewResponse answerCopy = answer;
    EXPECT_TRUE(answerCopy.comment().isNull());
    EXPECT_EQ(answerCopy.reviewOptionId(), 7);

    QList<VUKWSurveyOptionInfo> options{VUKWSurveyOptionInfo(11, "Parish", 1, 40)};
    const VUKWUserVoteInfo vote("Q", QString(), kUpdated, QDateTime(), 1000, "https://v", 3, 2, 2500, 500, options);
    options.append(VUKWSurveyOptionInfo(12, "Census", 2, 25));
    options[0] = VUKWSurveyOptionInfo(99, "Changed", 9, 9);
    ASSERT_EQ(vote.surveyOptions().size(), 1) << "later changes to the list given do not show";
    EXPECT_EQ(vote.surveyOptions().first().surveyOptionID(), 11);
    EXPECT_TRUE(vote.surveyDescription().isNull());
    EXPECT_FALSE(vote.surveyEndDate().isValid());
}

TEST(VUKWStatisticsRecordTest, DebugDescriptionsListThePropertiesInOrderAndNestTheVoteOptions)
{
    const VUKWLocalizedStrings strings(1, "news.title", QString());
    EXPECT_EQ(strings.debugDescription(),
        QStringLiteral("\n<VUKWLocalizedStrings: %1>\n{\n  stringId: 1\n  code: news.title\n  text: <null>\n}")
            .arg(address(&strings)));

    const VUKWUserInfo user("3f2504e0", kUpdated, 12345, 98);
    EXPECT_EQ(user.debugDescription(),
        QStringLiteral("\n<VUKWUserInfo: %1>\n{\n  userId: 3f2504e0\n  startDate: 2024-03-01 10:00:00 +0000\n"
                       "  recordCount: 12345\n  accuracyRate: 98\n}")
            .arg(address(&user)));

    const VUKWReviewOption option(1, 2, true, false, "Clear", {}, {}, {}, {}, "Klar");
    EXPECT_TRUE(option.debugDescription().contains("\n  exclusiveFlag: 1\n  commentFlag: 0\n"));
    EXPECT_TRUE(option.debugDescription().contains("\n  optionTextFrench: <null>\n"));

    const VUKWUserVoteInfo vote(
        "Q", "D", kUpdated, kUpdated, 1000, "https://v", 3, 2, 2500, 500, {VUKWSurveyOptionInfo(11, "Parish", 1, 40)});
    const QString dump = vote.debugDescription();
    EXPECT_TRUE(dump.contains(QStringLiteral("  surveyOptions\n  {\n    <VUKWSurveyOptionInfo: %1>\n    {\n"
                                             "      surveyOptionID: 11\n      surveyOption: Parish\n")
                                  .arg(address(&vote.surveyOptions().first()))))
        << dump.toStdString();

    const VUKWQuorvikLinkURL link = helpLink();
    EXPECT_TRUE(link.debugDescription().contains("  links\n  {\n    en: https://help.example.org/en\n    sv: "
                                                 "https://help.example.org/sv\n  }\n  name: KeyingHelp\n"))
        << link.debugDescription().toStdString();
}

TEST(VUKWOstrelStatsWebServiceFactoryTest, MakesTheLibrarysFacadeForTheAddress)
{
    const QUrl address("https://keying.example.org/ostrelstatswebservice/ostrelstatswebservice.asmx");
    const std::unique_ptr<VUKWOstrelStatsWebService> service = VUKWOstrelStatsWebService::newServiceWithURL(address);
    ASSERT_TRUE(dynamic_cast<VUKWOstrelStatsWebServiceImpl *>(service.get()));
    EXPECT_EQ(service->serviceURL(), address);
}

// Plain http to another computer is refused before anything is sent: the
// call ends at once with its cleared result.
TEST(VUKWOstrelStatsWebServiceFactoryTest, APlainHttpAddressElsewhereGetsClearedResults)
{
    VUKWOstrelStatsWebServiceImpl insecure(QUrl("http://192.0.2.10/ostrelstatswebservice/ostrelstatswebservice.asmx"));
    insecure.setTimeoutMilliseconds(1000);
    EXPECT_TRUE(insecure.version().isNull());
    EXPECT_FALSE(insecure.quorvikLinkURLs());
    EXPECT_EQ(insecure.activityBadgeThreshold(), 0);
    EXPECT_FALSE(insecure.submitReviewForUserId("3f2504e0-4f89-11d3-9a0c-0305e82c3301", 1, {}));
}

} // namespace
