// The statistics facade's 20 operations against the local test service, one
// table: what each method sends for its arguments (the service checks every
// request's parameters too), and what it makes of the service's answer:
// results, missing and empty lists, missing texts, records of empty values,
// 16-bit numbers, faults (which the facade reports as cleared results), and
// the calls that send nothing at all.
#include "VUKWClientTest.h"
#include "VUKWOstrelStatsWebServiceOperations.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

using Fields = QList<std::pair<QString, QString>>;
using Service = VUKWOstrelStatsWebService;

// Rows use this id both as the argument of a call and as the value expected in the request's
// fields or read back from a reply, so changing it here changes both sides together.
constexpr const char *kUser = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// One row of the table. The test loop first scripts `reply` for `operation`, then runs `check` on
// the facade, and last compares the requests the service recorded with `sent`. `check` therefore
// has to make the call itself; the loop doesn't know the arguments.
struct OperationCase {
    const char *fault; // what is wrong when the row fails
    const char *operation;
    // Null and empty differ here: QString() makes the service answer a fault, while "" makes it
    // answer a response element without content. A row written with the wrong one still runs but
    // tests another case.
    QString reply; // the content of the response element; null: a fault
    // An empty `Fields{}` still expects one request, just without fields. `std::nullopt` expects
    // that no request goes out, and such a row doesn't count as coverage of its operation.
    std::optional<Fields> sent; // the request's fields, in order; none: nothing is sent
    std::function<void(Service &)> check;
    // When set, the loop requires the service to have recorded a violation and clears it, instead
    // of going through the usual reset between rows.
    bool violates = false; // the service refuses the request (and answers a fault)
};

// QDateTime compares points in time, not their written form, so a value built here can be compared
// with one that was read from a reply with another offset.
QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// Checks the shape of a generated name, not its value: lower-case hex groups of 8, 4, 4, 4 and 12
// digits, with nothing before or after them. Upper-case digits or enclosing braces would not
// match.
bool isFreshName(const QString &name)
{
    // Static, so the pattern is compiled once and not at each call.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return uuid.match(name).hasMatch();
}

// Builds the reply for both figure operations, whose records differ only in the name of the result
// element, passed as `result`. An empty `user` still writes a userID element, just without text,
// which is another case than leaving the element out.
QString userInfoContent(const char *result, const char *user, const char *date, int records, int rate)
{
    // The three-argument `arg` fills %1 to %3 in one pass, both places of %1 included. Each later
    // `arg` takes the lowest number that is left, so `records` goes to %4 and `rate` to %5;
    // swapping the two calls would swap the numbers in the reply.
    return QStringLiteral("<%1><userID>%2</userID><startDate>%3</startDate><recordCount>%4</recordCount>"
                          "<accuracyRate>%5</accuracyRate></%1>")
        .arg(QLatin1String(result), QLatin1String(user), QLatin1String(date))
        .arg(records)
        .arg(rate);
}

// The getters without arguments share one pattern, so their rows are generated from pairs of
// operation name and member function. Two rows for the answers without a text follow; they use one
// getter each, as samples.
QList<OperationCase> textCases()
{
    // A getter that is paired with the wrong name here fails its row, since the loop compares the
    // name of the operation sent with the row's.
    const struct {
        const char *operation;
        QString (Service::*method)();
    } getters[] = {
        {"GetLiveWsUrl", &Service::liveWsUrl},
        {"GetStagingWsUrl", &Service::stagingWsUrl},
        {"GetVersion", &Service::version},
        {"GetRequiredVersion", &Service::requiredVersion},
        {"GetStagingUpdateUrl", &Service::stagingUpdateUrl},
        {"GetVendorUpdateUrl", &Service::vendorUpdateUrl},
        {"GetLiveUpdateUrl", &Service::liveUpdateUrl},
        {"GetVendorNewsUrl", &Service::vendorNewsUrl},
        {"GetStatsFolder", &Service::statsFolder},
    };
    QList<OperationCase> cases;
    for (const auto &getter : getters) {
        const QString operation = QString::fromLatin1(getter.operation);
        // The operation's name is part of the text, so the expected texts differ from getter to
        // getter. The ampersand and the letter outside ASCII show that the text survives escaping
        // and encoding on its way through the XML.
        const QString text = QStringLiteral("https://keying.quorvik.org/%1?a=1&b=Ä").arg(operation);
        // The reply holds the escaped text, with & as &amp;, while the check expects the plain
        // one. The lambda copies the member pointer and the text, because it runs after this
        // function has returned and `getters` and `text` are gone.
        cases.append({"a text getter reads its result", getter.operation,
            QStringLiteral("<%1Result>%2</%1Result>").arg(operation, text.toHtmlEscaped()), Fields{},
            [method = getter.method, text](Service &s) { EXPECT_EQ((s.*method)(), text); }});
    }
    // QString("") is empty but not null, so the loop scripts a proper answer without a result
    // element. The getter is expected to give a null text, not an empty one.
    cases.append({"a text getter whose answer holds no result answers null", "GetVersion", QString(""), Fields{},
        [](Service &s) { EXPECT_TRUE(s.version().isNull()); }});
    // The null reply asks for a fault. The caller sees the same null text as for a missing result,
    // so the two cases can't be told apart from the return value.
    cases.append({"a text getter answered with a fault answers null", "GetStagingWsUrl", QString(), Fields{},
        [](Service &s) { EXPECT_TRUE(s.stagingWsUrl().isNull()); }});
    return cases;
}

// Rows for the operations that return lists or records. The checks capture nothing, as their
// expected values are written out beside the reply. Watch what a missing element means, for it
// differs by operation: no value for the localized strings and the vote, an empty list for the
// help links and the review options.
QList<OperationCase> recordCases()
{
    return {
        {"localized strings keep their order; an item without text has a null text", "GetLocalizedStrings",
            "<GetLocalizedStringsResult><localizedString><stringID>7</stringID><stringCode>news.title</stringCode>"
            "<stringText>Neues</stringText></localizedString><localizedString><stringID>-2</stringID>"
            "<stringCode>news.empty</stringCode></localizedString></GetLocalizedStringsResult>",
            Fields{{"languageCode", "de"}, {"productCode", "Quorvik"}, {"featureCode", "news"}},
            [](Service &s) {
                // The arguments come in the order language, product, feature, which is also the
                // order the request's fields are expected in.
                const auto strings = s.localizedStringsWithLocalizedCode("de", "Quorvik", "news");
                ASSERT_TRUE(strings);
                // The size is asserted, not just expected, because the `at` calls below would go
                // out of range on a shorter list.
                ASSERT_EQ(strings->size(), 2);
                EXPECT_EQ(strings->at(0).stringId(), 7);
                EXPECT_EQ(strings->at(0).code(), "news.title");
                EXPECT_EQ(strings->at(0).text(), "Neues");
                EXPECT_EQ(strings->at(1).stringId(), -2);
                // The second item has no stringText element at all. Its text has to be null, which
                // `isEmpty` alone would not tell from an empty text.
                EXPECT_TRUE(strings->at(1).text().isNull());
            }},
        {"a missing product code leaves out its own field only", "GetLocalizedStrings", "<GetLocalizedStringsResult/>",
            Fields{{"languageCode", "sv"}, {"featureCode", "news"}},
            [](Service &s) {
                // The null product code drops the productCode field, and the fields before and
                // after it still go out.
                const auto strings = s.localizedStringsWithLocalizedCode("sv", QString(), "news");
                // The reply has the list element but no items in it, so the optional holds a list
                // of size 0. In the next row the list element itself is missing and the optional
                // holds nothing.
                ASSERT_TRUE(strings) << "an empty list is a list";
                EXPECT_TRUE(strings->isEmpty());
            }},
        {"an answer without the strings' list is no list", "GetLocalizedStrings", "", Fields{},
            [](Service &s) { EXPECT_FALSE(s.localizedStringsWithLocalizedCode(QString(), QString(), QString())); }},
        {"help links are read with their dates and languages; one without a name gets a fresh one",
            "GetQuorvikLinkURLs",
            "<GetQuorvikLinkURLsResult><linkURLInfo><linkName>KeyingHelp</linkName>"
            "<lastUpdate>2024-03-01T10:00:00Z</lastUpdate><linkURLEnglish>https://help.example.org/en</linkURLEnglish>"
            "<linkURLSwedish>https://help.example.org/sv</linkURLSwedish></linkURLInfo>"
            "<linkURLInfo><lastUpdate>2023-11-15T08:30:00+01:00</lastUpdate>"
            "<linkURLGerman>https://help.example.org/de</linkURLGerman></linkURLInfo></GetQuorvikLinkURLsResult>",
            Fields{},
            [](Service &s) {
                const auto links = s.quorvikLinkURLs();
                // Tests that the optional holds a list, before its size is looked at.
                ASSERT_TRUE(links);
                ASSERT_EQ(links->size(), 2);
                const VUKWQuorvikLinkURL &help = links->at(0);
                EXPECT_EQ(help.name(), "KeyingHelp");
                EXPECT_EQ(help.lastUpdate(), utc(2024, 3, 1, 10));
                // The whole collection is compared, so an extra entry for a language that the
                // reply doesn't mention would fail too.
                EXPECT_EQ(help.links(),
                    (VUKWQuorvikLinkURL::Links{
                        {"en", "https://help.example.org/en"}, {"sv", "https://help.example.org/sv"}}));
                EXPECT_TRUE(help.linkURLFrench().isNull());
                // The second link has no linkName element. The name it gets instead isn't known
                // beforehand, so its form is checked and the name is printed on failure.
                EXPECT_TRUE(isFreshName(links->at(1).name())) << links->at(1).name().toStdString();
                // The reply says 08:30 at an offset of +01:00, which is 07:30 in UTC. A reader
                // that dropped the offset would be an hour off.
                EXPECT_EQ(links->at(1).lastUpdate(), utc(2023, 11, 15, 7, 30));
                EXPECT_EQ(links->at(1).linkURLGerman(), "https://help.example.org/de");
            }},
        {"an answer without help links is an empty list", "GetQuorvikLinkURLs", "", Fields{},
            [](Service &s) {
                // Unlike the localized strings, a missing result element gives a list here, so
                // callers get an engaged optional with nothing in it.
                const auto links = s.quorvikLinkURLs();
                ASSERT_TRUE(links);
                EXPECT_TRUE(links->isEmpty());
            }},
        {"review options are read with their 16-bit numbers widened with the sign", "GetReviewOptions",
            "<GetReviewOptionsResult><reviewOption><reviewOptionID>-2</reviewOptionID><optionOrder>32767"
            "</optionOrder><exclusiveFlag>true</exclusiveFlag><commentFlag>false</commentFlag>"
            "<optionTextEnglish>Clear</optionTextEnglish><optionTextFrench>Net</optionTextFrench>"
            "<optionTextGerman>Klar</optionTextGerman><optionTextItalian>Chiaro</optionTextItalian>"
            "<optionTextSpanish>Claro</optionTextSpanish><optionTextSwedish>Klar</optionTextSwedish></reviewOption>"
            "<reviewOption><reviewOptionID>7</reviewOptionID><optionOrder>2</optionOrder><exclusiveFlag>false"
            "</exclusiveFlag><commentFlag>true</commentFlag></reviewOption></GetReviewOptionsResult>",
            Fields{{"projectID", "P100"}},
            [](Service &s) {
                const auto options = s.reviewOptionsForProject("P100");
                ASSERT_TRUE(options);
                ASSERT_EQ(options->size(), 2);
                const VUKWReviewOption &clear = options->at(0);
                // The id is negative to show the sign is kept: the 16-bit pattern of -2 read
                // without a sign would be 65534. The order below is 32767, the largest signed
                // 16-bit number.
                EXPECT_EQ(clear.reviewOptionID(), -2);
                EXPECT_EQ(clear.optionOrder(), 32767);
                EXPECT_TRUE(clear.exclusiveFlag());
                EXPECT_FALSE(clear.commentFlag());
                // The languages are compared as one list in the order English, French, German,
                // Italian, Spanish, Swedish, so a failure shows the texts side by side.
                EXPECT_EQ(QStringList({clear.optionTextEnglish(), clear.optionTextFrench(), clear.optionTextGerman(),
                              clear.optionTextItalian(), clear.optionTextSpanish(), clear.optionTextSwedish()}),
                    QStringList({"Clear", "Net", "Klar", "Chiaro", "Claro", "Klar"}));
                EXPECT_EQ(options->at(1).reviewOptionID(), 7);
                EXPECT_TRUE(options->at(1).commentFlag());
                // The second option's record has no text elements; its numbers and flags are still
                // read, and the missing text is null.
                EXPECT_TRUE(options->at(1).optionTextEnglish().isNull());
            }},
        {"an answer without review options is an empty list", "GetReviewOptions", "", Fields{},
            [](Service &s) {
                // A null project id leaves out the projectID field, but the request is sent all
                // the same. The operations that need a user id behave otherwise and send nothing
                // without one.
                const auto options = s.reviewOptionsForProject(QString());
                ASSERT_TRUE(options);
                EXPECT_TRUE(options->isEmpty());
            }},
        {"the vote is read with its options in order", "GetUserVoteInfo",
            "<GetUserVoteInfoResult><surveyQuestion>Which set next?</surveyQuestion><surveyDescription>Vote"
            "</surveyDescription><surveyStartDate>2024-01-01T00:00:00Z</surveyStartDate><surveyEndDate>"
            "2024-12-31T23:59:59Z</surveyEndDate><surveyRecordsPerVote>1000</surveyRecordsPerVote><surveyURL>"
            "https://vote.example.org</surveyURL><userAvailableVoteCount>3</userAvailableVoteCount>"
            "<userUsedVoteCount>2</userUsedVoteCount><userRecordCount>2500</userRecordCount>"
            "<userRecordCountToNextVote>500</userRecordCountToNextVote><surveyOptions><surveyOptionInfo>"
            "<surveyOptionID>12</surveyOptionID><surveyOption>Census</surveyOption><optionOrder>2</optionOrder>"
            "<voteCount>25</voteCount></surveyOptionInfo><surveyOptionInfo><surveyOptionID>11</surveyOptionID>"
            "<optionOrder>1</optionOrder><voteCount>40</voteCount></surveyOptionInfo></surveyOptions>"
            "</GetUserVoteInfoResult>",
            Fields{{"userID", kUser}},
            [](Service &s) {
                // The rows for this operation cover a full record, one of empty values, a missing
                // record and a call without a user id. The last two both end in no value, and only
                // the recorded requests tell them apart.
                const auto vote = s.userVoteInfoForId(kUser);
                ASSERT_TRUE(vote);
                EXPECT_EQ(vote->surveyQuestion(), "Which set next?");
                EXPECT_EQ(vote->surveyDescription(), "Vote");
                EXPECT_EQ(vote->surveyStartDate(), utc(2024, 1, 1));
                EXPECT_EQ(vote->surveyEndDate(), utc(2024, 12, 31, 23, 59, 59));
                EXPECT_EQ(vote->surveyRecordsPerVote(), 1000);
                EXPECT_EQ(vote->surveyURL(), "https://vote.example.org");
                EXPECT_EQ(vote->userAvailableVoteCount(), 3);
                EXPECT_EQ(vote->userUsedVoteCount(), 2);
                EXPECT_EQ(vote->userRecordCount(), 2500);
                EXPECT_EQ(vote->userRecordCountToNextVote(), 500);
                ASSERT_EQ(vote->surveyOptions().size(), 2);
                // Option 12 comes first although its optionOrder is 2 and that of option 11 is 1.
                // The list keeps the order of the reply and isn't sorted by optionOrder.
                EXPECT_EQ(vote->surveyOptions().at(0).surveyOptionID(), 12);
                EXPECT_EQ(vote->surveyOptions().at(0).surveyOption(), "Census");
                EXPECT_EQ(vote->surveyOptions().at(0).optionOrder(), 2);
                EXPECT_EQ(vote->surveyOptions().at(0).voteCount(), 25);
                // The second option has no surveyOption element, so its text is null while the
                // record itself stays in the list.
                EXPECT_TRUE(vote->surveyOptions().at(1).surveyOption().isNull());
            }},
        {"a vote of empty values is a record of null texts and no options", "GetUserVoteInfo",
            "<GetUserVoteInfoResult><surveyStartDate>2024-01-01T00:00:00Z</surveyStartDate><surveyEndDate>"
            "2024-01-02T00:00:00</surveyEndDate><surveyRecordsPerVote>0</surveyRecordsPerVote>"
            "<userAvailableVoteCount>0</userAvailableVoteCount><userUsedVoteCount>0</userUsedVoteCount>"
            "<userRecordCount>0</userRecordCount><userRecordCountToNextVote>0</userRecordCountToNextVote>"
            "</GetUserVoteInfoResult>",
            Fields{{"userID", kUser}},
            [](Service &s) {
                const auto vote = s.userVoteInfoForId(kUser);
                // The record is there because its element is, even though its counts are 0 and its
                // texts are missing. An answer without the element gives no value, as the next row
                // shows.
                ASSERT_TRUE(vote);
                EXPECT_TRUE(vote->surveyQuestion().isNull());
                EXPECT_TRUE(vote->surveyURL().isNull());
                // The end date in the reply has neither Z nor an offset and is read as local time,
                // so the expected value is built as local time too. With `utc` the check would
                // depend on the time zone of the machine.
                EXPECT_EQ(vote->surveyEndDate(), QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::LocalTime));
                EXPECT_TRUE(vote->surveyOptions().isEmpty());
            }},
        {"a vote answer without its required record is unreadable: none", "GetUserVoteInfo", "",
            Fields{{"userID", kUser}}, [](Service &s) { EXPECT_FALSE(s.userVoteInfoForId(kUser)); }},
        {"no user id sends nothing", "GetUserVoteInfo", "", std::nullopt,
            [](Service &s) { EXPECT_FALSE(s.userVoteInfoForId(QString())); }},
        {"a user's figures go by arbiter flag and id", "GetUserInfo",
            userInfoContent("GetUserInfoResult", kUser, "2019-06-01T00:00:00Z", 12345, 98),
            Fields{{"arbiter", "true"}, {"userID", kUser}},
            [](Service &s) {
                // The id comes first in the call, but the arbiter flag goes first in the request,
                // as the word true or false. The loop compares the fields in order, so this order
                // is part of the test.
                const auto info = s.userInfoForId(kUser, true);
                ASSERT_TRUE(info);
                EXPECT_EQ(info->userId(), kUser);
                EXPECT_EQ(info->startDate(), utc(2019, 6, 1));
                EXPECT_EQ(info->recordCount(), 12345);
                EXPECT_EQ(info->accuracyRate(), 98);
            }},
        {"figures of a user whose id has no text have a null id", "GetUserInfo",
            userInfoContent("GetUserInfoResult", "", "2019-06-01T00:00:00Z", 0, 0),
            Fields{{"arbiter", "false"}, {"userID", kUser}},
            [](Service &s) {
                const auto info = s.userInfoForId(kUser, false);
                ASSERT_TRUE(info);
                // The reply has a userID element without text. It is read as a null id, and the id
                // that was asked for isn't put in its place.
                EXPECT_TRUE(info->userId().isNull());
                EXPECT_EQ(info->recordCount(), 0);
            }},
        {"figures for no user send nothing", "GetUserInfo", "", std::nullopt,
            [](Service &s) { EXPECT_FALSE(s.userInfoForId(QString(), false)); }},
        {"figures for an empty user id send nothing", "GetUserInfo", "", std::nullopt,
            [](Service &s) { EXPECT_FALSE(s.userInfoForId("", true)); }},
        {"recent figures are read alike", "GetUserInfoRecent",
            userInfoContent("GetUserInfoRecentResult", kUser, "2024-05-01T12:00:00Z", 321, 97),
            Fields{{"arbiter", "false"}, {"userID", kUser}},
            [](Service &s) {
                // The fields match those of GetUserInfo, but the answer stands in an element of
                // its own, GetUserInfoRecentResult, and has to be read from there.
                const auto info = s.userInfoRecentForId(kUser, false);
                ASSERT_TRUE(info);
                EXPECT_EQ(info->startDate(), utc(2024, 5, 1, 12));
                EXPECT_EQ(info->recordCount(), 321);
                EXPECT_EQ(info->accuracyRate(), 97);
            }},
    };
}

// Rows for the operations that answer with a flag or a number, or with nothing. Their return types
// have no room for a failure: a fault, a refusal and a call that was not sent can each give false
// or 0. In such rows the comparison of the sent requests carries the proof.
QList<OperationCase> answerCases()
{
    // Two rows depend on numbers. For the votes, the option id 2^32 + 11 keeps its low 32 bits and
    // goes out as 11, and the count 0xFFFFFFFF goes out as -1. For the roles, number 2 is sent as
    // Reviewer, while 5 has no name and is sent as an empty role, which the service refuses; that
    // row therefore sets `violates`.
    return {
        {"a user who qualifies as arbitrator", "DoesUserQualifyAsArbitrator",
            "<DoesUserQualifyAsArbitratorResult>true</DoesUserQualifyAsArbitratorResult>", Fields{{"userID", kUser}},
            [](Service &s) { EXPECT_TRUE(s.doesUserQualifyAsArbitratorForId(kUser)); }},
        {"a fault is no, exactly as an answer of false", "DoesUserQualifyAsArbitrator", QString(),
            Fields{{"userID", kUser}}, [](Service &s) { EXPECT_FALSE(s.doesUserQualifyAsArbitratorForId(kUser)); }},
        {"no user sends nothing and is no", "DoesUserQualifyAsArbitrator", "", std::nullopt,
            [](Service &s) { EXPECT_FALSE(s.doesUserQualifyAsArbitratorForId(QString())); }},
        {"the badge threshold is read", "GetActivityBadgeThreshold",
            "<GetActivityBadgeThresholdResult>-500</GetActivityBadgeThresholdResult>", Fields{},
            [](Service &s) { EXPECT_EQ(s.activityBadgeThreshold(), -500); }},
        {"a fault is a threshold of 0", "GetActivityBadgeThreshold", QString(), Fields{},
            [](Service &s) { EXPECT_EQ(s.activityBadgeThreshold(), 0); }},
        {"a role goes by name after the user", "SetUserRole", "", Fields{{"userID", kUser}, {"role", "Reviewer"}},
            [](Service &s) { s.setUserRole(2, kUser); }},
        {"a role outside the table is sent empty", "SetUserRole", "", Fields{{"userID", kUser}, {"role", ""}},
            [](Service &s) { s.setUserRole(5, kUser); }, true},
        {"a role for no user sends nothing", "SetUserRole", "", std::nullopt,
            [](Service &s) { s.setUserRole(1, QString()); }},
        {"votes are submitted; the numbers keep their low 32 bits", "SubmitUserVote",
            "<SubmitUserVoteResult>true</SubmitUserVoteResult>",
            Fields{{"userID", kUser}, {"optionID", "11"}, {"voteCount", "-1"}},
            [](Service &s) { EXPECT_TRUE(s.submitUserVoteForId(kUser, (qint64(1) << 32) + 11, 0xFFFFFFFF)); }},
        {"votes the service refuses are false", "SubmitUserVote", "<SubmitUserVoteResult>false</SubmitUserVoteResult>",
            Fields{{"userID", kUser}, {"optionID", "1"}, {"voteCount", "1"}},
            [](Service &s) { EXPECT_FALSE(s.submitUserVoteForId(kUser, 1, 1)); }},
        {"a review goes with its answers in order; a null comment is left out", "SubmitReview",
            "<SubmitReviewResult>true</SubmitReviewResult>",
            Fields{{"userID", kUser}, {"batchID", "9007199254740993"},
                {"reviewResponses/reviewResponse/reviewOptionID", "-32768"},
                {"reviewResponses/reviewResponse/comment", "Faint & small"},
                {"reviewResponses/reviewResponse/reviewOptionID", "32767"}},
            [](Service &s) {
                // The batch id is 2^53 + 1, which a double can't hold: a detour through one would
                // send a number ending in 992. The option ids are the two ends of the signed
                // 16-bit range. The second answer's null comment sends no comment field, so its
                // option id is the last field.
                EXPECT_TRUE(s.submitReviewForUserId(kUser, 9007199254740993LL,
                    {VUKWReviewResponse(-32768, "Faint & small"), VUKWReviewResponse(32767, QString())}));
            }},
        {"a review without answers sends the empty list", "SubmitReview",
            "<SubmitReviewResult>false</SubmitReviewResult>",
            Fields{{"userID", kUser}, {"batchID", "4711"}, {"reviewResponses", ""}},
            [](Service &s) { EXPECT_FALSE(s.submitReviewForUserId(kUser, 4711, {})) << "false is what it says"; }},
        {"an answer id that does not fit 16 bits is refused, not cut", "SubmitReview", "", std::nullopt,
            [](Service &s) {
                // Signed 16-bit numbers end at 32767, and 40000 cut to 16 bits would become
                // -25536. The first answer is valid, yet it must not go out alone: one bad id
                // stops the whole review.
                EXPECT_FALSE(
                    s.submitReviewForUserId(kUser, 4711, {VUKWReviewResponse(1, "ok"), VUKWReviewResponse(40000, "")}));
                // Cut to 16 bits, 65537 would become 1, an id that looks valid, so the error would
                // go unnoticed.
                EXPECT_FALSE(s.submitReviewForUserId(kUser, 4711, {VUKWReviewResponse(65537, "")}));
                // One below the smallest 16-bit number; cut, it would turn into 32767. The three
                // calls share one row, so a request from any of them fails it.
                EXPECT_FALSE(s.submitReviewForUserId(kUser, 4711, {VUKWReviewResponse(-32769, "")}));
            }},
        {"a review without a user id sends nothing", "SubmitReview", "", std::nullopt,
            [](Service &s) { EXPECT_FALSE(s.submitReviewForUserId(QString(), 4711, {VUKWReviewResponse(1, "x")})); }},
    };
}

using VUKWOstrelStatsWebServiceTest = VUKWClientTest;

// Runs the rows one after another against the same facade and service. A row has to leave the
// service as it found it, since the next one counts the requests from zero.
TEST_F(VUKWOstrelStatsWebServiceTest, EveryOperationSendsItsFieldsAndReadsItsAnswer)
{
    QList<OperationCase> cases = textCases() + recordCases() + answerCases();
    // Collects the operations that at least one row really sends, for the comparison with the
    // program's own list after the loop.
    QSet<QString> covered;
    for (const OperationCase &row : cases) {
        // Adds the row's description to the failures reported inside the loop, including those
        // from within `check`, where the line alone wouldn't tell which row ran.
        SCOPED_TRACE(row.fault);
        if (row.sent)
            covered.insert(row.operation);
        // `isNull` and not `isEmpty`: an empty reply is a valid answer and must go to the other
        // branch.
        if (row.reply.isNull())
            script(row.operation, "fault", {{"reason", "The statistics are offline"}});
        else
            answer(row.operation, row.reply);
        // An ASSERT that fails in the check leaves the lambda and not the test, so the requests of
        // the row are still compared and the later rows still run.
        row.check(*statistics);
        const QList<SentRequest> sent = sentRequests();
        if (!row.sent) {
            EXPECT_TRUE(sent.isEmpty());
        } else {
            // Asserted because `first` needs an element. Being in the test body itself, a failure
            // here ends the loop and the remaining rows don't run.
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.first().operation, row.operation);
            EXPECT_EQ(sent.first().fields, *row.sent);
        }
        // The service checks the parameters of requests on its own. A refusal is the expected
        // outcome for such a row, so the violation is required and then wiped before the next row.
        if (row.violates) {
            EXPECT_FALSE(service->violations().isEmpty()) << "the service refuses this request";
            service->reset();
        } else {
            resetService();
        }
    }
    // The list comes from the program, so an operation added there without a row that sends it
    // fails here by name.
    for (const std::string_view operation : VUKWOstrelStatsWebServiceOperations::kOperations)
        EXPECT_TRUE(covered.contains(QString::fromLatin1(operation))) << operation << " has no row";
}

// The program ends while a worker thread waits for a statistics call that
// the service never answers: invalidating ends that call within about a
// second, with its cleared result, and every later call returns at once
// without sending anything, so the worker lets go of the facade before
// the facade goes.
TEST_F(VUKWOstrelStatsWebServiceTest, InvalidatingEndsACallInFlightAndSendsNoMore)
{
    const QString user = QString::fromLatin1(::kUser);
    // The service takes the request and then leaves it unanswered, which keeps the worker inside
    // the call.
    script("GetUserInfo", "stall");
    // `std::launch::async` forces a thread of its own; a deferred call would not start before
    // `get`, and the loop below would wait in vain. The future's destructor also waits for the
    // call, so the test can't leave the worker behind.
    std::future<std::optional<VUKWUserInfo>> stalled
        = std::async(std::launch::async, [this, user] { return statistics->userInfoForId(user, false); });
    // The invalidation has to hit a call that is under way, so the test first waits until the
    // service has seen the request: up to 400 rounds of 50 ms, 20 seconds in all.
    for (int waited = 0; service->requests().isEmpty() && waited < 400; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(service->requests().size(), 1) << "the call never reached the service";

    // Called from the test's thread while the worker is still blocked in its call on the same
    // facade.
    statistics->invalidate();
    // The service holds the call for a minute, as long as the facade's own
    // timeout: only the cancellation ends it sooner.
    ASSERT_EQ(stalled.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "the call still waits for the service";
    EXPECT_FALSE(stalled.get());

    // One call for each kind of cleared result: no record, false and 0. A fault would give the
    // same values, so it is the request count below that shows nothing was sent.
    EXPECT_FALSE(statistics->userInfoRecentForId(user, false));
    EXPECT_FALSE(statistics->doesUserQualifyAsArbitratorForId(user));
    EXPECT_EQ(statistics->activityBadgeThreshold(), 0);
    EXPECT_EQ(service->requests().size(), 1) << "a call after the invalidation was sent";
}

} // namespace
