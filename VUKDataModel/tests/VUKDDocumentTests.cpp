/*
 * Checks how a data context is saved to an XML document and read back. Tests built on the fixture
 * either fill m_context with records and write them to a file in the test home, or hand literal
 * XML to readDocument and look at the tables afterwards. Where a written file is read back, a
 * context fresh from makeContext does the reading, so records still in memory cannot hide a loss.
 * Two tests load a small schema of their own, for cases the library schema does not serve. Refused
 * documents and failed writes are checked for what they leave behind as well as for the false they
 * return.
 */
#include "VUKDDataContext.h"

#include "VUKDColumnTypeTransform.h"
#include "VUKDLibraryFixture.h"
#include "VUKHostileXml.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKTestPaths.h"
#include "support/VUKDSchemaFile.h"
#include "support/VUKDTestRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using VUKTestFiles::contentsOf;
using VUKTestFiles::writeFile;

using VUKDDocumentTest = VUKDLibraryFixture;

namespace {

const QString kDocumentShelfId = QStringLiteral("shelfId");
const QString kDocumentLabel = QStringLiteral("label");

// Keeps the order of the objects, so comparing the result with a list checks order as well as
// content. An invalid value comes out as a null string, which compares equal to an empty one; a
// test that must tell the two apart has to ask isNull itself.
QStringList valuesOf(const VUKDObjectList &objects, const QString &key)
{
    QStringList values;
    for (const VUKDDataObjectPtr &object : objects)
        values.append(object->valueForKey(key).toString());
    return values;
}

// Texts that escaping, whitespace handling or encoding could change on the way through a file. XML
// parsers turn a raw tab or line break in an attribute into a space and a raw carriage return into
// a line feed, so these survive only if written as character references. The last entry has
// characters of two, three and four bytes in UTF-8.
const QString kSpecialTexts[] = {
    QStringLiteral("plain"),
    QStringLiteral(""),
    QStringLiteral("  leading and trailing  "),
    QStringLiteral(" "),
    QStringLiteral("line\nbreak"),
    QStringLiteral("tab\there"),
    QStringLiteral("cr\r\nlf\r"),
    QStringLiteral("<&\"'>"),
    QStringLiteral("]]> &amp; &#10;"),
    QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E"),
};

} // namespace

TEST_F(VUKDDocumentTest, WritesTheDocumentFormat)
{
    const VUKDDataObjectPtr main = addShelf(QStringLiteral("Main"));
    main->setValue(QDateTime(QDate(2014, 3, 1), QTime(12, 30, 15), Qt::UTC), QStringLiteral("built"));
    main->setValue(QStringLiteral("Dusty"), QStringLiteral("note"));
    // The value is set, yet the expected document below has no trace of it, and the context that
    // reads the file finds the column invalid.
    main->setValue(QStringLiteral("not written"), QStringLiteral("secret"));
    const VUKDDataObjectPtr book = addBook(main, QStringLiteral("A"));
    book->setValue(qint64(10), QStringLiteral("pages"));
    book->setValue(QStringLiteral(""), QStringLiteral("blurb"));
    addNote(book, QStringLiteral("n"));
    addTag(main, QStringLiteral("red"));
    addShelf(QStringLiteral("Empty"))->setValue(false, QStringLiteral("open"));

    ASSERT_TRUE(m_context->writeToURL(urlInHome(QStringLiteral("library.xml")), true));
    // The comparison is byte for byte, so it also fixes indentation, the order of attributes and
    // elements, and the date form, month first. Child records stand inside their parent after its
    // column elements. A column without a value is left out, as built is for the second shelf,
    // while an empty string still gets its element, as blurb does.
    EXPECT_EQ(contentsOf(pathInHome(QStringLiteral("library.xml"))),
        R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<Library xmlns="urn:quorvik:test-library">
  <Shelf shelfId="1" label="Main" open="true" built="03/01/2014 12:30:15">
    <note>Dusty</note>
    <Book bookId="1" shelfId="1" title="A">
      <pages>10</pages>
      <blurb/>
      <Note bookId="1">
        <text>n</text>
      </Note>
    </Book>
    <Tag tagId="1" shelfId="1" name="red"/>
  </Shelf>
  <Shelf shelfId="2" label="Empty" open="false"/>
</Library>
)");

    // Read back, everything is in place, the empty element included.
    auto copy = makeContext();
    ASSERT_TRUE(copy->readFromURL(urlInHome(QStringLiteral("library.xml"))));
    const auto table = [&copy](const char *name) { return copy->managerForTable(QString::fromLatin1(name)); };
    EXPECT_EQ(valuesOf(table("Shelf")->allObjects(), kDocumentLabel), QStringList({"Main", "Empty"}));
    EXPECT_EQ(valuesOf(table("Book")->allObjects(), QStringLiteral("blurb")), QStringList{""});
    // valuesOf cannot tell an empty string from a missing value. Here the string must be empty but
    // not null, which proves that the blurb element was read and not skipped.
    EXPECT_FALSE(table("Book")->allObjects().constFirst()->valueForKey(QStringLiteral("blurb")).toString().isNull());
    EXPECT_EQ(valuesOf(table("Note")->allObjects(), QStringLiteral("text")), QStringList{"n"});
    EXPECT_EQ(valuesOf(table("Tag")->allObjects(), QStringLiteral("name")), QStringList{"red"});
    EXPECT_FALSE(table("Shelf")->allObjects().constFirst()->valueForKey(QStringLiteral("secret")).isValid());

    // A context without records writes an empty root.
    m_context->cleanup();
    ASSERT_TRUE(m_context->writeToURL(urlInHome(QStringLiteral("empty.xml")), false));
    EXPECT_EQ(contentsOf(pathInHome(QStringLiteral("empty.xml"))),
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
        "<Library xmlns=\"urn:quorvik:test-library\"/>\n");
    // A root without children is a valid document: reading succeeds and adds nothing.
    EXPECT_TRUE(m_context->readFromURL(urlInHome(QStringLiteral("empty.xml"))));
    EXPECT_EQ(shelves().allObjectsCount(), 0u);
}

TEST_F(VUKDDocumentTest, RoundTripsEveryColumnTypeAsAttributeAndElement)
{
    QList<QVariantList> rows; // s, i, b, d
    const QDateTime dates[] = {QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::UTC), QDateTime()};
    const qint64 numbers[] = {0, -1, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    // The index pairs each text with a number, a flag and a date by cycling through the shorter
    // lists. Row 5, for example, gets numbers[1], which is -1, the flag false and dates[2], the
    // null date.
    qsizetype i = 0;
    for (const QString &text : kSpecialTexts) {
        rows.append({text, numbers[i % 4], i % 2 == 0, dates[i % 3]});
        ++i;
    }
    VUKDDataManager &samples = manager(QStringLiteral("Sample"));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const VUKDDataObjectPtr sample = samples.createObject();
        sample->setValue(row, QStringLiteral("id"));
        const char *keys[] = {"s", "i", "b", "d"};
        for (int k = 0; k < 4; ++k) {
            sample->setValue(rows[row][k], QString::fromLatin1(keys[k]));
            // Each value goes into two columns, the plain key and the same key with an e added, so
            // that one record tests both the attribute and the element form.
            sample->setValue(rows[row][k], QString::fromLatin1(keys[k]) + QLatin1Char('e'));
        }
        samples.addObject(sample);
    }
    ASSERT_TRUE(m_context->writeToURL(urlInHome(QStringLiteral("samples.xml")), true));

    auto copy = makeContext();
    ASSERT_TRUE(copy->readFromURL(urlInHome(QStringLiteral("samples.xml"))));
    const VUKDObjectList read = copy->managerForTable(QStringLiteral("Sample"))->allObjects();
    ASSERT_EQ(read.size(), rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (const char *key : {"s", "se", "i", "ie", "b", "be", "d", "de"}) {
            // The first letter of the key selects the expected value, so s and se both map to
            // position 0 of the row and d and de to position 3.
            const QVariant expected = rows[row][QByteArray("sibd").indexOf(key[0])];
            const QVariant value = read[row]->valueForKey(QString::fromLatin1(key));
            // A value that counts as none, such as the null date, is expected back as an invalid
            // QVariant and not as a null value of its type.
            EXPECT_EQ(value, VUKDColumnTypeTransform::isNone(expected) ? QVariant() : expected)
                << "row " << row << " column " << key;
        }
    }

    // Python's own parser reads the same texts.
    QProcess checker;
    checker.start(QStringLiteral(VUK_PYTHON),
        {VUKTestPaths::source(QStringLiteral(VUKD_DOCUMENT_CHECKER)), pathInHome(QStringLiteral("samples.xml"))});
    // The exit code and the output are looked at only once the process has ended; a checker still
    // running after thirty seconds fails the test.
    ASSERT_TRUE(checker.waitForFinished(30000));
    ASSERT_EQ(checker.exitCode(), 0) << checker.readAllStandardError().toStdString();
    const QJsonObject parsed = QJsonDocument::fromJson(checker.readAllStandardOutput()).object();
    EXPECT_EQ(parsed.value("root").toString(), "{urn:quorvik:test-library}Library");
    QStringList attributeTexts;
    QStringList elementTexts;
    for (const QJsonValue &element : parsed.value("elements").toArray()) {
        const QJsonObject object = element.toObject();
        if (object.value("tag") == "Sample")
            attributeTexts.append(object.value("attributes").toObject().value("s").toString());
        // A JSON null here stands for an element without text and is taken as the empty string,
        // which is the second entry of kSpecialTexts.
        if (object.value("tag") == "se")
            elementTexts.append(object.value("text").isNull() ? QString("") : object.value("text").toString());
    }
    // Both lists were gathered in document order, so they match only if the records were written
    // in the order they were added.
    const QStringList expected(std::begin(kSpecialTexts), std::end(kSpecialTexts));
    EXPECT_EQ(attributeTexts, expected);
    EXPECT_EQ(elementTexts, expected);
}

TEST_F(VUKDDocumentTest, LeavesOutCharactersXmlCannotHold)
{
    VUKDDataManager &samples = manager(QStringLiteral("Sample"));
    const VUKDDataObjectPtr sample = samples.createObject();
    sample->setValue(1, QStringLiteral("id"));
    // 0x01 and 0xFFFF are not allowed in XML 1.0. 0xD800 and 0xDC00 are halves of a surrogate
    // pair, and neither has its partner beside it: the first is followed by c and the second ends
    // the string. Dropping just these four leaves abcd.
    const QString text = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xD800) + QStringLiteral("c")
        + QChar(0xFFFF) + QStringLiteral("d") + QChar(0xDC00);
    sample->setValue(text, QStringLiteral("s"));
    sample->setValue(text, QStringLiteral("se"));
    samples.addObject(sample);
    ASSERT_TRUE(m_context->writeToURL(urlInHome(QStringLiteral("stripped.xml")), true));

    auto copy = makeContext();
    ASSERT_TRUE(copy->readFromURL(urlInHome(QStringLiteral("stripped.xml"))));
    const VUKDDataObjectPtr read = copy->managerForTable(QStringLiteral("Sample"))->allObjects().value(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->valueForKey(QStringLiteral("s")), QVariant(QStringLiteral("abcd")));
    EXPECT_EQ(read->valueForKey(QStringLiteral("se")), QVariant(QStringLiteral("abcd")));
}

TEST_F(VUKDDocumentTest, ReadsRecordsColumnsAndNestedKeysAsTheWalkGoes)
{
    // The root has another name and namespace than the library schema, and the document is read
    // all the same. Shelf, Book and Sample appear where records are expected, Wrapper and Loose
    // are elements the schema does not know, and label is given twice, first as an attribute and
    // then as an element.
    ASSERT_TRUE(readDocument(R"(<Elsewhere xmlns="urn:not:examined">
  <Shelf shelfId="7" label="top" unknown="ignored">
    <note>a<em>b</em>c</note>
    <Book title="kid">
      <pages> 12 </pages>
      <Tag>red</Tag>
    </Book>
    <Wrapper><Book title="inside an unknown element"/></Wrapper>
    <label>from an element</label>
  </Shelf>
  <Loose a="no record class"><Shelf label="inside"/></Loose>
  <Sample id="1" b="yes" be="TRUE"/>
</Elsewhere>)"));

    // One shelf only: the one inside Loose is not taken, because nothing below an unknown element
    // becomes a record. The book inside Wrapper is passed over for the same reason.
    ASSERT_EQ(shelves().allObjectsCount(), 1u);
    const VUKDDataObjectPtr shelf = shelves().allObjects().constFirst();
    EXPECT_EQ(idOf(shelf, kDocumentShelfId), 7);
    // A column's element sets it whatever its mapping type, text of inner elements included.
    EXPECT_EQ(shelf->valueForKey(kDocumentLabel), QVariant(QStringLiteral("from an element")));
    EXPECT_EQ(shelf->valueForKey(QStringLiteral("note")), QVariant(QStringLiteral("abc")));
    // The document says nothing about open, so true is what the record had before its columns were
    // read.
    EXPECT_EQ(shelf->valueForKey(QStringLiteral("open")), QVariant(true));

    // The nested book carries its shelf's key; "Tag" there is its column, not a record.
    ASSERT_EQ(books().allObjectsCount(), 1u);
    const VUKDDataObjectPtr book = books().allObjects().constFirst();
    EXPECT_EQ(book->valueForKey(QStringLiteral("title")), QVariant(QStringLiteral("kid")));
    EXPECT_EQ(idOf(book, kDocumentShelfId), 7);
    // The element has no bookId, so the new record keeps the number the table's counter gave it,
    // the first one.
    EXPECT_EQ(idOf(book, QStringLiteral("bookId")), 1);
    // Blanks around the number in the pages element do not matter.
    EXPECT_EQ(book->valueForKey(QStringLiteral("pages")), QVariant(qint64(12)));
    EXPECT_EQ(book->valueForKey(QStringLiteral("tagText")), QVariant(QStringLiteral("red")));
    EXPECT_EQ(tags().allObjectsCount(), 0u);

    const VUKDDataObjectPtr sample = manager(QStringLiteral("Sample")).allObjects().value(0);
    ASSERT_TRUE(sample);
    // The text yes is not a boolean and leaves the column unset instead of making it false. TRUE
    // in the be column is accepted whatever its case.
    EXPECT_FALSE(sample->valueForKey(QStringLiteral("b")).isValid());
    EXPECT_EQ(sample->valueForKey(QStringLiteral("be")), QVariant(true));

    // Reading again without emptying: keyed tables keep one record per key,
    // tables without a key column get the records again.
    const QByteArray twice = R"(<Library><Shelf shelfId="1"><Book bookId="4"><Note/><Note/></Book></Shelf></Library>)";
    ASSERT_TRUE(readDocument(twice));
    ASSERT_TRUE(readDocument(twice));
    // Book 4 is held once after two reads and stands beside the book numbered 1 from the first
    // document. Notes have no key to match, so two reads of two notes give four, all carrying
    // bookId 4 from the book around them.
    EXPECT_EQ(books().allObjectsCount(), 2u);
    EXPECT_EQ(notes().allObjectsCount(), 4u);
    EXPECT_EQ(notes().countObjectsWithValue(QStringLiteral("bookId"), 4), 4u);
}

// A number in an attribute ends where its text stops being digits, whether a
// reference stands there or the character it stands for.
TEST_F(VUKDDocumentTest, ANumberInAnAttributeEndsAtAReference)
{
    // A reference is resolved before the digits are looked at: &#52; is the digit 4, so &#52;2
    // reads as 42, while &#38; is an ampersand and ends 9&#38;9 after the first 9. Text that
    // starts with something other than a number gives 0, not an unset column, and a blank before
    // the sign is skipped.
    const struct {
        const char *pages;
        qint64 read;
    } cases[] = {{"12&amp;3", 12}, {"&amp;5", 0}, {" -7&lt;1", -7}, {"&#52;2", 42}, {"9&#38;9", 9}};
    QByteArray document = "<Library><Shelf shelfId=\"1\">";
    for (int i = 0; i < int(std::size(cases)); ++i)
        document += "<Book bookId=\"" + QByteArray::number(i + 1) + "\" pages=\"" + cases[i].pages + "\"/>";
    ASSERT_TRUE(readDocument(document + "</Shelf></Library>"));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const VUKDDataObjectPtr book = books().singleObjectWithValue(QStringLiteral("bookId"), qint64(i + 1));
        ASSERT_TRUE(book) << cases[i].pages;
        EXPECT_EQ(book->valueForKey(QStringLiteral("pages")), QVariant(cases[i].read)) << cases[i].pages;
    }
}

TEST(VUKDDocumentReaderTest, TakesTheParentKeyFromTheLastNavigationToTheParent)
{
    VUKDTestRecord::registerTables({"P", "C"});
    using S = VUKDSchemaFile;
    // Table C has two navigations to P: a fills x and b fills y, both from P's id. QVariantMap
    // keeps its keys sorted, so b comes after a, and it is y that receives the 3 of the
    // surrounding P while x stays unset.
    const QVariantMap schema{
        {"contextName", "Root"},
        {"tables",
            QVariantMap{
                {"P",
                    QVariantMap{
                        {"objectClass", "PRecord"}, {"columns", QVariantList{S::column("id", "int", "Attribute")}}}},
                {"C",
                    QVariantMap{{"objectClass", "CRecord"},
                        {"columns",
                            QVariantList{S::column("x", "int", "Attribute"), S::column("y", "int", "Attribute")}},
                        {"navigations",
                            QVariantMap{{"a", S::parent("P", "x", "id")}, {"b", S::parent("P", "y", "id")}}}}},
            }},
    };
    VUKDTestContext context(S::load(schema, VUKTestEnvironment::homePath()), {"P"});
    const QString path = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("c.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<Root><P id="3"><C/></P></Root>)");
    // Closing flushes what QFile has buffered. The context opens the file by its path, so it would
    // otherwise risk finding it incomplete.
    file.close();
    ASSERT_TRUE(context.readFromURL(QUrl::fromLocalFile(path)));
    const VUKDDataObjectPtr child = context.managerForTable(QStringLiteral("C"))->allObjects().value(0);
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->valueForKey(QStringLiteral("x")).isValid());
    EXPECT_EQ(child->valueForKey(QStringLiteral("y")), QVariant(qint64(3)));
}

TEST_F(VUKDDocumentTest, BadDocumentsAnswerNoAndChangeNothing)
{
    // Some of these are broken from the start, but others open with a well-formed Shelf and go
    // wrong later: cut off, closed by the wrong tag or followed by a second root. A reader that
    // added records while still parsing would leave shelf 5 behind. The last three are well formed
    // and are refused for their entity declarations or external DTD.
    const QByteArray inputs[] = {
        "",
        "not XML at all",
        R"(<Library><Shelf shelfId="5" label="x"><Book bookId="3" title="cut)",
        R"(<Library><Shelf shelfId="5"></Book></Library>)",
        R"(<Library/><Library/>)",
        R"(<Library><Shelf label="&undefined;"/></Library>)",
        R"(<!DOCTYPE Library [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<Library><Shelf label="&b;"/></Library>)",
        R"(<!DOCTYPE Library [<!ENTITY secret SYSTEM "file:///etc/passwd">]><Library><Shelf label="&secret;"/></Library>)",
        R"(<!DOCTYPE Library SYSTEM "http://127.0.0.1:9/library.dtd"><Library><Shelf/></Library>)",
    };
    const VUKDDataObjectPtr before = addShelf(QStringLiteral("before"));
    qint64 lastNumber = idOf(before, kDocumentShelfId);
    for (const QByteArray &input : inputs) {
        EXPECT_FALSE(readDocument(input)) << input.left(80).toStdString();
        EXPECT_EQ(shelves().allObjects(), VUKDObjectList{before}) << input.left(80).toStdString();
        // createObject uses up a number even though the object is never added, so the expected
        // number rises by one each round. Had a refused document with shelfId 5 moved the counter,
        // the next number would be 6 instead of 2 or 3.
        EXPECT_EQ(books().allObjectsCount(), 0u);
        // The counters are as they were: the next number follows the last one given.
        EXPECT_EQ(idOf(shelves().createObject(), kDocumentShelfId), ++lastNumber) << input.left(80).toStdString();
    }
    EXPECT_FALSE(m_context->readFromURL(urlInHome(QStringLiteral("missing.xml"))));
    EXPECT_FALSE(m_context->readFromURL(QUrl(QStringLiteral("http://127.0.0.1:9/library.xml"))));

    // Deep nesting is read without recursion.
    const QByteArray nested = QByteArray("<Library>") + QByteArray("<Shelf>").repeated(10000)
        + QByteArray("</Shelf>").repeated(10000) + QByteArray("</Library>");
    // Every one of the 10000 nested shelves becomes a record, and the shelf added at the start
    // makes 10001.
    EXPECT_TRUE(readDocument(nested));
    EXPECT_EQ(shelves().allObjectsCount(), 10001u);
}

TEST_F(VUKDDocumentTest, HostileDocumentsAreRefusedAndChangeNothing)
{
    const VUKDDataObjectPtr before = addShelf(QStringLiteral("before"));
    for (const VUKHostileXml &row : VUKHostileXml::documents("Library")) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(readDocument(QByteArray::fromStdString(row.document)));
        EXPECT_EQ(shelves().allObjects(), VUKDObjectList{before});
        EXPECT_EQ(books().allObjectsCount(), 0u);
    }
    // The refusals leave the context usable: an ordinary document is still read afterwards.
    EXPECT_TRUE(readDocument("<Library/>"));
}

TEST_F(VUKDDocumentTest, NewKeysNeverMeetKeysReadFromAFile)
{
    ASSERT_TRUE(readDocument(R"(<Library><Shelf shelfId="1"/><Shelf shelfId="2"/><Shelf shelfId="5"/></Library>)"));
    const VUKDDataObjectPtr created = shelves().createObject();
    // The counter moves past the highest key read, not on to the first gap: after 1, 2 and 5 comes
    // 6, although 3 and 4 are free.
    EXPECT_EQ(idOf(created, kDocumentShelfId), 6);
    shelves().addObject(created);
    EXPECT_EQ(shelves().allObjectsCount(), 4u);

    // The same after deleting, saving and reading the file into a new context,
    // and for records read after one without a stored number.
    shelves().deleteObject(shelves().allObjects().at(1));
    // The shelf at index 1 was the one with key 2, so the file holds 1, 5 and 6.
    ASSERT_TRUE(m_context->writeToURL(urlInHome(QStringLiteral("saved.xml")), true));
    m_context = makeContext();
    // The first shelf loses its stored number before the file is read. It is met while the new
    // context's counter is still at its start, so it gets 1 again, and the keys 5 and 6 that
    // follow must still push the counter on.
    ASSERT_TRUE(
        readDocument(contentsOf(pathInHome(QStringLiteral("saved.xml"))).replace(R"(<Shelf shelfId="1")", "<Shelf")));
    EXPECT_EQ(valuesOf(shelves().allObjects(), kDocumentShelfId), QStringList({"1", "5", "6"}));
    const qint64 next = idOf(shelves().createObject(), kDocumentShelfId);
    EXPECT_GT(next, 6);
}

// Records of one file that share a key: the last one read is held, in its
// place in the order, and the indexes already built know only it; records
// after them are held under their own keys. Many replaced records leave
// the order to be compacted while the file's records are being taken.
TEST_F(VUKDDocumentTest, ALaterRecordOfAFileReplacesAnEarlierOneWithItsKey)
{
    QByteArray document = "<Library>";
    // The keys alternate between 100 and 101, so a98 is the last label for key 100 and a99 the
    // last for 101. The other 98 records are replaced on the way.
    for (int i = 0; i < 100; ++i)
        document
            += "<Shelf shelfId=\"" + QByteArray::number(100 + i % 2) + "\" label=\"a" + QByteArray::number(i) + "\"/>";
    document += R"(<Shelf shelfId="7" label="b"/><Shelf shelfId="8" label="c"/></Library>)";
    // Into an empty table, and into one that holds a record already.
    for (const bool holding : {false, true}) {
        SCOPED_TRACE(holding);
        m_context = makeContext();
        if (holding)
            addShelf(QStringLiteral("held"));
        EXPECT_EQ(shelves().countObjectsWithValue(kDocumentLabel, QStringLiteral("a0")), 0u); // builds the index
        ASSERT_TRUE(readDocument(document));

        const QStringList read({"a98", "a99", "b", "c"});
        // The held shelf has a key of its own that the document does not use, so it stays, and
        // stays first.
        EXPECT_EQ(valuesOf(shelves().allObjects(), kDocumentLabel), holding ? QStringList{"held"} + read : read);
        for (const auto &[key, label] : {std::pair{100, "a98"}, {101, "a99"}, {7, "b"}, {8, "c"}}) {
            const VUKDDataObjectPtr shelf = shelves().singleObjectWithValue(kDocumentShelfId, qint64(key));
            ASSERT_TRUE(shelf) << key;
            EXPECT_EQ(shelf->valueForKey(kDocumentLabel), QVariant(QString::fromLatin1(label))) << key;
            // Asks the label index as well as the key: exactly one hit means the new record was
            // entered and not entered twice. The a0 check after the loop covers the other side,
            // that a replaced record has left the index.
            EXPECT_EQ(shelves().countObjectsWithValue(kDocumentLabel, QString::fromLatin1(label)), 1u) << label;
        }
        EXPECT_EQ(shelves().countObjectsWithValue(kDocumentLabel, QStringLiteral("a0")), 0u);
    }
}

// A reader makes a text or date it met before once and hands it to every
// record that has it; each record must still read its own value, however
// many texts a column has, however alike they are, and whichever of the
// two date columns last read another date or text that is no date.
TEST_F(VUKDDocumentTest, RepeatedTextsAndDatesReadBackAsEachRecordHasThem)
{
    // Pairs that differ only in their last character, one text that is another repeated, an empty
    // one and two long ones of equal length, so that a comparison by length or by the beginning
    // alone would mix them up. The last is already escaped, as it goes into the document as it
    // stands.
    const QString texts[] = {QStringLiteral("abcdefgh"), QStringLiteral("abcdefgi"), QStringLiteral("abcdefghabcdefgh"),
        QStringLiteral("abcdefghabcdefgi"), QString(), QString(70, QLatin1Char('x')), QString(70, QLatin1Char('y')),
        QString::fromUtf8("M\xC3\xBCller &amp; Sons")};
    const struct {
        const char *text;
        QDateTime date;
    } dates[] = {{"03/01/2014 12:30:15", QDateTime(QDate(2014, 3, 1), QTime(12, 30, 15), Qt::UTC)},
        {"03/01/2014 12:30:16", QDateTime(QDate(2014, 3, 1), QTime(12, 30, 16), Qt::UTC)}, {"not a date", QDateTime()},
        {"", QDateTime()}};
    constexpr int kRecords = 700; // past the texts a column shares
    // Every third record takes one of the texts above, and the others a name that may return 350
    // records later: records 2 and 352 both have name 2.
    const auto textOf = [&](int i) {
        return i % 3 == 0 ? texts[(i / 3) % std::size(texts)] : QStringLiteral("name %1").arg(i % 350);
    };
    // The attribute's date repeats in runs; the element's goes its own way.
    const auto dateOf = [&](int i, bool element) { return dates[element ? (i * 7) % 4 : (i / 3) % 4]; };

    QByteArray document = "<Library>";
    for (int i = 0; i < kRecords; ++i) {
        document += "<Sample id=\"" + QByteArray::number(i) + "\" s=\"" + textOf(i).toUtf8() + "\" d=\""
            + dateOf(i, false).text + "\"><de>" + dateOf(i, true).text + "</de></Sample>";
    }
    ASSERT_TRUE(readDocument(document + "</Library>"));

    VUKDDataManager &samples = manager(QStringLiteral("Sample"));
    ASSERT_EQ(samples.allObjectsCount(), quint64(kRecords));
    for (int i = 0; i < kRecords; ++i) {
        const VUKDDataObjectPtr sample = samples.singleObjectWithValue(QStringLiteral("id"), qint64(i));
        ASSERT_TRUE(sample) << i;
        QString text = textOf(i);
        // The document held the escaped form, so the expected value has to be unescaped before the
        // comparison.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        EXPECT_EQ(sample->valueForKey(QStringLiteral("s")).toString(), text) << i;
        // For the two texts that are no date, toDateTime gives an invalid QDateTime, which equals
        // the QDateTime() in the table.
        EXPECT_EQ(sample->valueForKey(QStringLiteral("d")).toDateTime(), dateOf(i, false).date) << i;
        EXPECT_EQ(sample->valueForKey(QStringLiteral("de")).toDateTime(), dateOf(i, true).date) << i;
    }
}

TEST_F(VUKDDocumentTest, AFailedWriteLeavesThePreviousFile)
{
    addShelf(QStringLiteral("first"));
    const QString path = pathInHome(QStringLiteral("kept.xml"));
    ASSERT_TRUE(m_context->writeToURL(QUrl::fromLocalFile(path), true));
    const QByteArray previous = contentsOf(path);

    // The labels alone come to 300,000 bytes, far above the 1024 bytes of growth that the limit
    // below allows.
    for (int i = 0; i < 5000; ++i)
        addShelf(QStringLiteral("a longer label to make the document grow well past the limit"));
    {
        // The limit lives only in this block, so the checks that follow run without it. It leaves
        // room for the old size and a little more, which makes the write fail part of the way
        // through and not at the first byte.
        const VUKTestFiles::FileSizeLimit limit(rlim_t(previous.size()) + 1024);
        EXPECT_FALSE(m_context->writeToURL(QUrl::fromLocalFile(path), true));
    }
    EXPECT_EQ(contentsOf(path), previous);
    // The pattern also matches names that begin with kept.xml and go on, so a partial file left
    // beside the real one would show up here.
    EXPECT_EQ(QDir(VUKTestEnvironment::homePath()).entryList({"kept.xml*"}, QDir::Files), QStringList{"kept.xml"});

    EXPECT_FALSE(m_context->writeToURL(urlInHome(QStringLiteral("no-such-folder/file.xml")), true));
    EXPECT_FALSE(m_context->writeToURL(QUrl(QStringLiteral("http://127.0.0.1:9/file.xml")), true));
}

// The reader takes no start tag longer than ten million bytes, but takes a
// column's element for an Attribute column too: values that would make the
// tag too long are written as elements, and what the reader accepted in that
// form is written again.
TEST_F(VUKDDocumentTest, LongAttributeValuesAreWrittenSoThatTheyReadBack)
{
    VUKDDataManager &samples = manager(QStringLiteral("Sample"));
    const VUKDDataObjectPtr sample = samples.createObject();
    sample->setValue(1, QStringLiteral("id"));
    samples.addObject(sample);
    const QUrl url = urlInHome(QStringLiteral("long.xml"));

    // The limit is on bytes as written, not on characters. Two million ampersands look short, but
    // at five bytes each they come to ten million before the rest of the tag is counted.
    const QString cases[] = {
        QString(9'999'000, u'a'), // <Sample id="1" s="…"/> just below the limit
        QString(10'000'000, u'a'), QString(2'000'000, u'&'), // written as "&amp;", five bytes each
    };
    for (const QString &text : cases) {
        // The same record is changed and saved over the same file each round, so each case
        // replaces the one before.
        sample->setValue(text, QStringLiteral("s"));
        ASSERT_TRUE(m_context->writeToURL(url, true)) << text.size();
        auto copy = makeContext();
        ASSERT_TRUE(copy->readFromURL(url));
        const VUKDDataObjectPtr read = copy->managerForTable(QStringLiteral("Sample"))->allObjects().value(0);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->valueForKey(QStringLiteral("s")).toString(), text);
        EXPECT_EQ(read->valueForKey(QStringLiteral("id")).toInt(), 1);
    }

    // A file holding such a value as the column's element reads and saves.
    const QString path = pathInHome(QStringLiteral("read.xml"));
    // Longer than the limit for a start tag, so this value could not come back as an attribute.
    // The file is saved over itself and read once more to show that the written form can be read
    // too.
    const QByteArray value(10'500'000, 'b');
    ASSERT_TRUE(writeFile(path, "<Library><Sample id=\"2\"><s>" + value + "</s></Sample></Library>"));
    auto readBack = makeContext();
    ASSERT_TRUE(readBack->readFromURL(QUrl::fromLocalFile(path)));
    EXPECT_TRUE(readBack->writeToURL(QUrl::fromLocalFile(path), true));
    auto again = makeContext();
    ASSERT_TRUE(again->readFromURL(QUrl::fromLocalFile(path)));
    const VUKDDataObjectPtr read = again->managerForTable(QStringLiteral("Sample"))->allObjects().value(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->valueForKey(QStringLiteral("s")).toString(), QString::fromLatin1(value));
}

TEST(VUKDDocumentWriterTest, RefusesNamesThatCannotBeXmlNames)
{
    VUKDTestRecord::registerTables({"Row"});
    using S = VUKDSchemaFile;
    const QVariantMap row{
        {"objectClass", "RowRecord"}, {"columns", QVariantList{S::column("bad name", "string", "Attribute")}}};
    // The first case has no contextName, so there is no name for the root element. The second has
    // a root name, but its column name contains a blank, which an XML name may not.
    const struct {
        QVariant contextName;
        QVariantMap table;
    } cases[] = {
        {QVariant(), QVariantMap{{"objectClass", "RowRecord"}}},
        {"Root", row},
    };
    for (const auto &testCase : cases) {
        QVariantMap schema{{"tables", QVariantMap{{"Row", testCase.table}}}};
        if (testCase.contextName.isValid())
            schema.insert("contextName", testCase.contextName);
        VUKDTestContext context(S::load(schema, VUKTestEnvironment::homePath()), {"Row"});
        VUKDDataManager *rows = context.managerForTable(QStringLiteral("Row"));
        // No value is set in the record: the write is refused without the test ever giving the
        // badly named column any content.
        rows->addObject(rows->createObject());
        const QString path = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("row.xml"));
        EXPECT_FALSE(context.writeToURL(QUrl::fromLocalFile(path), true));
        // Both cases use the same path, so a file left by the first would also fail the check in
        // the second.
        EXPECT_FALSE(QFile::exists(path));
    }
}
