// The review feedback record's one JSON form, for the service's replies and
// the application's files: defaults, which members the properties take and
// which stay as they were read, round trips, the readers' refusals, and the
// authorization form's check of a redirect's state.
#include "VUKWAuthorizationForm.h"
#include "VUKWReviewFeedback.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

// Comparing parsed objects ignores the order of members. JSON that cannot be parsed yields an
// empty object, so broken output fails against the expected members instead of stopping the test.
QJsonObject objectOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

TEST(VUKWReviewFeedbackTest, ARecordOfTwoIdsAndAnUnknownMemberKeepsItBesideTheDefaults)
{
    // Only the two ids are known members. Everything else asked below is either a default or the
    // untouched reviewerNote.
    const std::optional<VUKWReviewFeedback> feedback = VUKWReviewFeedback::feedbackWithJSONData(
        R"({"keyerBatchInstanceId":4711,"reviewerBatchInstanceId":9001,"reviewerNote":"well done"})");
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->keyerBatchId(), 4711u);
    EXPECT_EQ(feedback->reviewerBatchId(), 9001u);
    EXPECT_EQ(feedback->projectName(), "");
    // Qt treats a null and an empty QString as equal, so the comparison above cannot tell them
    // apart. The name defaults to an empty text, whereas the language further down defaults to a
    // null one.
    EXPECT_FALSE(feedback->projectName().isNull());
    EXPECT_EQ(feedback->imageSetName(), "");
    EXPECT_EQ(feedback->submitDate(), VUKWReviewFeedback::distantPast());
    EXPECT_EQ(feedback->reviewDate(), VUKWReviewFeedback::distantPast());
    EXPECT_FALSE(feedback->hasDetails());
    EXPECT_FALSE(feedback->difficulty().isValid());
    EXPECT_TRUE(feedback->language().isNull());
    EXPECT_EQ(feedback->undefinedJSONData(), QJsonObject({{"reviewerNote", "well done"}}));

    const QJsonObject written = objectOf(feedback->JSONRepresentation());
    // Names, count, ids and dates are written even at their defaults, the distant past as year 1.
    // Difficulty, language and body have no value here and are left out altogether.
    EXPECT_EQ(written,
        QJsonObject({{"projectName", ""}, {"imageSetName", ""}, {"imageCount", 0}, {"keyerBatchInstanceId", 4711},
            {"submitDate", "0001-01-01T00:00:00Z"}, {"reviewerBatchInstanceId", 9001},
            {"reviewDate", "0001-01-01T00:00:00Z"}, {"reviewerNote", "well done"}}));
}

TEST(VUKWReviewFeedbackTest, MembersOfTheWrongKindStayAsTheyWereAndWinWhenWritten)
{
    // Each row gives one known member a value that its property cannot take. The member must then
    // be handled like an unknown one: kept as read, with the property left at its default.
    const struct {
        const char *fault;
        const char *member;
        QJsonValue value;
    } cases[] = {
        {"a date that does not fit the pattern", "submitDate", "2015-03-01 10:20:30"},
        {"a date with fractions", "reviewDate", "2015-03-01T10:20:30.5Z"},
        {"a date of a day that does not exist", "submitDate", "2015-02-30T10:20:30Z"},
        {"a date that is a number", "reviewDate", 1425205230},
        {"a count given as a text", "imageCount", "12"},
        {"a negative id, which would not come back as it was", "keyerBatchInstanceId", -1},
        {"an id with fractions", "reviewerBatchInstanceId", 4.5},
        {"a name that is a number", "projectName", 7},
        {"a language that is null", "language", QJsonValue::Null},
        {"a body that is an object", "body", QJsonObject{{"html", "<p/>"}}},
        {"a difficulty that is a text", "difficulty", "hard"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.fault);
        // The object holds just the one member, so whatever the properties return afterwards is a
        // default and not the effect of a neighbour.
        const VUKWReviewFeedback feedback
            = VUKWReviewFeedback::feedbackWithJSONProperties(QJsonObject{{row.member, row.value}});
        EXPECT_EQ(feedback.undefinedJSONData().value(row.member), row.value);
        // The kept value must replace the default that would be written under the same name. For
        // the first row, submitDate goes out as "2015-03-01 10:20:30" and not as the year 1 date.
        EXPECT_EQ(objectOf(feedback.JSONRepresentation()).value(row.member), row.value) << "written back unchanged";
        // These hold for every row, also for those whose faulty member is another one: a refused
        // value must not leak into its own property or a different one.
        EXPECT_EQ(feedback.imageCount(), 0u);
        EXPECT_EQ(feedback.submitDate(), VUKWReviewFeedback::distantPast());
        EXPECT_FALSE(feedback.hasDetails());
    }
}

TEST(VUKWReviewFeedbackTest, ARecordReadAndWrittenAgainKeepsEveryMember)
{
    // The id 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; read
    // through a double it would become 9007199254740992. The submit date carries an offset so that
    // its conversion can be seen.
    const QByteArray json = R"({"projectName":"Parish registers","imageSetName":"Parish 4711","imageCount":3,)"
                            R"("difficulty":3.5,"language":"sv","keyerBatchInstanceId":9007199254740993,)"
                            R"("submitDate":"2016-07-15T23:59:59+02:00","reviewerBatchInstanceId":12,)"
                            R"("reviewDate":"2016-07-16T00:00:00Z","body":"<p>Well keyed</p>","extra":[1,"two"]})";
    const std::optional<VUKWReviewFeedback> feedback = VUKWReviewFeedback::feedbackWithJSONData(json);
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->keyerBatchId(), 9007199254740993u) << "a 64-bit id is read exactly";
    EXPECT_EQ(feedback->imageCount(), 3u);
    EXPECT_EQ(feedback->difficulty(), QVariant(3.5));
    // 23:59:59 at +02:00 is 21:59:59 UTC on the same day.
    EXPECT_EQ(feedback->submitDate(), utc(2016, 7, 15, 21, 59, 59));
    EXPECT_EQ(feedback->reviewDate(), utc(2016, 7, 16, 0, 0, 0));
    EXPECT_TRUE(feedback->hasDetails());
    EXPECT_EQ(feedback->HTMLBody(), "<p>Well keyed</p>");

    // The input serves as the expectation, apart from the submit date, which comes back in UTC.
    // The other date was in that form already, and extra must return with its mixed array intact.
    QJsonObject expected = objectOf(json);
    expected.insert("submitDate", "2016-07-15T21:59:59Z"); // the known date in the written form
    const QByteArray written = feedback->JSONRepresentation();
    EXPECT_EQ(objectOf(written), expected);
    // The values contain spaces themselves, as in "Parish registers", so the check looks for a
    // space after a colon or comma next to a quote and not for spaces in general.
    EXPECT_FALSE(written.contains('\n') || written.contains("\": ") || written.contains(", \""))
        << "compact JSON: " << written.toStdString();
    // Searching the written bytes shows the digits themselves, independent of how a parser would
    // store the number.
    EXPECT_TRUE(written.contains("9007199254740993")) << "numbers stay exact numbers";

    const std::optional<VUKWReviewFeedback> again = VUKWReviewFeedback::feedbackWithJSONData(written);
    ASSERT_TRUE(again);
    // Dates are in the written form by now, so a second pass must change nothing, not even the
    // order of members.
    EXPECT_EQ(again->JSONRepresentation(), written);
}

TEST(VUKWReviewFeedbackTest, AWholeDifficultyStaysAWholeNumber)
{
    const VUKWReviewFeedback feedback = VUKWReviewFeedback::feedbackWithJSONProperties({{"difficulty", 2}});
    // The number kind has to survive reading, because writing depends on it: 2 must go out as 2.
    EXPECT_EQ(feedback.difficulty().typeId(), QMetaType::LongLong);
    // The comma belongs to the pattern. It rules out 2.0 and 25, which a search for the digit
    // alone would let through.
    EXPECT_TRUE(feedback.JSONRepresentation().contains("\"difficulty\":2,"));
}

TEST(VUKWReviewFeedbackTest, ReadersRefuseDataOfTheWrongKind)
{
    // The same data goes to both readers. An object suits only the single reader and an array only
    // the list reader; -1 separates a refusal from an accepted list with no records, as "[]" and
    // "[1,2]" give.
    const struct {
        const char *data;
        bool object; // feedbackWithJSONData gives a record
        int records; // feedbacksWithJSONData's count; -1: none
    } cases[] = {
        {"{}", true, -1},
        {"[]", false, 0},
        {R"([{"keyerBatchInstanceId":1},2,"three",null,{"keyerBatchInstanceId":4}])", false, 2},
        {"", false, -1},
        {"not json", false, -1},
        {"{\"a\":1", false, -1},
        {"\"text\"", false, -1},
        {"42", false, -1},
        {"[1,2]", false, 0},
        {"\xff\xfe{}", false, -1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.data);
        EXPECT_EQ(VUKWReviewFeedback::feedbackWithJSONData(row.data).has_value(), row.object);
        const auto records = VUKWReviewFeedback::feedbacksWithJSONData(row.data);
        // The missing list is mapped to -1 so that one comparison covers both refusal and count.
        // In the third row two objects remain of five elements, since the numbers, texts and nulls
        // are skipped.
        EXPECT_EQ(records ? int(records->size()) : -1, row.records);
    }
    // The table checks only counts. Here the ids show that the right elements were kept, in their
    // order, and that the 2 between them left no placeholder.
    const auto records
        = VUKWReviewFeedback::feedbacksWithJSONData(R"([{"keyerBatchInstanceId":1},2,{"keyerBatchInstanceId":4}])");
    ASSERT_TRUE(records && records->size() == 2);
    EXPECT_EQ(records->at(0).keyerBatchId(), 1u);
    EXPECT_EQ(records->at(1).keyerBatchId(), 4u);
}

TEST(VUKWReviewFeedbackTest, SetPropertiesAreWrittenAndDatesGoOutInUtc)
{
    VUKWReviewFeedback feedback;
    feedback.setProjectName("Census");
    feedback.setLanguage("de");
    feedback.setHTMLBody("<p/>");
    feedback.setDifficulty(1);
    // 01:30 in a zone 3600 seconds east of UTC is 00:30 UTC, which is the time expected in the
    // text.
    feedback.setSubmitDate(QDateTime(QDate(2020, 1, 1), QTime(1, 30), QTimeZone(3600)));
    // This puts a kept member beside the property set to "Census" above. Both claim the name
    // projectName when the record is written, and the kept one must win.
    feedback.setUndefinedJSONData({{"projectName", "Kept"}});
    const QJsonObject written = objectOf(feedback.JSONRepresentation());
    EXPECT_EQ(written.value("submitDate"), "2020-01-01T00:30:00Z");
    EXPECT_EQ(written.value("language"), "de");
    EXPECT_EQ(written.value("body"), "<p/>");
    EXPECT_EQ(written.value("difficulty"), 1);
    EXPECT_EQ(written.value("projectName"), "Kept") << "a kept member of the same name wins";
}

TEST(VUKWAuthorizationFormTest, ARedirectWithAnotherStateIsRefused)
{
    const VUKWAuthorizationForm form(QUrl("https://login.example.org/authorize?state=abcdefghi"), "abcdefghi");
    // A state that is given must match the form's exactly. An empty one, one in other letter case,
    // and a right one followed by a different one each lead to refusal, so looking at the first
    // state alone would not be enough.
    const struct {
        const char *redirect;
        bool accepted;
    } cases[] = {
        {"https://admin.example.org/api/branvel-login?code=xyz&state=abcdefghi", true},
        {"https://admin.example.org/api/branvel-login?code=xyz", true},
        {"https://admin.example.org/api/branvel-login?code=xyz&state=zzzzzzzzz", false},
        {"https://admin.example.org/api/branvel-login?state=&code=xyz", false},
        {"https://admin.example.org/api/branvel-login?state=abcdefghi&state=zzzzzzzzz&code=xyz", false},
        {"https://admin.example.org/api/branvel-login?code=xyz&state=ABCDEFGHI", false},
    };
    for (const auto &row : cases)
        EXPECT_EQ(form.acceptsRedirect(QUrl(row.redirect)), row.accepted) << row.redirect;
}

} // namespace
