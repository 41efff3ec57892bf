/*
 * Checks the progress text worked out for a batch file and its configured row, with the expected
 * outcomes of the two case tables also confirmed by a Python checker reading the same file. A test
 * writes Batch.xml into its own temporary folder, passes it to the counter with a role and a
 * document count, and compares the answer with wording from the strings table. Expected holds an
 * outcome apart from its wording, and textOf turns one into the other. The remaining tests deal
 * with the temporary copy made beside the file, counts running in parallel, a document type
 * declaration and prefixed element names.
 */
#include "VUKBatchProgressCounter.h"
#include "VUKBundle.h"
#include "VUKConfigContext.h"
#include "VUKPropertyList.h"
#include "VUKTestPaths.h"
#include "support/VUKTestBatchFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString kBirths = QStringLiteral("Births");
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// What a set's progress says, independently of its wording.
struct Expected {
    // Takes literals, so that a case can be written as {"keyed", 6} or {"done"}; a count or name
    // left out becomes 0 or the empty text.
    Expected(const char *kind, qint64 count = 0, const char *name = "")
        : kind(QLatin1String(kind)), count(count), name(QLatin1String(name))
    {
    }
    // Takes the QStrings read from the checker's JSON.
    Expected(QString kind, qint64 count, QString name) : kind(std::move(kind)), count(count), name(std::move(name)) { }

    QString kind; // "rejected", "done", "keyed", "reviewed"
    qint64 count; // records, for keyed and reviewed
    QString name; // rejection name
};

// The text the list shows for an outcome; the strings table's formats take
// their number as "%ld".
QString textOf(const Expected &expected)
{
    // A rejection is shown by its name as it stands, without a lookup in the strings table.
    if (expected.kind == QLatin1String("rejected"))
        return expected.name;
    if (expected.kind == QLatin1String("done"))
        return VUKBundle::text("Done", VUKBundle::MissingKey::EmptyText);
    // Whatever is not rejected, done or keyed is worded as reviewed, so a new kind needs its own
    // branch before this line.
    const bool keyed = expected.kind == QLatin1String("keyed");
    // The singular wording is for exactly 1; a count of 0 takes the plural.
    const QString format = expected.count == 1
        ? VUKBundle::text(keyed ? "RecordsKeyedOne" : "RecordsReviewedOne", VUKBundle::MissingKey::EmptyText)
        : VUKBundle::text(keyed ? "RecordsKeyed" : "RecordsReviewed", VUKBundle::MissingKey::EmptyText);
    // replace() changes the string it is called on, so it works on a copy of the constant format.
    // QString::arg would not do here, as it does not know "%ld".
    return QString(format).replace(QLatin1String("%ld"), QString::number(expected.count));
}

// Each test gets a fresh temporary folder that is deleted with the fixture, so files left by one
// test are not seen by the next.
class VUKBatchProgressCounterTest : public testing::Test {
protected:
    QString batchFile() const { return m_folder.filePath(QStringLiteral("Batch.xml")); }

    static VUKConfigBatchPtr row(const QString &role, qint64 documentCount)
    {
        // The context is created on the first call and then shared by the rows of all tests until
        // the program ends.
        static const auto context = VUKConfigContext::initToolConfigContext();
        const VUKConfigBatchPtr batch = context->createBatch();
        batch->setRole(role);
        batch->setDocumentCount(documentCount);
        return batch;
    }

    // What Python's SAX parser makes of the same file.
    Expected pythonCount(const QString &role, qint64 documentCount) const
    {
        QProcess checker;
        // The checker gets the file, the role and the document count as arguments and answers with
        // one JSON object on its standard output.
        checker.start(QStringLiteral(VUK_PYTHON),
            {VUKTestPaths::source(QStringLiteral(VUK_PROGRESS_CHECKER)), batchFile(), role,
                QString::number(documentCount)});
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        // After a failure here the function therefore goes on, and unreadable output gives an
        // empty kind and a count of 0.
        EXPECT_TRUE(checker.waitForFinished(30000));
        EXPECT_EQ(checker.exitCode(), 0) << checker.readAllStandardError().toStdString();
        const QJsonObject result = QJsonDocument::fromJson(checker.readAllStandardOutput()).object();
        return {result.value("kind").toString(), result.value("count").toInteger(), result.value("name").toString()};
    }

    // The folder holds the batch file alone: the copy is gone.
    void expectOnlyTheBatchFile() const
    {
        // Folders and hidden entries are listed too, so a leftover of either sort fails the check.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"Batch.xml"}));
    }

    QTemporaryDir m_folder;
};

// The file is given as a function so that its bytes are built when the case runs and not while the
// table is being initialised.
struct ProgressCase {
    const char *name;
    std::function<QByteArray()> file;
    QString role;
    qint64 documentCount;
    Expected expected;
};

// Two complete documents whose current form type has a detail table of 3
// lines and a header table of 1 line.
QByteArray twoCompleteKeyedDocuments()
{
    VUKTestBatchFile file;
    // The header line is there to be left out: 2 documents with 3 detail lines each make 6, while
    // counting both tables would give 8.
    for (int document = 0; document < 2; ++document)
        file.document(kBirths, kTrue)
            .documentType(kBirths)
            .table(QStringLiteral("single"), 1)
            .table(QStringLiteral("table"), 3);
    return file.text();
}

// Makes one document per flag, each with a detail table of 2 lines, so the expected counts are
// multiples of 2 unless the file is cut.
QByteArray reviewedDocuments(const QStringList &completeFlags)
{
    VUKTestBatchFile file;
    for (const QString &complete : completeFlags)
        file.document(kBirths, complete).documentType(kBirths).table(QStringLiteral("table"), 2);
    return file.text();
}

// The document count belongs to the row and not to the file. A count above the number of documents
// written keeps a set from being done, which lets its record count show.
const ProgressCase kCases[] = {
    {"keyed records of the current form type's detail tables", twoCompleteKeyedDocuments, "Keyer", 3, {"keyed", 6}},
    {"every document there and complete", twoCompleteKeyedDocuments, "Keyer", 2, {"done"}},
    {"review counts the leading run of complete documents",
        [] {
            // The leading run ends at the second document, so only the 2 lines of the first count;
            // the third is complete but comes after the gap.
            return reviewedDocuments({kTrue, kFalse, kTrue});
        },
        "Reviewer", 3, {"reviewed", 2}},
    {"keying counts past an incomplete document",
        [] {
            // The same file gives a keyer 3 times 2 lines, that is 6. All three documents are
            // there, but one is incomplete, so the set is not done.
            return reviewedDocuments({kTrue, kFalse, kTrue});
        },
        "Keyer", 3, {"keyed", 6}},
    {"form type names compare with their letter case",
        [] {
            // The document's current type is "births" while its lines lie under "Births", so none
            // of them counts.
            return VUKTestBatchFile()
                .document(QStringLiteral("births"), kTrue)
                .documentType(kBirths)
                .table(QStringLiteral("table"), 2)
                .text();
        },
        "Keyer", 5, {"keyed", 0}},
    {"lines of a form type the document had before are passed over",
        [] {
            // The 4 lines under Deaths are skipped because the current type is Births. Under
            // Births only the table whose type is exactly "table" counts, which leaves 2; the
            // table without a type and the one typed "Table" are skipped.
            return VUKTestBatchFile()
                .document(kBirths, kFalse)
                .documentType(QStringLiteral("Deaths"))
                .table(QStringLiteral("table"), 4)
                .documentType(kBirths)
                .table(QStringLiteral("table"), 2)
                .table(std::nullopt, 3)
                .table(QStringLiteral("Table"), 3)
                .text();
        },
        "Keyer", 1, {"keyed", 2}},
    {"a document without a complete flag is not complete",
        [] { return VUKTestBatchFile().document(kBirths, std::nullopt).documentType(kBirths).text(); }, "Keyer", 1,
        {"keyed", 0}},
    {"a rejected set shows its rejection whatever the counts",
        [] { return VUKTestBatchFile(QStringLiteral("Keyer")).document(kBirths, kTrue).text(); }, "Keyer", 1,
        {"rejected", 0, "Keyer"}},
    {"a rejection of type None is no rejection",
        [] { return VUKTestBatchFile(QStringLiteral("None")).document(kBirths, kTrue).text(); }, "Keyer", 1, {"done"}},
    {"a status that names no rejection is none", [] { return VUKTestBatchFile(QStringLiteral("Bogus")).text(); },
        "Reviewer", 1, {"reviewed", 0}},
    {"empty status and no documents against a count of 0", [] { return VUKTestBatchFile().text(); }, "None", 0,
        {"done"}},
    {"a file cut short counts what came before the cut",
        [] {
            // Three documents of 2 lines make 6. Cutting before the last line leaves 5, and these
            // still count although the parse ends in an error.
            const QByteArray whole = reviewedDocuments({kTrue, kTrue, kTrue});
            return whole.left(whole.lastIndexOf("<Line"));
        },
        "Keyer", 4, {"keyed", 5}},
};

TEST_F(VUKBatchProgressCounterTest, AgreesWithTheRulesAndWithPythonsParser)
{
    for (const ProgressCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the file of the one before it.
        ASSERT_TRUE(VUKTestBatchFile::write(batchFile(), c.file()));
        const Expected python = pythonCount(c.role, c.documentCount);
        // Outcomes are compared as texts, so a count or name that the wording does not show plays
        // no part. Checking Python against the table first tells a wrong expectation from a wrong
        // counter.
        EXPECT_EQ(textOf(python), textOf(c.expected));
        EXPECT_EQ(VUKBatchProgressCounter::progressForBatchFile(batchFile(), row(c.role, c.documentCount)),
            textOf(c.expected));
        expectOnlyTheBatchFile();
    }
}

// A review counts the records its reviewer went through: those of the leading
// complete pages, and on the page under review (the first not complete) each
// record whose every field was reviewed -- decided (an Audit) or passed by a
// visit, kept beside the file -- as the grids show them.
TEST_F(VUKBatchProgressCounterTest, AReviewCountsTheRecordsItsReviewerWentThrough)
{
    using Review = VUKTestBatchFile::Review;
    const auto all = [](Review review) { return [review](int, int) { return review; }; };
    // The first record reviewed as `first`, the second not at all.
    const auto firstRecord = [](Review first, Review second = Review::None) {
        // A second value of None means that the other column gets the same as the first. A record
        // with one field left unreviewed cannot be written this way, so that case brings its own
        // function.
        return [first, second](int line, int column) {
            return line == 0 ? (column == 0 ? first : (second == Review::None ? first : second)) : Review::None;
        };
    };
    struct Case {
        // Names the wrong behaviour that a failure would show, not the behaviour expected.
        const char *fault;
        QStringList complete; // per page
        VUKTestBatchFile::Reviews reviews; // of every page's table
        qint64 count;
    };
    // Each table has 2 records. With a finished page followed by one under review, the first gives
    // both of its records and the second gives its one reviewed record, 3 in all. With two
    // unfinished pages only the first is under review, so the count is 2 although every field of
    // both was decided.
    const Case cases[] = {
        {"a whole record decided on the page under review counts nothing", {kFalse}, firstRecord(Review::Decided), 1},
        {"passes by a visit, kept over a quit, are not counted", {kFalse}, firstRecord(Review::Visited), 1},
        {"a record both decided and visited is not counted", {kFalse}, firstRecord(Review::Decided, Review::Visited),
            1},
        {"a record with a field left is counted", {kFalse},
            [](int line, int column) { return line == 0 && column == 0 ? Review::Decided : Review::None; }, 0},
        {"the finished page's records are forgotten beside the page under review", {kTrue, kFalse},
            firstRecord(Review::Visited), 3},
        {"a page after the page under review is counted", {kFalse, kFalse}, all(Review::Decided), 2},
        {"nothing reviewed counts records", {kFalse}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        VUKTestBatchFile file;
        for (const QString &complete : c.complete)
            file.document(kBirths, complete).documentType(kBirths).table(QStringLiteral("table"), 2, 2, c.reviews);
        ASSERT_TRUE(VUKTestBatchFile::write(batchFile(), file.text()));
        const QString passes = m_folder.filePath(QStringLiteral("Batch-reviewed.plist"));
        // The folder is shared by all cases, so passes left by the previous one would otherwise be
        // counted for this one.
        QFile::remove(passes);
        // The file of passes is written only when there are visits, so the other cases run without
        // one.
        if (!file.visitedFieldIds().isEmpty()) {
            QVariantList ids;
            for (const qint64 id : file.visitedFieldIds())
                ids.append(id);
            ASSERT_TRUE(VUKTestBatchFile::write(passes, VUKPropertyList::toData(ids, VUKPropertyList::Format::Xml)));
        }
        // One document more than the file holds, so that the set cannot be done and the record
        // count is shown.
        const qint64 pages = c.complete.size() + 1;
        EXPECT_EQ(textOf(pythonCount("Reviewer", pages)), textOf({"reviewed", c.count}));
        EXPECT_EQ(VUKBatchProgressCounter::progressForBatchFile(batchFile(), row("Reviewer", pages)),
            textOf({"reviewed", c.count}));
    }
}

TEST_F(VUKBatchProgressCounterTest, AMissingBatchFileIsNotStarted)
{
    EXPECT_EQ(VUKBatchProgressCounter::progressForBatchFile(batchFile(), row("Keyer", 1)),
        VUKBundle::text("NotStarted", VUKBundle::MissingKey::EmptyText));
    // Asking about a missing file must not create anything either, neither the file nor a copy.
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(VUKBatchProgressCounterTest, ACopyLeftByAnInterruptedRunIsReplacedAndRemoved)
{
    // The leftover copy carries a rejection. If it were read in place of the real file, the answer
    // would be "Keyer" and not the text for a finished set.
    ASSERT_TRUE(VUKTestBatchFile::write(batchFile() + QStringLiteral(".tmp"), "<BatchFile><Batch status=\"Keyer\"/>"));
    ASSERT_TRUE(VUKTestBatchFile::write(batchFile(), twoCompleteKeyedDocuments()));
    EXPECT_EQ(VUKBatchProgressCounter::progressForBatchFile(batchFile(), row("Keyer", 2)),
        VUKBundle::text("Done", VUKBundle::MissingKey::EmptyText));
    expectOnlyTheBatchFile();
}

TEST_F(VUKBatchProgressCounterTest, WhenNoCopyCanBeMadeTheFileItselfIsRead)
{
    // A folder in the copy's place cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(batchFile() + QStringLiteral(".tmp")));
    // The file inside keeps the folder from being removed as an empty one.
    ASSERT_TRUE(VUKTestBatchFile::write(batchFile() + QStringLiteral(".tmp/inside"), "x"));
    ASSERT_TRUE(VUKTestBatchFile::write(batchFile(), twoCompleteKeyedDocuments()));
    EXPECT_EQ(VUKBatchProgressCounter::progressForBatchFile(batchFile(), row("Keyer", 3)), textOf({"keyed", 6}));
    // The folder and what it holds must be left alone by the count.
    EXPECT_TRUE(QFileInfo::exists(batchFile() + QStringLiteral(".tmp/inside")));
}

TEST_F(VUKBatchProgressCounterTest, CountsOfOneFileOnSeveralThreadsAllAgree)
{
    // Every count copies the file to the same name beside it.
    VUKTestBatchFile file;
    // 20 documents of 30 lines make 600 records; the row's count of 21 keeps the set from being
    // done.
    for (int document = 0; document < 20; ++document)
        file.document(kBirths, kTrue).documentType(kBirths).table(QStringLiteral("table"), 30);
    ASSERT_TRUE(VUKTestBatchFile::write(batchFile(), file.text()));
    const VUKConfigBatchPtr keyerRow = row("Keyer", 21);

    constexpr int kThreads = 8;
    constexpr int kCountsPerThread = 40;
    // The outer vector gets its full size before a thread starts, and each thread appends only to
    // its own list, so the answers need no lock.
    std::vector<QStringList> answers(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        // The loop variable is captured by value because it changes while the threads run. The
        // rest is captured by reference, which holds because all threads are joined before these
        // variables go away.
        threads.emplace_back([&, thread] {
            for (int count = 0; count < kCountsPerThread; ++count)
                answers[thread].append(VUKBatchProgressCounter::progressForBatchFile(batchFile(), keyerRow));
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    // A thread that read a copy only partly written by another would give an answer other than
    // 600.
    for (const QStringList &answersOfThread : answers)
        EXPECT_EQ(answersOfThread, QStringList(kCountsPerThread, textOf({"keyed", 600})));
    expectOnlyTheBatchFile();
}

TEST_F(VUKBatchProgressCounterTest, AFileWithADocumentTypeDeclarationIsNotRead)
{
    QByteArray text = twoCompleteKeyedDocuments();
    // The declaration goes before the root element, so the parse stops before the first element
    // start is reported.
    text.insert(text.indexOf("<BatchFile"),
        "<!DOCTYPE BatchFile [<!ENTITY remote SYSTEM \"http://127.0.0.1:9/x\"><!ENTITY a \"&remote;\">]>\n");
    ASSERT_TRUE(VUKTestBatchFile::write(batchFile(), text));
    // Both documents are complete and the row asks for 2, so reading past the declaration would
    // give the text for a finished set and not 0 records.
    EXPECT_EQ(VUKBatchProgressCounter::progressForBatchFile(batchFile(), row("Keyer", 2)), textOf({"keyed", 0}));
    expectOnlyTheBatchFile();
}

TEST_F(VUKBatchProgressCounterTest, NamesWithAPrefixAreNotTheBatchElements)
{
    const QByteArray text = "<b:BatchFile xmlns:b=\"urn:b\"><b:Batch status=\"Keyer\"/>"
                            "<b:Document currentType=\"A\" complete=\"true\"/></b:BatchFile>";
    ASSERT_TRUE(VUKTestBatchFile::write(batchFile(), text));
    // With the prefix ignored, the status would make this a rejection. As neither element is
    // recognised, the file counts as having no documents, which matches the row's 0 and gives the
    // text for a finished set.
    EXPECT_EQ(VUKBatchProgressCounter::progressForBatchFile(batchFile(), row("Keyer", 0)),
        VUKBundle::text("Done", VUKBundle::MissingKey::EmptyText));
}

} // namespace
