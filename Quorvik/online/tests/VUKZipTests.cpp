/*
 * Tests zip writing and reading against Python's zipfile, so that an error shared by both of our
 * sides cannot hide. Archives to read are made by scripts, mostly once per suite into a shared
 * temporary folder, while the tests unpack under the home path of the test environment. A
 * recording delegate notes which entries start and finish and which errors are raised, and the
 * tests compare this with what is on disk. Much of the code concerns refusals: names that lead
 * outside the destination, links, entries whose content cannot be verified and writes that fail.
 */
#include "VUKArchiver.h"
#include "VUKArchiverDelegate.h"
#include "VUKOnlineTestTools.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKUnarchiver.h"
#include "VUKUnarchiverDelegate.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records the reader's callbacks in order and can ask it to stop at one chosen entry. The reader
// is given its address, so it has to be alive while an extraction runs.
class RecordingUnarchiverDelegate : public VUKUnarchiverDelegate {
public:
    void unarchiverDidRaiseError(VUKUnarchiver &, int error, const QString &description) override
    {
        errors.append({error, description});
    }
    void unarchiverWillUnarchiveFileTo(VUKUnarchiver &, const QString &name, bool &shouldStop) override
    {
        started.append(name);
        // Set when the entry starts, before its content is written, so the entry named by stopAt
        // is itself left out.
        shouldStop = name == stopAt;
    }
    void unarchiverDidUnarchiveFileTo(VUKUnarchiver &, const QString &name, bool &) override { finished.append(name); }

    QList<std::pair<int, QString>> errors;
    QStringList started;
    QStringList finished;
    QString stopAt;
};

// The three values are unpacked by position in the Python loop that writes the archives, so their
// order must match it. A mode of 0 leaves the entry's attributes as zipfile sets them.
QJsonArray entry(const QString &name, const QString &content, int mode = 0)
{
    return QJsonArray{name, content, mode};
}

// Every archive the tests read, made by one run of Python's zipfile (a run
// costs seconds on a busy machine): archive name -> (name, content, mode)
// entries; a mode of 0o120777 makes a symbolic link as a Unix zip tool
// stores it.
const QList<std::pair<QString, QList<QJsonArray>>> &fixtures()
{
    // Built on first use and then kept, so later calls return a reference to the same list.
    static const QList<std::pair<QString, QList<QJsonArray>>> all = [] {
        QList<std::pair<QString, QList<QJsonArray>>> list{
            {"tree",
                {entry("top.txt", "top\n"), entry("folder/", ""), entry("folder/inner.txt", "inner\n"),
                    entry("win\\style.txt", "backslashes\n")}},
            {"three", {entry("one.txt", "1"), entry("two.txt", "2"), entry("three.txt", "3")}},
            {"big", {entry("big.txt", QString(300000, QLatin1Char('q')))}},
            {"first", {entry("first.txt", "first\n"), entry("second.txt", "second\n")}},
        };
        // Ways to leave the destination: parent steps with either slash, parent steps behind an
        // ordinary folder, absolute paths with either slash, and a drive letter. The position in
        // the list becomes the archive's name, slip0 to slip5, which the list of test parameters
        // repeats by hand.
        const QStringList hostile{"../../evil.txt", "..\\..\\evil.txt", "ok/../../../evil.txt", "/tmp/evil-from-zip",
            "\\tmp\\evil-from-zip", "C:/evil.txt"};
        // The harmless entry goes first, so a test can tell a refusal of the second from an
        // archive that was not read at all.
        for (qsizetype i = 0; i < hostile.size(); ++i)
            list.append({QStringLiteral("slip%1").arg(i), {entry("fine.txt", "fine"), entry(hostile[i], "x")}});
        // C++ writes octal with a leading 0, so this is the 0o120777 of Python: the link type plus
        // full permissions. The content of such an entry is the path the link points to.
        list.append({"sliplink", {entry("fine.txt", "fine"), entry("link", "../../evil.txt", 0120777)}});
        return list;
    }();
    return all;
}

class VUKZipTest : public testing::Test {
protected:
    // GoogleTest runs this once for each suite, so VUKZipSlipTest, which inherits it, gets a
    // folder of its own after the other suite has dropped the previous one.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        QJsonObject archives;
        for (const auto &[name, entries] : fixtures()) {
            QJsonArray list;
            for (const QJsonArray &e : entries)
                list.append(e);
            archives.insert(name, list);
        }
        // All archives travel as one JSON object on standard input, and the folder is the only
        // argument. The fixed date is the one a later test compares with the extracted file. Unix
        // permissions and file type sit in the upper 16 bits of external_attr, hence the shift,
        // and create_system 3 marks the entry as made on Unix.
        const auto result = VUKOnlineTestTools::python(
            QStringLiteral("import json, os, sys, zipfile\n"
                           "for archive, entries in json.loads(sys.stdin.read()).items():\n"
                           "    with zipfile.ZipFile(os.path.join(sys.argv[1], archive + '.zip'), 'w') as z:\n"
                           "        for name, content, mode in entries:\n"
                           "            info = zipfile.ZipInfo(name, date_time=(2019, 5, 17, 8, 30, 0))\n"
                           "            info.compress_type = zipfile.ZIP_DEFLATED\n"
                           "            if mode:\n"
                           "                info.create_system = 3\n"
                           "                info.external_attr = mode << 16\n"
                           "            z.writestr(info, content)\n"),
            {s_folder->path()}, QJsonDocument(archives).toJson());
        // A failure here also prints what Python wrote to its error output.
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    // A reader of `archive` reporting to `delegate`.
    static std::unique_ptr<VUKUnarchiver> reader(const QString &archive, RecordingUnarchiverDelegate &delegate)
    {
        // Opening can fail and give null, so callers have to check the result before use.
        auto unarchiver = VUKUnarchiver::unarchiverWithPath(archive);
        if (unarchiver)
            unarchiver->setDelegate(&delegate);
        return unarchiver;
    }

    QString home() const { return VUKTestEnvironment::homePath(); }
    QString path(const QString &name) const { return QDir(home()).filePath(name); }
    static QString fixture(const QString &name) { return s_folder->filePath(name + QStringLiteral(".zip")); }

    // Shared by the tests of a suite, which only read from it; what they write goes under home().
    static std::unique_ptr<QTemporaryDir> s_folder;
};

std::unique_ptr<QTemporaryDir> VUKZipTest::s_folder;

TEST_F(VUKZipTest, WhatWeWritePythonReads)
{
    ASSERT_TRUE(VUKTestFiles::writeFile(path(QStringLiteral("src/a.txt")), "first file\n"));
    QByteArray binary;
    // As 7 is odd, the low byte runs through all 256 values before it repeats, so the file holds
    // zero bytes and bytes above 127.
    for (int i = 0; i < 20000; ++i)
        binary.append(char(i * 7));
    ASSERT_TRUE(VUKTestFiles::writeFile(path(QStringLiteral("src/b.bin")), binary));

    const QString archive = path(QStringLiteral("out.zip"));
    auto archiver = VUKArchiver::archiverForPath(archive);
    ASSERT_TRUE(archiver);
    EXPECT_TRUE(archiver->addFileToArchiveAtPath(path(QStringLiteral("src/a.txt")), QStringLiteral("a.txt")));
    EXPECT_TRUE(archiver->addFileToArchiveAtPath(path(QStringLiteral("src/b.bin")), QStringLiteral("sub/b.bin")));
    // A missing source fails on its own without spoiling the archive: close() still succeeds, and
    // Python later finds just the two good entries.
    EXPECT_FALSE(archiver->addFileToArchiveAtPath(path(QStringLiteral("src/missing")), QStringLiteral("missing")));
    EXPECT_TRUE(archiver->close());
    // Closing ends the archiver's use: a second close and a late addition both answer false.
    EXPECT_FALSE(archiver->close());
    EXPECT_FALSE(archiver->addFileToArchiveAtPath(path(QStringLiteral("src/a.txt")), QStringLiteral("late.txt")));

    const auto result = VUKOnlineTestTools::python(
        QStringLiteral(
            "import hashlib, json, sys, zipfile\n"
            "with zipfile.ZipFile(sys.argv[1]) as z:\n"
            "    assert z.testzip() is None\n"
            "    print(json.dumps({i.filename: hashlib.sha256(z.read(i)).hexdigest() for i in z.infolist()}))\n"),
        {archive});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QJsonObject listed = QJsonDocument::fromJson(result.output).object();
    // QJsonObject returns its keys sorted, so this compares the set of names and not their order
    // in the archive. It also shows that neither "missing" nor "late.txt" got in.
    EXPECT_EQ(listed.keys(), (QStringList{"a.txt", "sub/b.bin"}));
    EXPECT_EQ(listed.value("sub/b.bin").toString(),
        QString::fromLatin1(QCryptographicHash::hash(binary, QCryptographicHash::Sha256).toHex()));
}

TEST_F(VUKZipTest, WhatPythonWritesWeExtract)
{
    const QString archive = fixture("tree");
    auto unarchiver = VUKUnarchiver::unarchiverWithPath(archive);
    ASSERT_TRUE(unarchiver);
    // The folder entry counts as a file but adds no bytes: 4 for "top\n", 6 for "inner\n" and 12
    // for "backslashes\n" make 22.
    EXPECT_EQ(unarchiver->totalNumberOfFiles(), 4);
    EXPECT_EQ(unarchiver->totalNumberOfBytes(), 4 + 6 + 12);
    RecordingUnarchiverDelegate delegate;
    unarchiver->setDelegate(&delegate);

    const QString target = path(QStringLiteral("out"));
    EXPECT_TRUE(unarchiver->unarchiveFileTo(target));

    EXPECT_TRUE(delegate.errors.isEmpty());
    EXPECT_EQ(VUKTestFiles::contentsOf(target + "/top.txt"), "top\n");
    EXPECT_EQ(VUKTestFiles::contentsOf(target + "/folder/inner.txt"), "inner\n");
    // The name was stored with a backslash, which the reader has to treat as a folder separator.
    EXPECT_EQ(VUKTestFiles::contentsOf(target + "/win/style.txt"), "backslashes\n");
    EXPECT_EQ(delegate.finished.size(), 4);
    // A zip entry's time carries no time zone, so it is compared as local time.
    EXPECT_EQ(QFileInfo(target + "/top.txt").lastModified(), QDateTime(QDate(2019, 5, 17), QTime(8, 30)));
}

TEST_F(VUKZipTest, TheDelegateStopsAfterAnEntry)
{
    const QString archive = fixture("three");
    auto unarchiver = VUKUnarchiver::unarchiverWithPath(archive);
    ASSERT_TRUE(unarchiver);
    RecordingUnarchiverDelegate delegate;
    delegate.stopAt = QStringLiteral("two.txt");
    unarchiver->setDelegate(&delegate);
    const QString target = path(QStringLiteral("out"));
    // A stop asked for by the delegate is not a failure: the call still answers true and raises no
    // refusal, but the entry that triggered it and those after it are not written.
    EXPECT_TRUE(unarchiver->unarchiveFileTo(target));
    EXPECT_EQ(VUKTestFiles::entriesOf(target), QStringList{"one.txt"});
}

// Entries that would write outside the destination, each refused.
class VUKZipSlipTest : public VUKZipTest, public testing::WithParamInterface<const char *> { };

TEST_P(VUKZipSlipTest, IsRefusedAndWritesNothingOutside)
{
    const QString archive = fixture(QString::fromLatin1(GetParam()));
    auto unarchiver = VUKUnarchiver::unarchiverWithPath(archive);
    ASSERT_TRUE(unarchiver);
    RecordingUnarchiverDelegate delegate;
    unarchiver->setDelegate(&delegate);
    // Two levels below home, so that "../../evil.txt" would land in home itself, where the last
    // check looks for it. "ok/../../../evil.txt" leads to the same place, as its first parent step
    // only cancels "ok".
    const QString target = path(QStringLiteral("deep/target"));

    EXPECT_FALSE(unarchiver->unarchiveFileTo(target));

    EXPECT_FALSE(delegate.errors.isEmpty());
    // The refusal does not undo what came before it, so fine.txt stays. For sliplink this also
    // shows that the link itself was not created.
    EXPECT_EQ(VUKTestFiles::entriesOf(target), QStringList{"fine.txt"});
    // Catches an escape by a single level, into the parent of the destination.
    EXPECT_EQ(VUKTestFiles::entriesOf(path(QStringLiteral("deep"))), QStringList{"target"});
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil-from-zip")));
    EXPECT_EQ(VUKTestFiles::entriesOf(home()).filter(QStringLiteral("evil")).size(), 0);
}

// The names must match those that fixtures() builds. A further hostile name there gets tested only
// once its slip number is added here.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, VUKZipSlipTest, testing::Values("slip0", "slip1", "slip2", "slip3", "slip4", "slip5", "sliplink"));

TEST_F(VUKZipTest, SafeDestinationsStayInside)
{
    // Dot parts and empty parts are dropped, and a slash at the end of the folder does not double.
    EXPECT_EQ(VUKUnarchiver::safeDestination("/data/out", "a/./b.txt"), "/data/out/a/b.txt");
    EXPECT_EQ(VUKUnarchiver::safeDestination("/data/out/", "a//b.txt"), "/data/out/a/b.txt");
    EXPECT_TRUE(VUKUnarchiver::safeDestination("/data/out", "..").isNull());
    // With the dot dropped no name is left, so there is nothing to write to and the result is
    // null, as for the empty name.
    EXPECT_TRUE(VUKUnarchiver::safeDestination("/data/out", "./").isNull());
    EXPECT_TRUE(VUKUnarchiver::safeDestination("/data/out", "").isNull());
    // Only a part that is exactly ".." is a parent step; a name that merely begins with two dots
    // is an ordinary one.
    EXPECT_EQ(VUKUnarchiver::safeDestination("/data/out", "..hidden"), "/data/out/..hidden");
}

TEST_F(VUKZipTest, AFailedWriteAnswersNo)
{
    const QString archive = fixture("big");
    auto unarchiver = VUKUnarchiver::unarchiverWithPath(archive);
    ASSERT_TRUE(unarchiver);
    RecordingUnarchiverDelegate delegate;
    unarchiver->setDelegate(&delegate);
    // The entry unpacks to 300000 bytes, three times the limit. The limit object lives to the end
    // of the test and so covers both ways of extracting; the archive was written before it.
    VUKTestFiles::FileSizeLimit limit(100000);
    EXPECT_FALSE(unarchiver->unarchiveFileTo(path(QStringLiteral("out"))));
    EXPECT_FALSE(delegate.errors.isEmpty());
    EXPECT_FALSE(unarchiver->extractFirstFileToFile(path(QStringLiteral("first.txt"))));
    // The failed write must not leave a partial file under the final name.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("first.txt"))));
}

TEST_F(VUKZipTest, TheFirstEntryAlone)
{
    const QString archive = fixture("first");
    auto unarchiver = VUKUnarchiver::unarchiverWithPath(archive);
    ASSERT_TRUE(unarchiver);
    // The old content has 26 bytes and the new one 6, so a file overwritten without being cut to
    // length would show the rest of the old text.
    ASSERT_TRUE(VUKTestFiles::writeFile(path(QStringLiteral("copy.txt")), "a much longer old content\n"));
    EXPECT_TRUE(unarchiver->extractFirstFileToFile(path(QStringLiteral("copy.txt"))));
    EXPECT_EQ(VUKTestFiles::contentsOf(path(QStringLiteral("copy.txt"))), "first\n");
}

TEST_F(VUKZipTest, WhatIsNoZipDoesNotOpen)
{
    // The text starts with the letters of a zip signature but has no archive structure behind
    // them, so a look at the first two bytes would not be enough to refuse it.
    ASSERT_TRUE(VUKTestFiles::writeFile(path(QStringLiteral("not.zip")), "PK but not really a zip archive"));
    EXPECT_FALSE(VUKUnarchiver::unarchiverWithPath(path(QStringLiteral("not.zip"))));
    EXPECT_FALSE(VUKUnarchiver::unarchiverWithPath(path(QStringLiteral("absent.zip"))));
    // Writing is refused at the start too: with no folder to hold the archive, no archiver is
    // returned.
    EXPECT_FALSE(VUKArchiver::archiverForPath(path(QStringLiteral("no/such/folder/x.zip"))));
}

// Archives of entries the reader cannot check, made by real tools: Python's
// zipfile (then damaged where the case says), Info-ZIP's zip for an
// encrypted entry, and a bomb of 600 MiB of zeros written block by block.
class VUKZipRefusedTest : public testing::Test {
protected:
    // Besides Python this needs the zip program on the path. The script runs it with check=True,
    // so a failed run ends Python with an error and the assertion below stops the suite.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        // The patches keep the length of the data, so the offsets in the archive stay right and
        // just the content or the declared size is wrong. In longer.zip the pair 12, 12
        // (compressed and plain size) becomes 12, 4096 in both headers. Each bomb block ends in a
        // full flush, so no block refers back to an earlier one and the same bytes can be repeated
        // 600 times; the two bytes after them are an empty final block. The bomb's checksum and
        // sizes agree with its 629145600 bytes of output.
        const auto made = VUKOnlineTestTools::python(QStringLiteral(R"(
import os, struct, subprocess, sys, zipfile, zlib
folder = sys.argv[1]

def stored(name, entries):
    with zipfile.ZipFile(os.path.join(folder, name), "w", zipfile.ZIP_STORED) as archive:
        for entry, content in entries:
            archive.writestr(entry, content)

def patch(name, find, replace):
    path = os.path.join(folder, name)
    data = open(path, "rb").read()
    assert data.count(find) >= 1, name
    open(path, "wb").write(data.replace(find, replace))

# The stored bytes changed after the checksum was taken.
stored("crc.zip", [("first.txt", b"the keyed value 1234"), ("second.txt", b"fine")])
patch("crc.zip", b"the keyed value 1234", b"the keyed value 9999")

# A stored entry whose headers (local and central) declare more than it holds.
stored("longer.zip", [("first.txt", b"twelve bytes"), ("second.txt", b"fine")])
patch("longer.zip", struct.pack("<II", 12, 12), struct.pack("<II", 12, 4096))

# Encrypted with the traditional ZipCrypto by Info-ZIP's zip.
with open(os.path.join(folder, "first.txt"), "wb") as plain:
    plain.write(b"a secret page\n")
subprocess.run(["zip", "-q", "-j", "-P", "password", os.path.join(folder, "crypto.zip"),
                os.path.join(folder, "first.txt")], check=True)

# 600 MiB of zeros in about 600 KB: the deflate stream of one mebibyte, fully
# flushed, repeated; the checksum counted over every byte.
mebibyte = bytes(1 << 20)
compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
block = compressor.compress(mebibyte) + compressor.flush(zlib.Z_FULL_FLUSH)
count = 600
data = block * count + b"\x03\x00"
crc = 0
for _ in range(count):
    crc = zlib.crc32(mebibyte, crc)
size = count << 20
name = b"first.txt"
local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0x21, crc, len(data), size, len(name), 0) + name
central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0x21, crc, len(data), size, len(name),
                      0, 0, 0, 0, 0, 0) + name
end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local) + len(data), 0)
with open(os.path.join(folder, "bomb.zip"), "wb") as bomb:
    bomb.write(local + data + central + end)
)"),
            {s_folder->path()});
        ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static QString fixture(const QString &name) { return s_folder->filePath(name + QStringLiteral(".zip")); }
    // Output goes under the home path, apart from the shared folder of archives.
    static QString inHome(const QString &name) { return QDir(VUKTestEnvironment::homePath()).filePath(name); }

    static std::unique_ptr<QTemporaryDir> s_folder;
};

std::unique_ptr<QTemporaryDir> VUKZipRefusedTest::s_folder;

// Each archive's first entry is one the reader cannot check: it is refused,
// with an error, and no byte of it lands, neither by extraction nor as the
// first file.
TEST_F(VUKZipRefusedTest, AnEntryThatCannotBeCheckedLeavesNothing)
{
    // Each archive gets its own output folders, so what one leaves behind cannot affect the check
    // of the next.
    for (const char *name : {"crc", "longer", "crypto", "bomb"}) {
        SCOPED_TRACE(name);
        const QString target = inHome(QStringLiteral("out-%1").arg(QLatin1String(name)));
        {
            auto unarchiver = VUKUnarchiver::unarchiverWithPath(fixture(QLatin1String(name)));
            // Opening has to succeed for all four: the trouble shows only when the entry is read.
            ASSERT_TRUE(unarchiver);
            RecordingUnarchiverDelegate delegate;
            unarchiver->setDelegate(&delegate);
            EXPECT_FALSE(unarchiver->unarchiveFileTo(target));
            EXPECT_FALSE(delegate.errors.isEmpty());
            // crc and longer also hold a good second entry. It is absent too, as extraction ends
            // at the entry that was refused.
            EXPECT_EQ(VUKTestFiles::entriesOf(target), QStringList());
            EXPECT_TRUE(delegate.finished.isEmpty());
        }
        const QString first = inHome(QStringLiteral("first-%1/copy.txt").arg(QLatin1String(name)));
        // A new folder for this one file, so the listing below would show a temporary file as well
        // as a partial copy.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(first).path()));
        auto unarchiver = VUKUnarchiver::unarchiverWithPath(fixture(QLatin1String(name)));
        ASSERT_TRUE(unarchiver);
        EXPECT_FALSE(unarchiver->extractFirstFileToFile(first));
        EXPECT_EQ(VUKTestFiles::entriesOf(QFileInfo(first).path()), QStringList());
    }
}

// A name of more than a kilobyte is extracted under that name, not a part of it.
TEST_F(VUKZipTest, ALongNameIsTakenWhole)
{
    const QString folder = QString(200, QLatin1Char('d'));
    QString name;
    // Six folders of 200 letters with their slashes and the 8 of "page.txt" make 1214 bytes. Depth
    // gives the length because common file systems limit a single part to 255 bytes.
    for (int i = 0; i < 6; ++i)
        name += folder + QLatin1Char('/');
    name += QStringLiteral("page.txt");
    ASSERT_GT(name.toUtf8().size(), 1024);
    const QString archive = path(QStringLiteral("long.zip"));
    const auto made = VUKOnlineTestTools::python(QStringLiteral("import sys, zipfile\n"
                                                                "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                                "    z.writestr(sys.argv[2], 'the long one')\n"),
        {archive, name});
    ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();

    // Declared before the reader, so it is destroyed after it.
    RecordingUnarchiverDelegate delegate;
    const auto unarchiver = reader(archive, delegate);
    ASSERT_TRUE(unarchiver);
    EXPECT_TRUE(unarchiver->unarchiveFileTo(path(QStringLiteral("out"))));
    const QString target = path(QStringLiteral("out"));
    EXPECT_EQ(VUKTestFiles::contentsOf(target + u'/' + name), "the long one");
    // The delegate has to be told the whole name as well, not just the file system.
    EXPECT_EQ(delegate.finished, QStringList{name});
    // Nothing under the name cut to 1023 bytes.
    EXPECT_FALSE(QFileInfo::exists(target + u'/' + QString::fromUtf8(name.toUtf8().left(1023))));
}

// A link already in the destination folder, to a folder outside it or to a
// file outside it, is never followed: an entry through the first is
// refused, an entry named like the second replaces the link.
TEST_F(VUKZipTest, ALinkInTheDestinationIsNeverFollowed)
{
    const QString archive = path(QStringLiteral("through.zip"));
    // The order of the entries matters: top.txt comes first, so it is already replaced when
    // linked/page.txt is refused and the extraction fails.
    const auto made
        = VUKOnlineTestTools::python(QStringLiteral("import sys, zipfile\n"
                                                    "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                    "    z.writestr('top.txt', 'inside')\n"
                                                    "    z.writestr('linked/page.txt', 'through the link')\n"),
            {archive});
    ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
    const QString outside = path(QStringLiteral("outside"));
    ASSERT_TRUE(VUKTestFiles::writeFile(outside + QStringLiteral("/kept.txt"), "outside"));
    const QString target = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(target));
    // QFile::link takes the existing path first and the link to create second, so both links lie
    // in the destination and point outside.
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/kept.txt"), target + QStringLiteral("/top.txt")));

    RecordingUnarchiverDelegate delegate;
    const auto unarchiver = reader(archive, delegate);
    ASSERT_TRUE(unarchiver);
    EXPECT_FALSE(unarchiver->unarchiveFileTo(target));
    EXPECT_FALSE(delegate.errors.isEmpty());
    // A page.txt here would mean that the entry was written through the folder link.
    EXPECT_EQ(VUKTestFiles::entriesOf(outside), QStringList{"kept.txt"});
    // Opening the existing top.txt for writing would have changed this file through the link; the
    // link has to be replaced by a regular file instead.
    EXPECT_EQ(VUKTestFiles::contentsOf(outside + QStringLiteral("/kept.txt")), "outside");
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/top.txt")).isSymLink());
    EXPECT_EQ(VUKTestFiles::contentsOf(target + QStringLiteral("/top.txt")), "inside");
}

} // namespace
