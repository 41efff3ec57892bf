/*
 * Pins down the XML form of batch statistics by taking records from memory to bytes and back.
 * Sessions and records are built by filledSession and statisticsWith, turned into bytes by the XML
 * writer, and those bytes, or hand-written ones, go to the reader through readText. The tests on
 * the fixture add the disk layer, where write, read and keepAside work in a temporary folder.
 * Dates are written in the computer's zone, so a test that compares date text holds a
 * VUKSTimeZoneGuard for as long as it writes and reads.
 */
#include "VUKSDateText.h"
#include "VUKSSessionElements.h"
#include "VUKSStatistics.h"
#include "VUKSStatisticsFile.h"
#include "VUKSStatisticsXmlReader.h"
#include "VUKSStatisticsXmlWriter.h"
#include "VUKSTimeZoneGuard.h"
#include "VUKSXmlText.h"

#include "VUKHostileXml.h"
#include "VUKTestFiles.h"
#include "VUKTestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

using VUKTestFiles::contentsOf;
using VUKTestFiles::writeFile;

using namespace std::string_view_literals;

namespace {

// A fixed moment with milliseconds that are not zero, so a lost fraction shows in the output.
// Under UTC it is written as 09:20:30.1230000; in Paris, on winter time in early March, as
// 10:20:30.1230000+01:00.
const QDateTime Instant(QDate(2015, 3, 4), QTime(9, 20, 30, 123), Qt::UTC);

// A session whose every counter holds a different value, so that a swapped
// element shows; one counter is negative, one needs more than 32 bits.
std::shared_ptr<VUKSSession> filledSession()
{
    auto session = std::make_shared<VUKSSession>();
    session->setStepType(QStringLiteral("OSTRELKEYING"));
    session->setToolVersion(QStringLiteral("2.1.1234"));
    session->setLastDocDate(Instant);
    session->setSiteID(QStringLiteral("External"));
    // Holds the characters that text and attributes treat differently. In element text the
    // ampersand and the angle brackets become entities while the double quotes stay as they are.
    session->setSessionOperator(QStringLiteral("anna & \"bo\" <x>"));
    // The bytes C3 B6 are one letter in UTF-8. The expected document holds the same two bytes,
    // which ties the writer to UTF-8 output.
    session->setStation(QString::fromUtf8("h\xC3\xB6st-1"));
    session->setSecondsElapsed(7);
    session->setSecondsPaused(-8);
    session->setOtherKeyCount(9);
    session->setDataEntryKeyCount(10);
    session->setDataDeletionKeyCount(11);
    session->setDocumentsProcessedCount(12);
    session->setRecordsProcessedCount(13);
    session->setFieldsProcessedCount(14);
    session->setRecordCount(15);
    // Larger than 4294967296, so a 32-bit step anywhere on the way would leave 705032704 instead.
    session->setCharacterCount(5000000000);
    session->setFieldCount(17);
    session->setACount(18);
    session->setBCount(19);
    session->setCCount(20);
    // The file calls this value ArbitratedRecordCount, so setter and element cannot be matched by
    // name alone.
    session->setArbitratedRecords(21);
    session->setAgreeCount(22);
    session->setReviewedCharDiffCount(23);
    // Has no element in the file. The exact-form test would fail if one appeared, and the round
    // trip expects the message to come back empty.
    session->setErrorMessage(QStringLiteral("never written"));
    return session;
}

VUKSStatistics statisticsWith(const QString &batchName, const VUKSSessionList &sessions)
{
    VUKSStatistics statistics;
    // The batch class given here differs on purpose from the text VUKSBatch that the class
    // attribute holds in the file, so the tests can tell the two apart.
    statistics.setBatch(std::make_shared<VUKSBatch>(QStringLiteral("External"), batchName));
    statistics.setSessionList(sessions);
    return statistics;
}

// Every value of a session as the file carries it, in file order.
QStringList fileValues(const VUKSSession &session)
{
    QStringList values;
    // Walks the element table instead of naming getters, so an element added to the table is
    // compared in the round trip without a change here.
    for (const VUKSSessionElement &element : VUKSSessionElements::all()) {
        switch (element.kind) {
        // The table stores pointers to member getters, hence the call through the session. The
        // kind decides which pointer is used: text for Text, counter for Counter.
        case VUKSSessionElement::Kind::Text: values << (session.*element.text)(); break;
        // The date does not go through a pointer in the table. ISO text ends in Z for a UTC date
        // and has no suffix for a local one, so the comparison also notices a date that comes back
        // with another time specification.
        case VUKSSessionElement::Kind::Date: values << session.lastDocDate().toString(Qt::ISODateWithMs); break;
        case VUKSSessionElement::Kind::Counter: values << QString::number((session.*element.counter)()); break;
        }
    }
    return values;
}

// A null result means that the document was refused. The error argument may be left out where a
// test looks at the record alone.
std::unique_ptr<VUKSStatistics> readText(const QByteArray &text, VUKError *error = nullptr)
{
    return VUKSStatisticsXmlReader::statistics(text, error);
}

// UTF-16 code units taken as they are: no byte-order mark detection, no stop
// at NUL.
QString units(std::u16string_view text)
{
    // The explicit length keeps what follows a NUL: the operator text in the forbidden-characters
    // test arrives with its full six units. The sv suffix on the literals is needed for the same
    // reason, since a view made from a bare pointer would end at the first NUL.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

} // namespace

// Compares the whole document byte for byte, so a change in element order, indentation, line ends
// or the self-closing form of Batch fails here.
TEST(VUKSStatisticsXmlWriterTest, WritesTheExactElementAndAttributeForm)
{
    // Without a fixed zone the date line would differ from one computer to the next. Under UTC the
    // text has neither an offset nor a Z.
    const VUKSTimeZoneGuard zone("UTC");
    // The quote in the batch name becomes an entity because it stands inside an attribute, unlike
    // the quotes in the operator's element text.
    const VUKSStatistics statistics = statisticsWith(QStringLiteral("B<&\"1"), {filledSession()});
    // The fraction of a second has seven digits although the date holds milliseconds: 123 ms is
    // padded to 1230000.
    const QByteArray expected = "<Statistics>\n"
                                "  <Batch class=\"VUKSBatch\" name=\"B&lt;&amp;&quot;1\"/>\n"
                                "  <SessionList>\n"
                                "    <Session>\n"
                                "      <StepType>OSTRELKEYING</StepType>\n"
                                "      <ToolVersion>2.1.1234</ToolVersion>\n"
                                "      <LastDocDate>2015-03-04T09:20:30.1230000</LastDocDate>\n"
                                "      <SiteID>External</SiteID>\n"
                                "      <Operator>anna &amp; \"bo\" &lt;x&gt;</Operator>\n"
                                "      <Station>h\xC3\xB6st-1</Station>\n"
                                "      <SecondsElapsed>7</SecondsElapsed>\n"
                                "      <SecondsPaused>-8</SecondsPaused>\n"
                                "      <OtherKeyCount>9</OtherKeyCount>\n"
                                "      <DataEntryKeyCount>10</DataEntryKeyCount>\n"
                                "      <DataDeletionKeyCount>11</DataDeletionKeyCount>\n"
                                "      <DocumentsProcessedCount>12</DocumentsProcessedCount>\n"
                                "      <RecordsProcessedCount>13</RecordsProcessedCount>\n"
                                "      <FieldsProcessedCount>14</FieldsProcessedCount>\n"
                                "      <RecordCount>15</RecordCount>\n"
                                "      <CharacterCount>5000000000</CharacterCount>\n"
                                "      <FieldCount>17</FieldCount>\n"
                                "      <ACount>18</ACount>\n"
                                "      <BCount>19</BCount>\n"
                                "      <CCount>20</CCount>\n"
                                "      <ArbitratedRecordCount>21</ArbitratedRecordCount>\n"
                                "      <AgreeCount>22</AgreeCount>\n"
                                "      <ReviewedCharDiffCount>23</ReviewedCharDiffCount>\n"
                                "    </Session>\n"
                                "  </SessionList>\n"
                                "</Statistics>\n";
    EXPECT_EQ(VUKSStatisticsXmlWriter::document(statistics), expected);
}

// The instant stays the same while its text moves one hour ahead: 09:20:30 UTC is written as
// 10:20:30 with the offset +01:00.
TEST(VUKSStatisticsXmlWriterTest, WritesTheOffsetOfTheComputersZone)
{
    const VUKSTimeZoneGuard zone("Europe/Paris");
    const QByteArray document
        = VUKSStatisticsXmlWriter::document(statisticsWith(QStringLiteral("B"), {filledSession()}));
    EXPECT_TRUE(document.contains("<LastDocDate>2015-03-04T10:20:30.1230000+01:00</LastDocDate>")) << document.data();
}

TEST(VUKSStatisticsXmlWriterTest, WritesUnsetValuesAsEmptyElementsZerosAndTheCurrentTime)
{
    const VUKSTimeZoneGuard zone("UTC");
    // Taken before the writer runs. With a second reading of the clock after it, this encloses the
    // date that the writer fills in for a session without one.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QByteArray document
        = VUKSStatisticsXmlWriter::document(statisticsWith(QString(), {std::make_shared<VUKSSession>()}));
    const QString text = QString::fromUtf8(document);
    EXPECT_TRUE(text.contains(QLatin1String("<Batch class=\"VUKSBatch\" name=\"\"/>")));
    // The five text elements keep separate start and end tags when empty, while a Batch or an
    // empty SessionList closes itself. Both places of the marker %1 are replaced by the same name.
    for (const char *name : {"StepType", "ToolVersion", "SiteID", "Operator", "Station"})
        EXPECT_TRUE(text.contains(QStringLiteral("<%1></%1>").arg(QLatin1String(name)))) << name;
    // There are 17 counter elements, from SecondsElapsed to ReviewedCharDiffCount. The pattern
    // needs a lone zero between tags, so a date that happens to end in 0 does not add to the
    // count.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral(">0</"))), 17);
    const auto match = QRegularExpression(QStringLiteral("<LastDocDate>(.*)</LastDocDate>")).match(text);
    ASSERT_TRUE(match.hasMatch());
    // The text has no offset under UTC. With the guard still in place, reading it as local time or
    // as UTC gives the same instant, so the two bounds below hold.
    const auto written = VUKSDateText::parse(match.captured(1));
    ASSERT_TRUE(written.has_value()) << match.captured(1).toStdString();
    EXPECT_GE(*written, before);
    EXPECT_LE(*written, QDateTime::currentDateTimeUtc());

    // An empty list shrinks to one self-closing element instead of a start and an end tag.
    const VUKSStatistics empty = statisticsWith(QStringLiteral("B"), {});
    EXPECT_TRUE(VUKSStatisticsXmlWriter::document(empty).contains("  <SessionList/>\n"));
    // A record on which no batch was set can still be written; its name attribute is then empty.
    VUKSStatistics withoutBatch;
    EXPECT_TRUE(VUKSStatisticsXmlWriter::document(withoutBatch).contains("name=\"\""));
}

// Runs the same input through both escapers. An XML parser turns a raw carriage return into a line
// feed, and raw tabs and line feeds in an attribute into spaces. Text therefore needs a reference
// for the carriage return alone, while attributes need one for all three.
TEST(VUKSXmlTextTest, EscapesMarkupAndDropsCharactersXmlForbids)
{
    struct Case {
        QString input;
        const char *text;
        const char *attribute;
    };
    // Surrogates are written as hex escapes because a universal character name may not denote one.
    // The letters y and z after them are no hex digits, so they end the escape. U+FFFD is allowed
    // in XML and stays, as the bytes EF BF BD, whereas U+FFFE and U+FFFF go.
    const Case cases[] = {
        {QStringLiteral("a&b<c>d"), "a&amp;b&lt;c&gt;d", "a&amp;b&lt;c&gt;d"},
        {QStringLiteral("say \"hi\" 'x'"), "say \"hi\" 'x'", "say &quot;hi&quot; 'x'"},
        {QStringLiteral("l1\nl2\r\tx"), "l1\nl2&#13;\tx", "l1&#10;l2&#13;&#9;x"},
        {units(u"a\u0001b\u001fc\u0000d"sv), "abcd", "abcd"},
        {units(u"\uFFFE\uFFFFok\uFFFD"sv), "ok\xEF\xBF\xBD", "ok\xEF\xBF\xBD"},
        // Unpaired surrogates are dropped, a pair is kept.
        {units(u"x\xD800y\xDC00z\U0001F600"sv), "xyz\xF0\x9F\x98\x80", "xyz\xF0\x9F\x98\x80"},
        {QString(), "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VUKSXmlText::escapedText(c.input), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(VUKSXmlText::escapedAttribute(c.input), QString::fromUtf8(c.attribute)) << c.attribute;
    }
    // This step only removes characters and leaves the brackets unescaped, so it cannot stand in
    // for the two escapers above.
    EXPECT_EQ(VUKSXmlText::withoutForbiddenCharacters(QString::fromUtf16(u"a\u0007<b>\U0001F600")),
        QString::fromUtf16(u"a<b>\U0001F600"));
}

TEST(VUKSStatisticsXmlReaderTest, ReadsBackWhatWasWrittenAndWritesItAgainUnchanged)
{
    // St. John's is three and a half hours behind UTC on this date, so the instant is written as
    // 05:50:30 with -03:30. Zones with whole hours would not show an error in the minutes of the
    // offset.
    for (const char *zoneName : {"UTC", "Europe/Paris", "America/St_Johns"}) {
        const VUKSTimeZoneGuard zone(zoneName);
        auto odd = filledSession();
        // A raw CR LF would come back from a parser as a lone LF. The text survives because the
        // writer puts a character reference for the carriage return.
        odd->setSessionOperator(QString::fromUtf16(u"tab\there \u00e9\u4e2d \U0001F600 cr\r\nlf"));
        // The blanks at both ends must survive, so neither the writer nor the reader may trim text
        // values.
        odd->setStepType(QStringLiteral("  padded  "));
        // The two ends of the signed 64-bit range must pass through their decimal text without
        // being changed by the reader's clamping.
        odd->setSecondsElapsed(std::numeric_limits<qint64>::max());
        odd->setSecondsPaused(std::numeric_limits<qint64>::min());
        const VUKSStatistics written
            = statisticsWith(QString::fromUtf16(u"B\u00fc <1> & \"q\"\n\tname"), {filledSession(), odd});

        const QByteArray document = VUKSStatisticsXmlWriter::document(written);
        VUKError error;
        const auto read = readText(document, &error);
        // Stops the test on a refusal, as the lines below dereference the result.
        ASSERT_TRUE(read) << error.localizedDescription().toStdString();
        ASSERT_TRUE(read->batch());
        EXPECT_EQ(read->batch()->name(), written.batch()->name());
        // The batch's class is not written: the attribute holds the record type.
        EXPECT_EQ(read->batch()->batchClass(), QStringLiteral("VUKSBatch"));
        ASSERT_EQ(read->sessionList().size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(fileValues(*read->sessionList().at(i)), fileValues(*written.sessionList().at(i))) << zoneName;
        EXPECT_TRUE(read->sessionList().at(0)->errorMessage().isEmpty());
        // Writing the record that was read gives the same bytes. Sessions already in a file are
        // written again at a later save, so a small loss here would add up from save to save.
        EXPECT_EQ(VUKSStatisticsXmlWriter::document(*read), document);
    }
}

// XML 1.0 cannot hold these control characters, not even as references. The writer gives up the
// character rather than the file: a batch name with an escape character between B and 1 reads back
// as B1.
TEST(VUKSStatisticsXmlReaderTest, DropsForbiddenCharactersSoTheFileStaysReadable)
{
    auto session = filledSession();
    session->setSessionOperator(units(u"an\u0000na\u0008"sv));
    const auto read
        = readText(VUKSStatisticsXmlWriter::document(statisticsWith(QString::fromUtf16(u"B\u001b1"), {session})));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->batch()->name(), QStringLiteral("B1"));
    EXPECT_EQ(read->sessionList().at(0)->sessionOperator(), QStringLiteral("anna"));
}

// A counter is read from the front: blanks, an optional sign, then digits up to the first other
// character. Text without a digit in that place gives 0, and a number beyond the range gives the
// nearer limit instead of wrapping round.
TEST(VUKSStatisticsXmlReaderTest, ReadsCountersAsClampedSigned64BitNumbers)
{
    struct Case {
        const char *text;
        qint64 value;
    };
    // "3.9" stops at the dot and gives 3. "- 3" gives 0 because a blank follows the sign where a
    // digit has to stand. 9223372036854775808 is one above the maximum and clamps, while
    // -9223372036854775808 is the minimum itself and fits exactly.
    const Case cases[] = {
        {"42", 42}, {" \t\n 42", 42}, {"-7", -7}, {"+5", 5}, {"12abc", 12}, {"3.9", 3}, {"abc", 0}, {"", 0}, {"- 3", 0},
        {"5000000000", 5000000000}, {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::numeric_limits<qint64>::max()},
        {"99999999999999999999999", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"-99999999999999999999999", std::numeric_limits<qint64>::min()},
        {"\xEF\xBC\x91", 0}, // a full-width digit is not a decimal digit here
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKSStatisticsXmlReader::counterValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

// A well-formed document with the right root is enough to get a record. What is missing becomes a
// default, and a missing Batch still gives a batch object with empty texts, so callers of the
// reader find one in these cases.
TEST(VUKSStatisticsXmlReaderTest, ReadsLenientlyWhatItDoesNotKnowOrMisses)
{
    struct Case {
        const char *name;
        QByteArray document;
        const char *batchClass;
        const char *batchName;
        int sessions;
    };
    // Where an element is doubled the first one counts, so the three Session elements of that row
    // give one session. Stray text, a Note and unknown attributes are passed over without adding a
    // session. In the ISO-8859-1 row the single byte FC arrives as the letter with the UTF-8 bytes
    // C3 BC.
    const Case cases[] = {
        {"no Batch", "<Statistics><SessionList><Session/></SessionList></Statistics>", "", "", 1},
        {"no SessionList", "<Statistics><Batch class=\"VUKSBatch\" name=\"B\"/></Statistics>", "VUKSBatch", "B", 0},
        {"no attributes", "<Statistics><Batch/><SessionList/></Statistics>", "", "", 0},
        {"second Batch and SessionList ignored",
            "<Statistics><Batch name=\"first\"/><Batch name=\"second\"/><SessionList><Session/></SessionList>"
            "<SessionList><Session/><Session/></SessionList></Statistics>",
            "", "first", 1},
        {"unknown elements and attributes",
            "<Statistics v=\"2\"><Extra/><Batch class=\"c\" name=\"n\" other=\"x\"/>"
            "<SessionList><Note/><Session a=\"b\"><Unknown>1</Unknown></Session>text</SessionList></Statistics>",
            "c", "n", 1},
        {"comments and CDATA",
            "<!-- c --><Statistics><Batch name=\"n\"/><SessionList><Session><StepType><![CDATA[<k>]]>"
            "</StepType></Session></SessionList></Statistics>",
            "", "n", 1},
        {"XML declaration in another encoding",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Statistics><Batch name=\"B\xFC\"/></Statistics>", "",
            "B\xC3\xBC", 0},
    };
    for (const Case &c : cases) {
        VUKError error;
        const auto read = readText(c.document, &error);
        ASSERT_TRUE(read) << c.name << ": " << error.localizedFailureReason().toStdString();
        ASSERT_TRUE(read->batch()) << c.name;
        EXPECT_EQ(read->batch()->batchClass(), QString::fromUtf8(c.batchClass)) << c.name;
        EXPECT_EQ(read->batch()->name(), QString::fromUtf8(c.batchName)) << c.name;
        EXPECT_EQ(read->sessionList().size(), c.sessions) << c.name;
    }

    // A session missing its elements reads as empty texts, zeros and no date.
    const auto read = readText("<Statistics><SessionList><Session><StepType><![CDATA[<k>]]></StepType>"
                               "<LastDocDate>2015-03-04</LastDocDate><ACount> 12 </ACount></Session>"
                               "</SessionList></Statistics>");
    // The CDATA content arrives as literal text, and the blanks around 12 do not disturb the
    // counter.
    ASSERT_TRUE(read);
    const VUKSSession &session = *read->sessionList().at(0);
    EXPECT_EQ(session.stepType(), QStringLiteral("<k>"));
    // A missing text element reads as an empty string that is not null, a difference that Qt's
    // equality test would not show.
    EXPECT_FALSE(session.toolVersion().isNull());
    EXPECT_TRUE(session.toolVersion().isEmpty());
    EXPECT_EQ(session.aCount(), 12);
    EXPECT_EQ(session.bCount(), 0);
    // Taken after the reading. A date without a time is not accepted, so the session holds none
    // and its getter answers with the time of the call; a date filled in while reading could lie
    // before this moment.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_GE(session.lastDocDate(), before);
}

// The document has no XML declaration, so the byte-order mark is what tells the encoding.
TEST(VUKSStatisticsXmlReaderTest, DetectsTheEncodingOfAUtf16File)
{
    const QString text = QString::fromUtf16(u"<Statistics><Batch class=\"VUKSBatch\" name=\"\u00c5sa\"/></Statistics>");
    // WriteBom puts the bytes FF FE in front of the text; without them the encoder would give bare
    // UTF-16 units.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = encoder.encode(text);
    VUKError error;
    const auto read = readText(utf16, &error);
    ASSERT_TRUE(read) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(read->batch()->name(), QString::fromUtf16(u"\u00c5sa"));
}

TEST(VUKSStatisticsXmlReaderTest, RefusesEveryHostileDocument)
{
    // Makes sure first that a bare root is accepted. Otherwise a reader that refused everything
    // would pass the loop below.
    ASSERT_NE(readText("<Statistics/>"), nullptr);
    for (const VUKHostileXml &row : VUKHostileXml::documents("Statistics")) {
        SCOPED_TRACE(row.name);
        VUKError error;
        EXPECT_EQ(readText(QByteArray::fromStdString(row.document), &error), nullptr);
        // Each row states the kind of refusal it expects. A document type has an error code of its
        // own, and the other refusals count as not well formed.
        EXPECT_EQ(error.code(),
            row.refusal == VUKHostileXml::Refusal::DocumentType ? VUKSStatisticsFile::DocumentTypeRefused
                                                                : VUKSStatisticsFile::NotWellFormed);
        // One of the two texts may be empty, but not both, so there is something to show to a
        // user.
        EXPECT_FALSE(error.localizedFailureReason().isEmpty() && error.localizedDescription().isEmpty());
    }
}

// A refusal has to come back complete: a null record, the error domain of the statistics file, the
// code of the row and a description.
TEST(VUKSStatisticsXmlReaderTest, BadInputGivesAClearErrorNeverARecord)
{
    struct Case {
        const char *name;
        QByteArray document;
        VUKSStatisticsFile::ErrorCode code;
    };
    // The binary row gives its length because its first byte is NUL, which would otherwise end it
    // at once. C3 28 is invalid UTF-8, since 28 cannot continue a sequence. Stats and html are
    // well formed and fail on the root name, hence another code. The entity row would expand to 8
    // times 10 characters, and it is refused for its document type.
    const Case cases[] = {
        {"empty", QByteArray(), VUKSStatisticsFile::NotWellFormed},
        {"blank", "  \n", VUKSStatisticsFile::NotWellFormed},
        {"not XML", "Batch B1: 3 sessions", VUKSStatisticsFile::NotWellFormed},
        {"binary", QByteArray("\x00\xff\xfe\x01\x02<", 6), VUKSStatisticsFile::NotWellFormed},
        {"truncated", "<Statistics>\n  <Batch class=\"VUKSBatch\" name=\"B1\"/>\n  <SessionList>\n    <Sess",
            VUKSStatisticsFile::NotWellFormed},
        {"unclosed root", "<Statistics><Batch/>", VUKSStatisticsFile::NotWellFormed},
        {"invalid UTF-8", "<Statistics><Batch name=\"\xC3\x28\"/></Statistics>", VUKSStatisticsFile::NotWellFormed},
        {"two roots", "<Statistics/><Statistics/>", VUKSStatisticsFile::NotWellFormed},
        {"wrong root", "<Stats><Batch class=\"VUKSBatch\" name=\"B\"/><SessionList/></Stats>",
            VUKSStatisticsFile::NotStatistics},
        {"HTML", "<html><body>Statistics</body></html>", VUKSStatisticsFile::NotStatistics},
        {"entity expansion",
            "<!DOCTYPE Statistics [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
            "<Statistics><Batch name=\"&b;\"/></Statistics>",
            VUKSStatisticsFile::DocumentTypeRefused},
        {"external entity",
            "<!DOCTYPE Statistics [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Statistics><Batch/>&x;</Statistics>",
            VUKSStatisticsFile::DocumentTypeRefused},
    };
    for (const Case &c : cases) {
        VUKError error;
        EXPECT_EQ(readText(c.document, &error), nullptr) << c.name;
        EXPECT_EQ(error.domain(), VUKSStatisticsFile::ErrorDomain) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name;
        EXPECT_FALSE(error.localizedDescription().isEmpty()) << c.name;
    }

    // Deep nesting is refused by the parser's own limit, not by a crash.
    const QByteArray deep
        = "<Statistics>" + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</Statistics>";
    VUKError error;
    // The 100000 levels are opened and closed in balance, so the depth is the one reason for this
    // refusal.
    EXPECT_EQ(readText(deep, &error), nullptr);
    EXPECT_EQ(error.code(), VUKSStatisticsFile::NotWellFormed);
}

// Googletest builds a new fixture for each test, so each one starts with an empty folder, which is
// deleted with its contents when the fixture goes.
class VUKSStatisticsFileTest : public testing::Test {
protected:
    QString path(const QString &name) const { return m_folder.filePath(name); }
    QTemporaryDir m_folder;
};

TEST_F(VUKSStatisticsFileTest, WritesAtomicallyAndReadsBack)
{
    const QString file = path(QStringLiteral("B1-stats.xml"));
    // The document is far shorter than 4096 bytes. Writing over the old content without cutting it
    // would leave a tail of x after the closing tag.
    ASSERT_TRUE(writeFile(file, QByteArray(4096, 'x')));
    VUKError error;
    const VUKSStatistics statistics = statisticsWith(QStringLiteral("B1"), {filledSession()});
    ASSERT_TRUE(VUKSStatisticsFile::write(statistics, file, &error)) << error.localizedDescription().toStdString();
    // The longer old content is gone entirely and no temporary file is left.
    EXPECT_EQ(contentsOf(file), VUKSStatisticsXmlWriter::document(statistics));
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would show.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("B1-stats.xml")});

    const auto read = VUKSStatisticsFile::read(file, &error);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->batch()->name(), QStringLiteral("B1"));
}

// Tells trouble with the disk from trouble with the content. One error object serves all calls, so
// a failing call has to replace what the call before it left there.
TEST_F(VUKSStatisticsFileTest, ReportsFilesThatCannotBeReadOrWritten)
{
    VUKError error;
    EXPECT_EQ(VUKSStatisticsFile::read(path(QStringLiteral("missing-stats.xml")), &error), nullptr);
    EXPECT_EQ(error.code(), VUKSStatisticsFile::ReadFailed);
    EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), path(QStringLiteral("missing-stats.xml")));

    // A folder exists but cannot be read as a file, and gives the same code as a missing file.
    EXPECT_EQ(VUKSStatisticsFile::read(m_folder.path(), &error), nullptr);
    EXPECT_EQ(error.code(), VUKSStatisticsFile::ReadFailed);

    // This file can be read but breaks off, so the parser's code is passed on, with the path added
    // to the error's user info.
    ASSERT_TRUE(writeFile(path(QStringLiteral("bad-stats.xml")), "<Statistics>"));
    EXPECT_EQ(VUKSStatisticsFile::read(path(QStringLiteral("bad-stats.xml")), &error), nullptr);
    EXPECT_EQ(error.code(), VUKSStatisticsFile::NotWellFormed);
    EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), path(QStringLiteral("bad-stats.xml")));

    // Writing does not create the missing folders on the way; it fails and leaves nothing behind.
    const QString inMissingFolder = path(QStringLiteral("no/such/B1-stats.xml"));
    EXPECT_FALSE(VUKSStatisticsFile::write(statisticsWith(QStringLiteral("B1"), {}), inMissingFolder, &error));
    EXPECT_EQ(error.code(), VUKSStatisticsFile::WriteFailed);
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

TEST_F(VUKSStatisticsFileTest, KeepsAFileAsideUnderADatedNameThatNothingTakesForStatistics)
{
    const QString file = path(QStringLiteral("B1-stats.xml"));
    // The date and time may be followed by a number. The name ends in .unreadable, so a search for
    // names that end in -stats.xml passes it by.
    const QRegularExpression asideName(QStringLiteral("^B1-stats\\.xml\\.\\d{8}-\\d{6}(-\\d+)?\\.unreadable$"));
    QStringList keptNames;
    // The two rounds follow each other so quickly that both can fall within one second and get the
    // same date and time. The optional number is then what keeps the second file from replacing
    // the first.
    for (const QByteArray &content : {QByteArray("first"), QByteArray("second")}) {
        ASSERT_TRUE(writeFile(file, content));
        VUKError error;
        const auto kept = VUKSStatisticsFile::keepAside(file, &error);
        ASSERT_TRUE(kept) << error.localizedDescription().toStdString();
        // The file is moved, not copied, so its old name is free for new content.
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(contentsOf(*kept), content);
        const QString name = QFileInfo(*kept).fileName();
        EXPECT_TRUE(asideName.match(name).hasMatch()) << name.toStdString();
        keptNames << name;
    }
    EXPECT_NE(keptNames.at(0), keptNames.at(1));

    VUKError error;
    EXPECT_FALSE(VUKSStatisticsFile::keepAside(path(QStringLiteral("missing-stats.xml")), &error));
    EXPECT_EQ(error.code(), VUKSStatisticsFile::KeepAsideFailed);
}

// The writer and the reader could share a mistake that a round trip hides. Here a Python script
// with its own parser reads the file and reports what it found as JSON.
TEST_F(VUKSStatisticsFileTest, AnIndependentXmlParserSeesTheFileForm)
{
    const VUKSTimeZoneGuard zone("Europe/Paris");
    auto unset = std::make_shared<VUKSSession>();
    auto filled = filledSession();
    const VUKSStatistics statistics = statisticsWith(QString::fromUtf16(u"B\u00fc&<1>"), {filled, unset});
    const QString file = path(QStringLiteral("check-stats.xml"));
    ASSERT_TRUE(VUKSStatisticsFile::write(statistics, file));

    QProcess checker;
    // Interpreter and script path come in as macros, which must be string literals for
    // QStringLiteral to take them.
    checker.start(QStringLiteral(VUK_PYTHON3), {VUKTestPaths::source(QStringLiteral(VUK_STATISTICS_CHECKER)), file});
    // Also false when the interpreter cannot be started, so the test ends here instead of judging
    // empty output.
    ASSERT_TRUE(checker.waitForFinished(60000));
    const QByteArray output = checker.readAllStandardOutput();
    ASSERT_EQ(checker.exitCode(), 0) << output.data() << checker.readAllStandardError().data();

    // The script has to print its values as JSON strings, counters included: toString gives an
    // empty text for a JSON number, and "-8" would then not match.
    const QJsonObject result = QJsonDocument::fromJson(output).object();
    EXPECT_EQ(result.value(QLatin1String("name")).toString(), QString::fromUtf16(u"B\u00fc&<1>"));
    const QJsonArray sessions = result.value(QLatin1String("sessions")).toArray();
    ASSERT_EQ(sessions.size(), 2);
    const QJsonObject first = sessions.at(0).toObject();
    EXPECT_EQ(first.value(QLatin1String("Operator")).toString(), filled->sessionOperator());
    EXPECT_EQ(first.value(QLatin1String("Station")).toString(), filled->station());
    EXPECT_EQ(
        first.value(QLatin1String("LastDocDate")).toString(), QStringLiteral("2015-03-04T10:20:30.1230000+01:00"));
    EXPECT_EQ(first.value(QLatin1String("SecondsPaused")).toString(), QStringLiteral("-8"));
    EXPECT_EQ(first.value(QLatin1String("CharacterCount")).toString(), QStringLiteral("5000000000"));
    EXPECT_EQ(first.value(QLatin1String("ArbitratedRecordCount")).toString(), QStringLiteral("21"));
    EXPECT_EQ(first.value(QLatin1String("AgreeCount")).toString(), QStringLiteral("22"));
    // The second session was left unset, so it shows the defaults as another parser sees them:
    // empty text and the digit 0.
    const QJsonObject second = sessions.at(1).toObject();
    EXPECT_EQ(second.value(QLatin1String("ToolVersion")).toString(), QString());
    EXPECT_EQ(second.value(QLatin1String("ReviewedCharDiffCount")).toString(), QStringLiteral("0"));
}
