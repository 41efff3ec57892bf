// The record classes of the keying facade, their debug dump, and the rules by
// which message values become texts, dates and lists.
#include "VUKSoapDateTime.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapEnvironment.h"
#include "VUKWBatchRecord.h"
#include "VUKWCancelBatchRecord.h"
#include "VUKWDescription.h"
#include "VUKWMessageValues.h"
#include "VUKWProjectRecord.h"
#include "VUKWSoapFaultReason.h"
#include "VUKWStartNowBatchRecord.h"
#include "VUKWUtils.h"
#include "adb_ArrayOfString.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// Dumps print the address of the object they describe, which is known only at run time. Formatting
// it with %p here lets the expected texts name the same object.
QString address(const void *object)
{
    return QString::asprintf("%p", object);
}

TEST(VUKWRecordTest, ArbitrateAndReviewCountIsTheSumAlsoOfACopy)
{
    // The counts 2 and 3 must give 5, although no argument carries the sum itself. The copy is
    // asked as well, so a sum that did not survive copying would show.
    const VUKWProjectRecord project("P1", "Parish", "Baptisms", "en", 12, 2, 3, 37.5, 2, "US");
    EXPECT_EQ(project.numberOfBatchesToReviewAndArbitrate(), 5);
    const VUKWProjectRecord copy = project;
    EXPECT_EQ(copy.numberOfBatchesToReviewAndArbitrate(), 5);
    EXPECT_EQ(copy.locationCodes(), "US");
}

TEST(VUKWRecordTest, MissingTextsAndDatesStayMissingInCopies)
{
    // The null QString and the default QDateTime stand for values a message did not carry. The
    // checks use isNull() rather than isEmpty(), because a null text must stay distinguishable
    // from an empty one.
    const VUKWBatchRecord batch(7, QString(), -1, -1, QDateTime(), QString(), QString(), 0, QString());
    const VUKWBatchRecord copy = batch;
    // Going through pointers runs the same checks on the original and on the one copy under test,
    // without making further copies.
    for (const VUKWBatchRecord *record : {&batch, &copy}) {
        EXPECT_TRUE(record->batchName().isNull());
        EXPECT_FALSE(record->expirationDate().isValid());
        EXPECT_TRUE(record->projectId().isNull());
        EXPECT_TRUE(record->imagePath().isNull());
        EXPECT_EQ(record->keyer(), -1) << "the wire number is kept, not checked";
        EXPECT_EQ(record->status(), -1);
    }
}

TEST(VUKWRecordTest, ACopyIsAnotherObjectWithTheSameValues)
{
    const QDateTime due(QDate(2030, 1, 31), QTime(12, 0), QTimeZone::utc());
    const VUKWStartNowBatchRecord batch(4711, "Parish", 1, 2, due, "P1", "Registers", 3, "images", "sv", 12.5, 4);
    const VUKWStartNowBatchRecord copy = batch;
    EXPECT_NE(&copy, &batch);
    EXPECT_EQ(copy.batchId(), 4711);
    EXPECT_EQ(copy.expirationDate(), due);
    EXPECT_EQ(copy.documentLanguage(), "sv");
    EXPECT_EQ(copy.percentComplete(), 12.5);
    EXPECT_EQ(copy.difficulty(), 4);
    // All values are equal at this point, so the texts can differ only by the address in their
    // first line.
    EXPECT_NE(copy.debugDescription(), batch.debugDescription()) << "each dump names its own object";
}

TEST(VUKWRecordTest, TheDebugDescriptionListsEveryPropertyInOrder)
{
    // The null projectName must show up as <null> in the dump, while the keyer 0 is an ordinary
    // value and is printed as a number.
    const VUKWCancelBatchRecord batch(7, "Parish 7", "P1", QString(), 0, 2, "Expired", "de", 50.5, 3);
    // The whole text is compared, so a new, renamed or moved property has to be changed here too.
    // The order is that of the constructor's arguments.
    EXPECT_EQ(batch.debugDescription(),
        QStringLiteral("\n<VUKWCancelBatchRecord: %1>\n{\n"
                       "  batchId: 7\n  batchName: Parish 7\n  projectId: P1\n  projectName: <null>\n"
                       "  keyer: 0\n  cancelCount: 2\n  explanation: Expired\n  documentLanguage: de\n"
                       "  percentComplete: 50.5\n  difficulty: 3\n}")
            .arg(address(&batch)));

    // 0.1 has no exact binary form, so this percentage shows whether the dump prints the short
    // text 0.1 or a long tail of digits.
    const VUKWProjectRecord project("P1", "Parish", "Baptisms", "en", 12, 2, 3, 0.1, 2, "US");
    // The line breaks on both sides make the match cover a whole line: a value of 50 or a longer
    // property name would not pass.
    EXPECT_TRUE(project.debugDescription().contains("\n  numberOfBatchesToReviewAndArbitrate: 5\n"));
    EXPECT_TRUE(project.debugDescription().contains("\n  percentComplete: 0.1\n"));

    // The zone is 7200 seconds east of UTC, so 14:00 there is 12:00 UTC. The dump must print the
    // converted time with +0000 and not the zone the date was made in.
    const VUKWBatchRecord set(
        1, "S", 1, 1, QDateTime(QDate(2030, 1, 31), QTime(14, 0), QTimeZone(7200)), "P", "N", 3, "i");
    EXPECT_TRUE(set.debugDescription().startsWith("\n<VUKWBatchRecord: " + address(&set) + ">\n{\n  batchId: 1\n"));
    EXPECT_TRUE(set.debugDescription().contains("\n  expirationDate: 2030-01-31 12:00:00 +0000\n"));
}

TEST(VUKWDescriptionTest, NestedListsDictionariesAndRecordsAreIndentedTwoMore)
{
    using D = VUKWDescription;
    // Any object will do, since only its address is printed. Both records share it, so the single
    // argument of arg() below fills each %1 in the expected text.
    const int anchor = 0;
    const D nested = D::object("VUKWInner", &anchor, {{"id", D::number(1)}});
    // The same inner record appears twice on purpose. As a list item it keeps its heading with
    // class name and address; as a named property it is shown under that name with its members
    // only.
    const D outer = D::object("VUKWOuter", &anchor,
        {{"name", D::text("x")}, {"links", D::dictionary({{"en", D::text("http://e")}})},
            {"options", D::list({D::text("a"), nested})}, {"inner", nested}});
    const QString at = address(&anchor);
    // Starting at indentation 0, each level adds two spaces, so the id of the record inside the
    // list ends up at six. Unlike debugDescription(), this text has no line break in front.
    EXPECT_EQ(outer.VUKWDesctriptionWithIntendation(0),
        QStringLiteral("<VUKWOuter: %1>\n{\n"
                       "  name: x\n"
                       "  links\n  {\n    en: http://e\n  }\n"
                       "  options\n  {\n    a\n    <VUKWInner: %1>\n    {\n      id: 1\n    }\n  }\n"
                       "  inner\n  {\n    id: 1\n  }\n"
                       "}")
            .arg(at));
}

TEST(VUKWUtilsTest, ADateIsInUtcWhenFlaggedSoElseInLocalTime)
{
    // The two values differ only in the last argument, so a difference between the results must
    // come from that flag.
    const auto utc = VUKSoapDateTime::fromFields(2015, 3, 1, 10, 20, 30, 250, true);
    const auto local = VUKSoapDateTime::fromFields(2015, 3, 1, 10, 20, 30, 250, false);
    ASSERT_TRUE(utc && local);
    const QDateTime fromUtc = VUKWUtils::dateFromAxisDate(&*utc);
    EXPECT_EQ(fromUtc, QDateTime(QDate(2015, 3, 1), QTime(10, 20, 30, 250), QTimeZone::utc()));
    // QDateTime compares moments, not zones. On a machine whose local time is UTC the comparison
    // above would pass for either kind, so the time spec is checked by itself.
    EXPECT_EQ(fromUtc.timeSpec(), Qt::UTC);
    const QDateTime fromLocal = VUKWUtils::dateFromAxisDate(&*local);
    EXPECT_EQ(fromLocal, QDateTime(QDate(2015, 3, 1), QTime(10, 20, 30, 250), Qt::LocalTime));
    EXPECT_EQ(fromLocal.timeSpec(), Qt::LocalTime);
    // A missing date is passed as a null pointer and comes back as an invalid QDateTime.
    EXPECT_FALSE(VUKWUtils::dateFromAxisDate(nullptr).isValid());
}

TEST(VUKWMessageValuesTest, TextsThatAreNotUtf8AreNoTexts)
{
    EXPECT_EQ(VUKWMessageValues::text("Gävle"), QString::fromUtf8("Gävle"));
    EXPECT_TRUE(VUKWMessageValues::text(nullptr).isNull());
    // An empty text counts as missing: the result is a null QString and not merely an empty one.
    EXPECT_TRUE(VUKWMessageValues::text("").isNull());
    // In UTF-8 the byte E4 opens a sequence of three bytes, and the letter v cannot continue it.
    EXPECT_TRUE(VUKWMessageValues::text("G\xe4vle").isNull()) << "Latin-1 is not UTF-8";
    // These bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow on
    // its own.
    EXPECT_TRUE(VUKWMessageValues::text("\xed\xa0\x80").isNull()) << "an encoded surrogate is not UTF-8";
}

TEST(VUKWMessageValuesTest, ListItemsWithoutValidTextAreSkipped)
{
    const std::unique_ptr<VUKSoapEnvironment> env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    adb_ArrayOfString_t *list = adb_ArrayOfString_create(env.get());
    ASSERT_TRUE(list);
    // Three of the six items must go: FF cannot occur in UTF-8, the empty text counts as none, and
    // C3 at the end lacks its second byte. The others keep their order, with no gaps left for the
    // skipped ones.
    for (const char *item : {"0001.tif", "\xff\xfe.tif", "", "0002.tif", "caf\xc3", "0003.tif"})
        adb_ArrayOfString_add_string(list, env.get(), item);
    EXPECT_EQ(VUKWMessageValues::stringList(list, *env), QStringList({"0001.tif", "0002.tif", "0003.tif"}));
    // The list comes from a C-style create function, so it is freed by hand, while the environment
    // it was made with still exists.
    adb_ArrayOfString_free(list, env.get());
    EXPECT_EQ(VUKWMessageValues::stringList(nullptr, *env), QStringList());
}

TEST(VUKWSoapFaultReasonTest, TheReasonTextElseTheFaultElseNothing)
{
    const std::unique_ptr<VUKSoapEnvironment> env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    // Wraps the body in a SOAP 1.2 envelope, so each case below spells out only the content of
    // Body.
    const auto parse = [&](const char *body) {
        return VUKSoapEnvelope::parse(std::string("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\">"
                                                  "<s:Body>")
                + body + "</s:Body></s:Envelope>",
            *env);
    };
    // The literal is split after \xbc because the following b and e are hex digits and would be
    // read as part of the escape. Of the two Text elements, the first is the one expected back.
    const auto withReason = parse("<s:Fault><s:Code><s:Value>s:Receiver</s:Value></s:Code><s:Reason>"
                                  "<s:Text xml:lang=\"en\">Datenbank \xc3\xbc"
                                  "berlastet</s:Text><s:Text xml:lang=\"sv\">Annan</s:Text></s:Reason></s:Fault>");
    ASSERT_TRUE(withReason);
    EXPECT_EQ(VUKWSoapFaultReason::failureReason(withReason.get()), QString::fromUtf8("Datenbank überlastet"));

    // With an empty Reason there is no text to give, so the result falls back to the fault element
    // itself as XML. Only fragments are checked, which leaves the exact serialization open.
    const auto withoutReason = parse("<s:Fault><s:Code><s:Value>s:Sender</s:Value></s:Code><s:Reason/></s:Fault>");
    ASSERT_TRUE(withoutReason);
    const std::optional<QString> xml = VUKWSoapFaultReason::failureReason(withoutReason.get());
    ASSERT_TRUE(xml);
    EXPECT_TRUE(xml->contains("Fault") && xml->contains("s:Sender")) << xml->toStdString();

    // An ordinary response gives no value at all, just like a null envelope, so a caller can tell
    // "no fault" from a fault without a reason.
    const auto noFault = parse("<n:GetSymKeyResponse xmlns:n=\"http://localhost/OstrelWebService\"/>");
    ASSERT_TRUE(noFault);
    EXPECT_FALSE(VUKWSoapFaultReason::failureReason(noFault.get()));
    EXPECT_FALSE(VUKWSoapFaultReason::failureReason(nullptr));
}

} // namespace
