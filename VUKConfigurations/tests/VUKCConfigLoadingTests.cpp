// Choosing, loading and saving the configuration file, and what bad files do.
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKCDataContext.h"
#include "VUKCProperty.h"
#include "VUKCTestFolder.h"
#include "VUKDDataManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// These tests write small configuration files into a test folder and check what a manager loads,
// writes or leaves alone.
class VUKCConfigLoadingTest : public VUKCTestFolder {
protected:
    // A configuration file of one form type, in the language `language`.
    QString writeProject(const QString &name, const QString &formType, const QString &language)
    {
        // The form type's name marks the file, so documentTypes() can tell later which one was
        // loaded. Both texts go into the XML unescaped and must hold no quotes, ampersands or
        // angle brackets.
        return write(name,
            document(QStringLiteral("<DocumentType documentTypeId=\"1\" name=\"%1\"/>"
                                    "<ConfigInfo version=\"1\" documentLanguage=\"%2\"/>")
                         .arg(formType, language)
                         .toUtf8()));
    }
};

// The names in a folder, sorted so that they can be compared with a fixed list; hidden files are
// left out.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST_F(VUKCConfigLoadingTest, NewManagerHoldsNoFile)
{
    VUKCConfigManager manager;
    EXPECT_TRUE(manager.configFileName().isNull());
    EXPECT_FALSE(manager.useLanguageVersion());
    EXPECT_FALSE(manager.lastLoadFailed());
    EXPECT_TRUE(manager.documentTypes().isEmpty());
    // Without a file name there is nowhere to write, so saving reports failure.
    EXPECT_FALSE(manager.save());

    // The empty name is a name: set, it is no longer none.
    manager.setConfigFileName("");
    // This needs isNull(), because a null QString compares equal to an empty one; the next line
    // alone could not tell them apart.
    EXPECT_FALSE(manager.configFileName().isNull());
    EXPECT_EQ(manager.configFileName(), "");
}

TEST_F(VUKCConfigLoadingTest, SamePathKeepsTheHeldConfiguration)
{
    const QString path = copyFixture();
    VUKCConfigManager manager(path);
    // This edit is held in memory only. Setting the path already held must not read the file
    // again, which would bring back the fixture's Baptism.
    manager.setDefaultDocumentType("Edited");
    manager.setConfigFileName(path);
    EXPECT_EQ(manager.defaultDocumentType(), "Edited");
    EXPECT_EQ(manager.configFileName(), path);
}

TEST_F(VUKCConfigLoadingTest, EmptyNameLeavesAnEmptyConfigurationAndWritesNothing)
{
    const QString path = copyFixture();
    const QByteArray before = contentsOf(path);
    VUKCConfigManager manager(path);
    EXPECT_EQ(manager.languageCode(), "DE");
    // This edit is never saved: changing to the empty name drops it, and the comparison of bytes
    // at the end shows that it did not reach the file.
    manager.setDefaultDocumentType("Edited");

    manager.setConfigFileName("");
    EXPECT_EQ(manager.configFileName(), "");
    EXPECT_EQ(manager.languageCode(), "");
    EXPECT_TRUE(manager.documentTypes().isEmpty());
    EXPECT_FALSE(manager.lastLoadFailed());
    EXPECT_FALSE(manager.save());
    EXPECT_EQ(entries(folder()), QStringList({"P100_config.xml"}));
    EXPECT_EQ(contentsOf(path), before);
}

TEST_F(VUKCConfigLoadingTest, MissingFileIsCreatedEmptyAtOnce)
{
    const QString path = pathOf("P200_config.xml");
    VUKCConfigManager manager(path);
    EXPECT_FALSE(manager.lastLoadFailed());
    // No save() was called, so the constructor itself wrote the file, with a root element and no
    // Batch.
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(contentsOf(path).contains("<ProjectConfiguration "));
    EXPECT_FALSE(contentsOf(path).contains("<Batch"));
    EXPECT_TRUE(manager.documentTypes().isEmpty());
    // std::nullopt means that there is no such section, unlike the empty list of a section without
    // rows.
    EXPECT_EQ(manager.configRowsForDocType("Baptism", VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine), std::nullopt);
    EXPECT_EQ(manager.projectInfoNameWithProjectId("P200"), "");
}

// With variants on, the language of the configuration held before the call
// chooses the variant of the next file.
TEST_F(VUKCConfigLoadingTest, LanguageVariantChoice)
{
    // The variant's name is the held language code, an underscore and the base name: DE and
    // B_config.xml give DE_B_config.xml. The base file is used when variants are off, when no
    // language is held, when the variant does not exist, and when the code cannot be part of a
    // file name.
    const struct {
        const char *name;
        const char *heldLanguage; // null: nothing held before
        bool useLanguageVersion;
        bool variantExists;
        bool closeFirst;
        const char *chosen;
    } cases[] = {
        {"held language with its variant", "DE", true, true, false, "DE_B_config.xml"},
        {"held language without variant", "DE", true, false, false, "B_config.xml"},
        {"variants off", "DE", false, true, false, "B_config.xml"},
        {"closed in between", "DE", true, true, true, "B_config.xml"},
        {"nothing held before", nullptr, true, true, false, "B_config.xml"},
        {"empty held language", "", true, true, false, "B_config.xml"},
        {"language that is not a file name", "sub/DE", true, true, false, "B_config.xml"},
    };
    for (const auto &choice : cases) {
        SCOPED_TRACE(choice.name);
        // Each case starts from an empty folder; otherwise a variant written by an earlier case
        // would still be found.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        // The base's own language, EN, plays no part in the choice.
        const QString base = writeProject("B_config.xml", "Base", "EN");
        if (choice.variantExists) {
            writeProject("DE_B_config.xml", "Variant", "DE");
            // Where a language code holding a slash would point.
            QDir().mkpath(pathOf("sub"));
            writeProject("sub/DE_B_config.xml", "Elsewhere", "DE");
        }
        VUKCConfigManager manager;
        manager.setUseLanguageVersion(choice.useLanguageVersion);
        // Loading a file in the wanted language is how the manager comes to hold it. A null entry
        // skips this and leaves the manager new.
        if (choice.heldLanguage)
            manager.setConfigFileName(writeProject("A_config.xml", "A", choice.heldLanguage));
        // Closing empties the configuration and its language with it, so no variant can be chosen
        // for the next file.
        if (choice.closeFirst)
            manager.setConfigFileName("");

        manager.setConfigFileName(base);
        // configFileName() gives the file that was chosen, not the one asked for.
        EXPECT_EQ(manager.configFileName(), pathOf(choice.chosen));
        EXPECT_FALSE(manager.lastLoadFailed());
    }
}

TEST_F(VUKCConfigLoadingTest, SetLanguageCodeChoosesTheNextVariant)
{
    const QString base = writeProject("B_config.xml", "Base", "EN");
    writeProject("FR_B_config.xml", "Variant", "FR");
    VUKCConfigManager manager;
    manager.setUseLanguageVersion(true);
    // The language can be set on a manager that has no file yet, and it then counts as the held
    // language for the next choice.
    manager.setLanguageCode("FR");
    EXPECT_EQ(manager.languageCode(), "FR");
    manager.setConfigFileName(base);
    EXPECT_EQ(manager.configFileName(), pathOf("FR_B_config.xml"));
    // The form type's name shows that the variant's contents were loaded, and the listing below
    // that no further file was made.
    EXPECT_EQ(manager.documentTypes(), QStringList({"Variant"}));
    EXPECT_EQ(entries(folder()), QStringList({"B_config.xml", "FR_B_config.xml"}));
}

TEST_F(VUKCConfigLoadingTest, SaveAsWritesElsewhereAndKeepsTheFileName)
{
    const QString path = copyFixture();
    VUKCConfigManager manager(path);
    manager.setDefaultDocumentType("Burial");
    const QString other = pathOf("copy_config.xml");
    // saveAs() writes the held state to another path. The manager's own file says Baptism until
    // save() is called.
    EXPECT_TRUE(manager.saveAs(other));
    EXPECT_EQ(manager.configFileName(), path);
    // Each check uses a new manager, so the answer is read from disk and not from the edited one.
    EXPECT_EQ(VUKCConfigManager(other).defaultDocumentType(), "Burial");
    EXPECT_EQ(VUKCConfigManager(path).defaultDocumentType(), "Baptism");
    EXPECT_TRUE(manager.save());
    EXPECT_EQ(VUKCConfigManager(path).defaultDocumentType(), "Burial");
    EXPECT_FALSE(manager.saveAs(""));
}

// A file that exists but cannot be read leaves an empty configuration, is
// remembered as failed, and is never written over.
TEST_F(VUKCConfigLoadingTest, UnreadableFilesAreNeverWrittenOver)
{
    // Each entry is a file that exists but does not count as a configuration. The empty file is
    // one of them: unlike a missing file, it is not filled in. The binary entry passes its length,
    // 5, because its first byte is zero and would otherwise end the text. The last entry is valid
    // XML under a different root element.
    const struct {
        const char *name;
        QByteArray contents;
    } cases[] = {
        {"not XML", "this is not a configuration"},
        {"truncated", document("<DocumentType name=\"A\">").left(120)},
        {"empty file", ""},
        {"document type declaration",
            "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"boom\">]>"
            "<ProjectConfiguration><DocumentType name=\"&e;\"/></ProjectConfiguration>"},
        {"binary", QByteArray("\x00\xff\xfe<\x01", 5)},
        {"a well-formed file of another kind",
            "<?xml version=\"1.0\"?><BatchData><DocumentType documentTypeId=\"1\" name=\"A\"/></BatchData>"},
    };
    for (const auto &bad : cases) {
        SCOPED_TRACE(bad.name);
        const QString path = write("Bad_config.xml", bad.contents);
        VUKCConfigManager manager(path);
        EXPECT_TRUE(manager.lastLoadFailed());
        EXPECT_TRUE(manager.documentTypes().isEmpty());
        // The empty configuration can still be edited, so save() would have something to write; it
        // must refuse because the load failed.
        manager.addDocumentTypeByDocType("New", "New", true);
        EXPECT_FALSE(manager.save());
        // The same file in another spelling: filePath() keeps the "./", so a plain comparison of
        // the two path texts would miss it.
        EXPECT_FALSE(manager.saveAs(QDir(folder()).filePath("./Bad_config.xml")));
        EXPECT_EQ(contentsOf(path), bad.contents);

        // Another path may still be written, and a good file clears the flag.
        EXPECT_TRUE(manager.saveAs(pathOf("Elsewhere_config.xml")));
        manager.setConfigFileName(copyFixture());
        EXPECT_FALSE(manager.lastLoadFailed());
        // Neither saving elsewhere nor changing to a good file may touch the bad one.
        EXPECT_EQ(contentsOf(path), bad.contents);
    }
}

TEST_F(VUKCConfigLoadingTest, PathNamingAFolderCountsAsExistingAndStaysAlone)
{
    const QString path = pathOf("Folder_config.xml");
    // A folder at the path is something that exists but cannot be read as a file, so the load
    // fails; it is not treated as a missing file to be created.
    ASSERT_TRUE(QDir().mkpath(path));
    VUKCConfigManager manager(path);
    EXPECT_TRUE(manager.lastLoadFailed());
    EXPECT_TRUE(manager.documentTypes().isEmpty());
    EXPECT_FALSE(manager.save());
    // The refused save must neither replace the folder with a file nor leave anything inside it.
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(entries(path).isEmpty());
}

// Opening a named pipe would wait for a writer forever.
TEST_F(VUKCConfigLoadingTest, ANamedPipeAtThePathIsUnreadableAtOnce)
{
    const QString path = pathOf("Pipe_config.xml");
    // mkfifo() is a POSIX call that returns 0 on success, and encodeName() gives the path in the
    // bytes the system expects. ASSERT ends the test if no pipe was made, since the manager would
    // then find nothing at the path and create a file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    VUKCConfigManager manager(path);
    EXPECT_TRUE(manager.lastLoadFailed());
    EXPECT_FALSE(manager.save());
    // Saving must not put a regular file in the pipe's place.
    EXPECT_FALSE(QFileInfo(path).isFile());
}

TEST_F(VUKCConfigLoadingTest, UnknownElementsAndAttributesAreIgnored)
{
    // An unknown element is skipped with all it contains, so the DocumentType inside Unknown and
    // the ConfigTable inside Remark do not count although their names are known. Unknown
    // attributes such as colour, shape and x do not disturb the element that carries them.
    const QString path = write("Odd_config.xml",
        document("<Unknown><DocumentType documentTypeId=\"9\" name=\"Hidden\"/></Unknown>"
                 "<DocumentType documentTypeId=\"1\" name=\"Census\" colour=\"blue\">"
                 "  <Remark>not part of the model <ConfigTable configTableId=\"5\" type=\"single\"/></Remark>"
                 "  <ConfigTable configTableId=\"2\" type=\"single\" shape=\"round\">"
                 "    <ConfigRow oid=\"7\" configRowId=\"70\" order=\"0\" type=\"line\" headerText=\"Street\">"
                 "      <Note>ignored</Note>"
                 "      <Property propertyId=\"1\" name=\"maxLength\"><Value name=\"maxLength\" value=\"20\" x=\"y\"/>"
                 "      </Property>"
                 "    </ConfigRow>"
                 "  </ConfigTable>"
                 "</DocumentType>"));
    VUKCConfigManager manager(path);
    EXPECT_FALSE(manager.lastLoadFailed());
    EXPECT_EQ(manager.documentTypes(), QStringList({"Census"}));
    EXPECT_EQ(manager.tableTypeListForDocType("Census"), QStringList({"single"}));
    // The row is found by its oid, 7, not by its configRowId, 70.
    EXPECT_EQ(manager.singlePropertyWithConfigRowId(7, "maxLength", 0), "20");
    EXPECT_EQ(manager.configRowsForDocType("Census", VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)->size(), 1);
}

TEST_F(VUKCConfigLoadingTest, DuplicateIdsAndNamesAnswerTheFirstRecord)
{
    // Two clashes in one file: two rows share the oid 7, and two form types share an id and have
    // names that differ only in case.
    const QString path = write("Twice_config.xml",
        document("<DocumentType documentTypeId=\"1\" name=\"Census\" displayName=\"first\">"
                 "  <ConfigTable configTableId=\"2\" type=\"single\">"
                 "    <ConfigRow oid=\"7\" configRowId=\"70\" order=\"0\" type=\"line\" headerText=\"One\"/>"
                 "    <ConfigRow oid=\"7\" configRowId=\"71\" order=\"1\" type=\"line\" headerText=\"Two\"/>"
                 "  </ConfigTable>"
                 "</DocumentType>"
                 "<DocumentType documentTypeId=\"1\" name=\"CENSUS\" displayName=\"second\"/>"));
    VUKCConfigManager manager(path);
    EXPECT_FALSE(manager.lastLoadFailed());
    // Lists show both records, while a lookup by name or id settles on the first. So even the
    // exact spelling CENSUS answers with the display name of Census.
    EXPECT_EQ(manager.documentTypes(), QStringList({"Census", "CENSUS"}));
    EXPECT_EQ(manager.documentTypeDisplayNameForDocType("census"), "first");
    EXPECT_EQ(manager.documentTypeDisplayNameForDocType("CENSUS"), "first");
    EXPECT_EQ(manager.configRowAttributeWithConfigRowId(7, "headerText", QString()).toString(), "One");
    EXPECT_EQ(manager.columnHeadersForDocType("Census", VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine),
        QStringList({"One", "Two"}));

    // New records are numbered above every id held.
    const qint64 added = manager.addConfigRowWithDocType(
        "Census", VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine, false, "Three", "", "", "", 0);
    // The highest row id in the file is 7, so the new one must lie above it. Its order follows 0
    // and 1 and is therefore 2.
    EXPECT_GT(added, 7);
    EXPECT_EQ(manager.configRowIdForDocType("Census", VUKCConfigTableTypeSingle, 2, VUKCConfigRowTypeLine), added);
}

TEST_F(VUKCConfigLoadingTest, MissingKeysAndValuesDoNotBreakQueries)
{
    const QString path = write("Sparse_config.xml",
        document("<DocumentType>"
                 "  <ConfigTable>"
                 "    <ConfigRow order=\"0\" type=\"line\">"
                 "      <Property><Value value=\"orphan\"/><Value name=\"n\"/></Property>"
                 "      <Property name=\"flag\"><Value name=\"flag\"/></Property>"
                 "      <RectangleSize width=\"10\"/>"
                 "    </ConfigRow>"
                 "  </ConfigTable>"
                 "</DocumentType>"
                 "<DocumentType name=\"Named\"><ConfigTable type=\"table\"><ConfigRow/></ConfigTable></DocumentType>"
                 "<ProjectInfo/><ConfigInfo/><Batch/>"));
    VUKCConfigManager manager(path);
    EXPECT_FALSE(manager.lastLoadFailed());
    EXPECT_EQ(manager.documentTypes().size(), 2);
    // A form type without a name still takes its place in the list, as a null text.
    EXPECT_TRUE(manager.documentTypes().at(0).isNull());
    EXPECT_TRUE(manager.documentTypeDisplayNameForDocType(QString()).isNull());
    EXPECT_TRUE(manager.hasNoEntryFieldsForDocType("Named"));
    // The row under Named has no type and so is not a column. The section does exist, which is why
    // there is a list to ask for its size.
    EXPECT_EQ(manager.configRowsForDocType("Named", VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn)->size(), 0);
    EXPECT_TRUE(manager.languageCode().isNull());
    EXPECT_EQ(manager.projectInfoNameWithProjectId("P1"), "");
    EXPECT_TRUE(manager.defaultDocumentType().isNull());

    // The unnamed row still has its (numbered) id; its flag property has a
    // value without text, so the dictionary is empty and the flag is set.
    VUKCDataContext *context = manager.configDataContext();
    // The file gives this row no id to ask for, but it is the only one with an order; the row
    // under Named has no attributes.
    const VUKCConfigRowPtr row = VUKCDataObject::as<VUKCConfigRow>(context->configRow()->singleObjectUsingFilter(
        [](const VUKDDataObject &r) { return r.valueForKey("order").isValid(); }));
    ASSERT_TRUE(row);
    EXPECT_TRUE(manager.singleBoolPropertyWithConfigRowId(row->oid(), "flag"));
    EXPECT_EQ(manager.propertyWithConfigRowId(row->oid(), "flag"), VUKCPropertyDictionary());
    // The file gives a width of 10 and nothing else; the missing parts count as 0.
    EXPECT_EQ(manager.lineCoordByConfigRowId(row->oid()), QRectF(0, 0, 10, 0));
}

TEST_F(VUKCConfigLoadingTest, ConfigFileNameOfANewProject)
{
    // By default this also makes the project's folder. The path returned lies beside that folder,
    // not inside it.
    const QString made = VUKCConfigManager::createConfigFileName(folder(), "P300");
    EXPECT_EQ(made, pathOf("P300_config.xml"));
    EXPECT_TRUE(QFileInfo(pathOf("P300")).isDir());
    // An existing project folder still gives the path.
    EXPECT_EQ(VUKCConfigManager::createConfigFileName(folder(), "P300", true), made);

    // With false the path is worked out and no folder is made.
    EXPECT_EQ(VUKCConfigManager::createConfigFileName(folder(), "P400", false), pathOf("P400_config.xml"));
    EXPECT_FALSE(QFileInfo::exists(pathOf("P400")));

    // An empty name, a name that means the folder itself or its parent, and a name with a slash or
    // backslash give a null path instead of one that leads elsewhere.
    for (const char *bad : {"", ".", "..", "../P500", "a/b", "a\\b"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(VUKCConfigManager::createConfigFileName(folder(), bad, true).isNull());
    }
    // The refused names and P400 left no folder here.
    EXPECT_EQ(entries(folder()), QStringList({"P300"}));
}

// Rows lent before a change of file stay valid objects but belong to no
// configuration any more: their relations answer nothing.
TEST_F(VUKCConfigLoadingTest, LentRowsOutliveAChangeOfFile)
{
    // Declared outside the block so that the row outlives the manager, which is destroyed at the
    // closing brace.
    VUKCConfigRowPtr row;
    {
        VUKCConfigManager manager(copyFixture());
        row = manager.configRowThowIfNullWithConfigRowId(100);
        ASSERT_TRUE(row);
        manager.setConfigFileName("");
        // The manager is still there but has dropped this configuration. Without a context the row
        // finds neither its properties nor its section.
        EXPECT_EQ(row->context(), nullptr);
        EXPECT_TRUE(row->properties().isEmpty());
        EXPECT_EQ(row->configTable(), nullptr);

        manager.setConfigFileName(copyFixture());
        // This row loses its configuration in the other way, through the end of its manager and
        // not through a change of file.
        row = manager.configRowThowIfNullWithConfigRowId(100);
    }
    EXPECT_EQ(row->context(), nullptr);
    // The row's own attributes stay readable; what has to be looked up in the configuration, such
    // as help links, comes back empty.
    EXPECT_EQ(row->headerText(), "Parish Name");
    EXPECT_TRUE(row->helpLinks().isEmpty());
}
