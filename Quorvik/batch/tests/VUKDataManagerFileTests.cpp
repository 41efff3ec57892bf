// Opening, closing and saving a batch file: a new empty batch, a generated
// batch read back (and read by Python's own parser), the same name given
// twice, a file that cannot be read, which is never written over, and a
// save that fails, which says so.
#include "VUKBatch.h"
#include "VUKBatchConstants.h"
#include "VUKBatchFile.h"
#include "VUKBatchTest.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKField.h"
#include "VUKLine.h"
#include "VUKSafeSave.h"
#include "VUKTestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <optional>

#include <sys/stat.h>

namespace {

using VUKDataManagerFileTest = VUKBatchTest;

// Python's own reading of a batch file (check_batch.py).
QJsonObject readWithPython(const QString &path)
{
    // A second parser that shares no code with ours reads the file, so a mistake made alike in our
    // writing and our reading still shows. The checks are EXPECT and not ASSERT because
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    QProcess checker;
    checker.start(QStringLiteral(VUK_PYTHON), {VUKTestPaths::source(QStringLiteral(VUK_BATCH_CHECKER)), path});
    EXPECT_TRUE(checker.waitForFinished(30000));
    EXPECT_EQ(checker.exitCode(), 0) << checker.readAllStandardError().toStdString();
    // Output that is not JSON gives an empty object, so the callers' lookups then find empty
    // values and do not crash.
    return QJsonDocument::fromJson(checker.readAllStandardOutput()).object();
}

// A value that is missing or is no array gives an empty list.
QStringList strings(const QJsonValue &array)
{
    QStringList list;
    for (const QJsonValue &value : array.toArray())
        list.append(value.toString());
    return list;
}

} // namespace

// Having no file is a normal state and not a failed read. The name is null until one is set, and
// an empty name, which means no file, is not null. The lookups answer as for a batch without
// documents, and saving is refused because there is nowhere to write.
TEST_F(VUKDataManagerFileTest, AManagerWithoutAFileIsAnEmptyBatch)
{
    VUKDataManager empty;
    EXPECT_TRUE(empty.batchFileName().isNull());
    empty.setBatchFileName("");
    EXPECT_FALSE(empty.batchFileName().isNull());
    EXPECT_EQ(empty.countOfDocumentsInBatch(), 0);
    EXPECT_EQ(empty.status(), "");
    // There is no document 1 here, yet the answer does not fall below 1 for keying or for
    // reviewing.
    EXPECT_EQ(empty.highestViewedDocIndexUsingArbitrating(false), 1);
    EXPECT_EQ(empty.highestViewedDocIndexUsingArbitrating(true), 1);
    EXPECT_TRUE(empty.docTypeForDocIndex(1).isNull());
    EXPECT_FALSE(empty.saveBatch());
    EXPECT_FALSE(empty.lastReadFailed());
}

// An empty batch still has its one batch record and one keyer record. Both must be in the file,
// since they are counted after it was read back.
TEST_F(VUKDataManagerFileTest, ANewEmptyBatchIsWrittenAndReadBack)
{
    openNewBatch({});
    EXPECT_EQ(manager().countOfDocumentsInBatch(), 0);
    EXPECT_EQ(manager().status(), "");
    reopen();
    EXPECT_EQ(context().batchManager()->allObjectsCount(), 1u);
    EXPECT_EQ(context().keyerManager()->allObjectsCount(), 1u);
    const QJsonObject python = readWithPython(batchPath());
    // Python's parser gives an element's name as its namespace in braces followed by the local
    // name, so this checks both.
    EXPECT_EQ(python.value("root").toString(), "{http://localhost/OstrelWebService/BatchData}BatchData");
    EXPECT_TRUE(python.value("errors").toArray().isEmpty());
    EXPECT_EQ(python.value("batch").toObject().value("batchClass").toString(), "External");
    EXPECT_TRUE(python.value("documents").toArray().isEmpty());
}

// Three documents, each with a header and a detail section, keyed and read
// back, by our reader and by Python's.
TEST_F(VUKDataManagerFileTest, AGeneratedBatchRoundTrips)
{
    // The documents differ on purpose: document n gets n detail rows, and its number is part of
    // its texts. Data read back under the wrong document would therefore show.
    openNewBatch({"p1.jpg", "p2.jpg", "p3.jpg"});
    const QStringList types = {"Census", "Baptism", "Census"};
    for (qint64 doc = 1; doc <= 3; ++doc) {
        manager().setDocType(types[doc - 1], doc);
        const qint64 header = addHeader(doc, {"Parish"});
        // Column 0 of a header line holds the label that addHeader stored, and column 1 the keyed
        // value. The & and the angle brackets have to be escaped in XML and come back unchanged.
        manager().setFieldValueForLineId(context().linesWithTableId(header)[0]->lineId(), 1, header,
            QStringLiteral("St Mary & St <John> %1").arg(doc), 0, false, 2);
        const qint64 detail = addTable(doc, kVUKDetailTableType);
        addColumn(detail, 10, 0, "Name");
        addColumn(detail, 11, 1, "Age");
        for (qint64 row = 0; row < doc; ++row) {
            const qint64 lineId = manager().addLineWithTableId(detail);
            // Quotes and a line break inside a value are easily lost or changed in XML, above all
            // in attributes, where a parser turns a bare line break into a space.
            manager().setFieldValueForLineId(
                lineId, 0, detail, QStringLiteral("Name \"%1\"\n%2").arg(doc).arg(row), 0, false, 2);
            // A cell without text that is marked illegible and has its validation overridden. The
            // null value comes back as an empty one, and both states must survive without any
            // text.
            manager().setFieldValueForLineId(lineId, 1, detail, QString(), 2, true, 2);
        }
        // One document complete and two not shows that the flag is stored for each document and
        // not for the batch.
        manager().setDocumentCompleteForDocIndex(doc, doc == 1);
    }
    manager().setStatus("Keyer");
    reopen();

    EXPECT_EQ(manager().status(), "Keyer");
    ASSERT_EQ(manager().countOfDocumentsInBatch(), 3);
    for (qint64 doc = 1; doc <= 3; ++doc) {
        EXPECT_EQ(manager().docTypeForDocIndex(doc), types[doc - 1]);
        EXPECT_EQ(manager().isDocumentComplete(doc), doc == 1);
        qint64 detail = 0;
        // The arguments after the document are the kind of table, 1 for detail and 0 for header,
        // and then the section.
        const QList<VUKLineData> rows = manager().displayListForDocIndex(doc, 1, 0, false, &detail);
        // This has to be ASSERT: last() on an empty list is undefined behaviour in Qt.
        ASSERT_EQ(rows.size(), doc);
        // Rows are numbered from 0, so document 3 ends with row 2, which reads "Name "3"", a line
        // break and "2".
        EXPECT_EQ(rows.last().fields()[0].value(), QStringLiteral("Name \"%1\"\n%2").arg(doc).arg(doc - 1));
        EXPECT_EQ(rows.last().fields()[1].value(), "");
        EXPECT_EQ(rows.last().fields()[1].markedState(), 2);
        EXPECT_EQ(rows.last().fields()[1].currentValidationState(), 2);
        // The optional is empty when the document has no such header, so it is tested before it is
        // used.
        const std::optional<VUKFieldList> header = manager().headerFieldsWithDocIndex(doc, 0);
        ASSERT_TRUE(header);
        ASSERT_EQ(header->size(), 1);
        EXPECT_EQ(header->first()->value(), QStringLiteral("St Mary & St <John> %1").arg(doc));
    }

    // The checker reads the file that reopen() left behind, not what the manager holds in memory.
    const QJsonObject python = readWithPython(batchPath());
    EXPECT_TRUE(python.value("errors").toArray().isEmpty()) << QJsonDocument(python).toJson().toStdString();
    EXPECT_EQ(python.value("batch").toObject().value("status").toString(), "Keyer");
    // The checker passes values on as the file spells them, so numbers and flags are compared as
    // text here and below.
    EXPECT_EQ(python.value("batch").toObject().value("batchId").toString(), "42");
    EXPECT_EQ(python.value("keyers").toArray().first().toObject().value("oid").toString(), "0");
    const QJsonArray documents = python.value("documents").toArray();
    ASSERT_EQ(documents.size(), 3);
    for (int index = 0; index < 3; ++index) {
        const QJsonObject document = documents[index].toObject();
        EXPECT_EQ(document.value("imageName").toString(), QStringLiteral("p%1.jpg").arg(index + 1));
        EXPECT_EQ(document.value("currentType").toString(), types[index]);
        EXPECT_EQ(document.value("complete").toString(), index == 0 ? "true" : "false");
        const QJsonArray formTypes = document.value("types").toArray();
        ASSERT_EQ(formTypes.size(), 1);
        // The tables come in the order in which they were added, the header first and the detail
        // table second.
        const QJsonArray tables = formTypes[0].toObject().value("tables").toArray();
        ASSERT_EQ(tables.size(), 2);
        const QJsonObject header = tables[0].toObject();
        EXPECT_EQ(header.value("type").toString(), "single");
        EXPECT_EQ(header.value("lines").toArray()[0].toObject().value("values").toObject().value("Value").toString(),
            QStringLiteral("St Mary & St <John> %1").arg(index + 1));
        const QJsonObject detail = tables[1].toObject();
        EXPECT_EQ(strings(detail.value("columns")), (QStringList{"Name", "Age"}));
        const QJsonArray lines = detail.value("lines").toArray();
        ASSERT_EQ(lines.size(), index + 1);
        const QJsonObject values = lines.last().toObject().value("values").toObject();
        EXPECT_EQ(values.value("Name").toString(), QStringLiteral("Name \"%1\"\n%2").arg(index + 1).arg(index));
        EXPECT_EQ(values.value("Age").toString(), "");
    }
}

// Naming the file that is already open must not read it again, because that would throw away work
// that was not saved yet. An empty name closes the batch, and after that the same name is read
// from disk.
TEST_F(VUKDataManagerFileTest, TheSameNameIsNotReadAgainUntilTheBatchWasClosed)
{
    openNewBatch({"p1.jpg"});
    manager().setDocType("Census", 1); // in memory only
    manager().setBatchFileName(batchPath());
    EXPECT_EQ(manager().docTypeForDocIndex(1), "Census");
    // Other code may hold this pointer. Closing empties the context and does not replace it, so
    // the pointer stays usable.
    VUKDataContext *held = manager().batchDC();

    manager().setBatchFileName("");
    EXPECT_EQ(manager().batchDC(), held); // emptied, kept
    EXPECT_EQ(manager().countOfDocumentsInBatch(), 0);
    manager().setBatchFileName(batchPath());
    // Closing does not save. The type set in memory is gone, and the file still has the
    // "undefined" it was made with.
    EXPECT_EQ(manager().docTypeForDocIndex(1), "undefined");
}

// A missing file differs from one that cannot be read: there is nothing to lose, so saving is
// allowed and makes the file.
TEST_F(VUKDataManagerFileTest, AMissingFileIsAnEmptyBatchThatSavingMakes)
{
    const QString path = pathOf("Batch.xml");
    manager().setBatchFileName(path);
    EXPECT_FALSE(manager().lastReadFailed());
    EXPECT_EQ(manager().countOfDocumentsInBatch(), 0);
    EXPECT_TRUE(manager().saveBatch());
    EXPECT_TRUE(QFile::exists(path));
}

// Keyed work in a file that cannot be read is never lost: the file stays as
// it is, saving refuses, and a new file is only made after the bad one was
// moved aside. A well-formed file of another kind is no empty batch either.
TEST_F(VUKDataManagerFileTest, AnUnreadableFileIsNeverWrittenOver)
{
    // The first content breaks off inside an attribute value, so it is not well-formed. The second
    // parses without an error but has the wrong root element, and would pass for an empty batch if
    // the root were not checked.
    const struct {
        const char *fault;
        QByteArray contents;
    } rows[] = {
        {"a damaged batch file", "<?xml version=\"1.0\"?>\n<BatchData><Batch batchId=\"42\"><Document imageName=\"p1"},
        {"a well-formed file of another kind",
            "<?xml version=\"1.0\"?>\n<Statistics><Batch batchId=\"42\"><Document "
            "imageName=\"p1\"/></Batch></Statistics>"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        const QString folder = row.fault; // one folder per row
        // The folder "sub" has to exist, because the system resolves the "sub/.." used below
        // through it.
        ASSERT_TRUE(QDir().mkpath(pathOf(folder + "/sub")));
        const QString path = write(folder + "/" + kVUKBatchFileName, row.contents);
        manager().setBatchFileName(path);
        EXPECT_TRUE(manager().lastReadFailed());
        EXPECT_EQ(manager().countOfDocumentsInBatch(), 0);
        EXPECT_FALSE(manager().saveBatch());
        // The same file under another spelling. The refusal has to compare the files meant and not
        // the text of the paths, or the unread work would be written over this way.
        EXPECT_FALSE(manager().saveBatchToFile(pathOf(folder + "/sub/../Batch.xml")));
        EXPECT_EQ(contentsOf(path), row.contents);
        // Another file may still be written.
        EXPECT_TRUE(manager().saveBatchToFile(pathOf(folder + "/Elsewhere.xml")));

        // Making a new batch at this path first moves the unreadable file aside, under a name that
        // starts with the old one and ends in ".unreadable".
        VUKError error;
        ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(path, 42, "Parish 1850", {"p1.jpg"}, &error));
        const QStringList kept = QDir(pathOf(folder)).entryList({"Batch.xml.*.unreadable"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        // The file moved aside still has its contents byte for byte.
        EXPECT_EQ(contentsOf(pathOf(folder + "/" + kept.first())), row.contents);

        // The name is closed first, since the same name given again would not be read again.
        // Reading the new file then clears the failure, and saving is allowed once more.
        manager().setBatchFileName("");
        manager().setBatchFileName(path);
        EXPECT_FALSE(manager().lastReadFailed());
        EXPECT_EQ(manager().countOfDocumentsInBatch(), 1);
        EXPECT_TRUE(manager().saveBatch());
        manager().setBatchFileName("");
    }
}

// Opening a named pipe would wait for a writer forever.
TEST_F(VUKDataManagerFileTest, ANamedPipeInPlaceOfTheFileIsReportedUnreadableAtOnce)
{
    // The manager has to look at what kind of file this is before it opens it. If it did not, this
    // test would hang and not fail.
    const QString path = pathOf(kVUKBatchFileName);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    manager().setBatchFileName(path);
    EXPECT_TRUE(manager().lastReadFailed());
    EXPECT_FALSE(manager().saveBatch());
    // The refused save must not have put a regular file in the pipe's place.
    EXPECT_FALSE(QFileInfo(path).isFile());
}

// A folder that has the batch file's name counts as unreadable and not as missing. Taken as
// missing, it would give an empty batch that may be saved.
TEST_F(VUKDataManagerFileTest, AFolderInPlaceOfTheFileIsNotReadNorReplaced)
{
    const QString path = pathOf(kVUKBatchFileName);
    ASSERT_TRUE(QDir().mkpath(path));
    manager().setBatchFileName(path);
    EXPECT_TRUE(manager().lastReadFailed());
    EXPECT_FALSE(manager().saveBatch());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A save that fails is never silent: it answers which file could not be
// written and why, the data manager remembers that its file lacks the latest
// work until a save succeeds, and the file keeps its previous contents.
TEST_F(VUKDataManagerFileTest, AFailedSaveSaysWhichFileAndWhyAndIsRememberedUntilASaveSucceeds)
{
    struct Case {
        const char *fault;
        bool readOnlyFolder; // else a disk that refuses the bytes
    };
    // The two faults strike at different points: the folder refuses changes to its entries, while
    // the size limit lets a file be opened and fails as the bytes are written.
    const Case cases[] = {{"a read-only folder", true}, {"a disk that refuses the bytes", false}};
    // Saves while writes fail as the case says.
    const auto saveFailing = [this](const Case &c, VUKError *error) {
        // Each guard makes writing fail for as long as it exists. The optionals let one of them be
        // made inside an if and still last until the return, so the save runs under it. Leaving
        // the lambda ends the fault, and the later saves can succeed.
        std::optional<VUKTestFiles::ReadOnlyFolder> readOnly;
        std::optional<VUKTestFiles::FileSizeLimit> limit;
        if (c.readOnlyFolder)
            readOnly.emplace(QFileInfo(batchPath()).path());
        else
            limit.emplace(64);
        return manager().saveBatch(error);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        openNewBatch({"p1.jpg", "p2.jpg"});
        // Taken before the change, so that the file can be compared byte for byte after the failed
        // save.
        const QByteArray before = contentsOf(batchPath());
        manager().setDocType("Baptism", 1);
        VUKError error;
        EXPECT_FALSE(saveFailing(c, &error));
        EXPECT_TRUE(manager().lastSaveFailed());
        EXPECT_EQ(error.domain(), VUKSafeSave::ErrorDomain);
        // The path is given both as a value for code to use and inside the text shown to the user.
        EXPECT_EQ(error.userInfo().value(VUKError::FilePathKey).toString(), batchPath());
        EXPECT_TRUE(error.localizedDescription().contains(batchPath())) << error.localizedDescription().toStdString();
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        EXPECT_EQ(contentsOf(batchPath()), before);

        // Another file is another matter; the file held still lacks the work.
        EXPECT_TRUE(manager().saveBatchToFile(pathOf("Copy.xml")));
        EXPECT_TRUE(manager().lastSaveFailed());
        // The failed save did not drop the work from memory, so saving again is enough to write
        // it.
        EXPECT_TRUE(manager().saveBatch());
        EXPECT_FALSE(manager().lastSaveFailed());
        // A second manager reads the file from disk, which proves that the change arrived there
        // and is not just held in memory.
        EXPECT_EQ(VUKDataManager(batchPath()).docTypeForDocIndex(1), "Baptism");

        // A failure is forgotten with the file.
        EXPECT_FALSE(saveFailing(c, nullptr));
        manager().setBatchFileName("");
        EXPECT_FALSE(manager().lastSaveFailed());
    }
}
