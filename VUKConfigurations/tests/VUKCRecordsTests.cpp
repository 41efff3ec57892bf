// The configuration's record classes as they are read from a file: keys copied
// from parent elements, relations and their letter-case rules, the kinds'
// words, and the shape of a written file.
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKCConfigTable.h"
#include "VUKCConfigTypes.h"
#include "VUKCDataContext.h"
#include "VUKCDocumentType.h"
#include "VUKCHelpLink.h"
#include "VUKCProperty.h"
#include "VUKCRectangleSize.h"
#include "VUKCReferencePoints.h"
#include "VUKCSectionDefinition.h"
#include "VUKCTestFolder.h"
#include "VUKCValue.h"
#include "VUKDDataManager.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// The context is reached through a manager that has read the fixture. m_context is a plain pointer
// obtained from m_manager, which is therefore kept as a member for the whole test.
class VUKCRecordsTest : public VUKCTestFolder {
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<VUKCConfigManager>(copyFixture());
        m_context = m_manager->configDataContext();
        ASSERT_NE(m_context, nullptr);
    }

    std::unique_ptr<VUKCConfigManager> m_manager;
    VUKCDataContext *m_context = nullptr;
};

} // namespace

// The number of a kind is its place in the word list: 0 is "single" for a section but "column" for
// a row. The list lookups and the name functions must agree, and numbers outside the list, such as
// 7 and -1, give a null text.
TEST(VUKCConfigTypesTest, KindWordsConvertBothWays)
{
    const struct {
        qint64 value;
        const char *tableWord;
        const char *rowWord;
    } cases[] = {{0, "single", "column"}, {1, "table", "line"}, {2, "none", "none"}};
    for (const auto &kind : cases) {
        // Adds the kind's number to a failure message, since all three cases run through the same
        // lines.
        SCOPED_TRACE(kind.value);
        EXPECT_EQ(VUKFEnumUtils::stringWithEnumStrings(VUKCConfigTableTypesStrings, kind.value), kind.tableWord);
        EXPECT_EQ(VUKFEnumUtils::stringWithEnumStrings(VUKCConfigRowTypesStrings, kind.value), kind.rowWord);
        EXPECT_EQ(VUKCConfigTableTypeName(kind.value), kind.tableWord);
        EXPECT_EQ(VUKCConfigRowTypeName(kind.value), kind.rowWord);
        EXPECT_EQ(VUKFEnumUtils::enumValueWithStrings(VUKCConfigTableTypesStrings, kind.tableWord), kind.value);
        EXPECT_EQ(VUKFEnumUtils::enumValueWithStrings(VUKCConfigRowTypesStrings, kind.rowWord), kind.value);
    }
    EXPECT_TRUE(VUKCConfigTableTypeName(7).isNull());
    EXPECT_TRUE(VUKCConfigRowTypeName(-1).isNull());
}

TEST_F(VUKCRecordsTest, ChildrenReadInsideTheirParentCarryItsKey)
{
    const VUKCConfigRowPtr row = m_context->configRowWithId(100);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->configTableId(), 10);
    EXPECT_EQ(row->configTable()->documentType()->name(), "Baptism");

    const QList<VUKCPropertyPtr> properties = row->properties();
    ASSERT_EQ(properties.size(), 3);
    EXPECT_EQ(properties.at(2)->name(), "validation");
    // The key copied from the row is 1000, not the row's id 100. Code that looks for a row's
    // children by its id would miss them.
    EXPECT_EQ(properties.at(2)->configRowId(), 1000);
    const QList<VUKCValuePtr> values = properties.at(2)->values();
    ASSERT_EQ(values.size(), 3);
    // The same rule one level down: each value carries the key of the property around it, and
    // through that key it finds the property again.
    EXPECT_EQ(values.at(0)->propertyId(), 502);
    EXPECT_EQ(values.at(0)->property()->name(), "validation");

    const QList<VUKCRectangleSizePtr> rectangles = row->rectangleSizes();
    ASSERT_EQ(rectangles.size(), 1);
    EXPECT_EQ(rectangles.at(0)->width(), 300);
    EXPECT_EQ(rectangles.at(0)->configRow(), row);
}

TEST_F(VUKCRecordsTest, HelpLinkGetsTheRowKeyAsItsNumber)
{
    const VUKCConfigRowPtr row = m_context->configRowWithId(100);
    const QList<VUKCHelpLinkPtr> links = row->helpLinks();
    ASSERT_EQ(links.size(), 1);
    // The link's row number is optional, so a link without a row has no number at all instead of
    // 0.
    EXPECT_EQ(links.at(0)->configRowId(), std::optional<qint64>(1000));
    EXPECT_EQ(links.at(0)->configRow(), row);

    // Clearing the relation from the link's side also empties the row's list, because the link no
    // longer carries the row's key.
    links.at(0)->setConfigRow(nullptr);
    EXPECT_EQ(links.at(0)->configRowId(), std::nullopt);
    EXPECT_EQ(links.at(0)->configRow(), nullptr);
    EXPECT_TRUE(row->helpLinks().isEmpty());
}

TEST_F(VUKCRecordsTest, FormTypeRelationsFollowTheirLetterCaseRules)
{
    const VUKCDocumentTypePtr baptism = m_context->documentType("Baptism");
    ASSERT_TRUE(baptism);
    // The section definition says "baptism", the reference points "Baptism".
    ASSERT_EQ(baptism->sectionDefinitions().size(), 1);
    EXPECT_EQ(baptism->sectionDefinitions().at(0)->documentType(), baptism);
    EXPECT_EQ(baptism->referencePoints().size(), 1);
    EXPECT_EQ(baptism->configTables().size(), 2);

    // "Burial Extra" is mapped to "burial": the parent is found ignoring case,
    // but the parent lists only exact matches.
    const VUKCDocumentTypePtr burial = m_context->documentType("Burial");
    const VUKCDocumentTypePtr extra = m_context->documentType("Burial Extra");
    EXPECT_EQ(extra->documentTypeParent(), burial);
    EXPECT_TRUE(burial->documentTypes().isEmpty());
    // Setting the parent copies its name in its own spelling, so "burial" becomes "Burial". The
    // exact match then succeeds and the parent lists its child.
    extra->setDocumentTypeParent(burial.get());
    EXPECT_EQ(extra->mappedDocumentType(), "Burial");
    EXPECT_EQ(burial->documentTypes(), QList<VUKCDocumentTypePtr>{extra});
    // A form type that is not mapped to another has no parent.
    EXPECT_EQ(baptism->documentTypeParent(), nullptr);
}

TEST_F(VUKCRecordsTest, RowKindsCompareIgnoringCase)
{
    // Row 101 is stored with the type "Line".
    const std::optional<VUKCConfigRowList> rows = m_context->configRowListForDocType("Baptism", "single", "line");
    // The list comes wrapped in an optional, which has to hold something before its size and rows
    // can be read.
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(0)->oid(), 101);
    // All the words are in capitals here, while the row itself is stored as "Line": the comparison
    // ignores case on both sides.
    EXPECT_EQ(m_context->configRowForDocType("Baptism", "SINGLE", 0, "LINE")->oid(), 101);
}

TEST_F(VUKCRecordsTest, SettingARelationCopiesTheKey)
{
    const VUKCConfigRowPtr row = m_context->configRowWithId(111);
    // The relation is kept as a copied key, here 21 for Burial's table section. Setting null
    // writes 0, unlike a help link, whose number becomes unset.
    row->setConfigTable(m_context->configTableForDocType("Burial", "table").get());
    EXPECT_EQ(row->configTableId(), 21);
    row->setConfigTable(nullptr);
    EXPECT_EQ(row->configTableId(), 0);

    const VUKCSectionDefinitionPtr definition = m_context->sectionDefinitionForDocType("Baptism");
    // The lookup ignores case but the stored name is the form type's own, "Burial". Since the
    // definition refers to its form type only by that name, it can no longer be found under
    // Baptism.
    definition->setDocumentType(m_context->documentType("BURIAL").get());
    EXPECT_EQ(definition->documentTypeName(), "Burial");
    EXPECT_EQ(m_context->sectionDefinitionForDocType("Baptism"), nullptr);
}

TEST_F(VUKCRecordsTest, SectionRealsAreKeptWithSinglePrecisionAndMayBeUnset)
{
    const VUKCConfigTablePtr section = m_context->configTableForDocType("Baptism", "single");
    // Single precision holds 0.95 as about 0.94999999, and widening that directly would not equal
    // the double 0.95. The getter has to answer the short decimal for this exact comparison to
    // pass.
    EXPECT_EQ(section->expectedQuality(), std::optional<double>(0.95));
    EXPECT_EQ(section->auditPercent(), std::optional<double>(5));
    EXPECT_EQ(section->confidence(), std::nullopt);

    section->setConfidence(0.1);
    // Stored text must be "0.1" and not the longer digits of the widened number, 0.10000000149.
    EXPECT_EQ(section->valueForKey("confidence").toString(), "0.1");
    section->setConfidence(std::nullopt);
    // Unset means no value at all under the key, which differs from a stored 0.
    EXPECT_FALSE(section->valueForKey("confidence").isValid());
}

// The written file, read back with Qt's own XML reader: the root, the order of
// the top-level records and the nesting of children inside their parents.
TEST_F(VUKCRecordsTest, WrittenFileNestsChildrenInsideTheirParents)
{
    const QString saved = pathOf("saved.xml");
    ASSERT_TRUE(m_manager->saveAs(saved));

    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList topLevel;
    QStringList paths;
    // Names of the elements that are open at this point, outermost first. A start tag adds a name
    // and an end tag removes it, so the list joined with slashes is the path of the current
    // element.
    QStringList open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            open.append(xml.name().toString());
            // With the root at depth 1, depth 2 means a direct child of the root.
            if (open.size() == 2)
                topLevel.append(open.last());
            if (xml.name() == QLatin1String("Value") || xml.name() == QLatin1String("HelpLink")
                || xml.name() == QLatin1String("SectionDefinition"))
                paths.append(open.join(u'/'));
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
        }
    }
    // The loop also ends when the reader meets malformed XML, so this check must come before the
    // collected lists are trusted.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Records of one kind stand together, and the kinds follow the order of the context's root
    // managers.
    EXPECT_EQ(topLevel,
        QStringList(
            {"Batch", "DocumentType", "DocumentType", "DocumentType", "DocumentType", "ProjectInfo", "ConfigInfo"}));
    EXPECT_TRUE(paths.contains("ProjectConfiguration/DocumentType/ConfigTable/ConfigRow/Property/Value"));
    EXPECT_TRUE(paths.contains("ProjectConfiguration/DocumentType/ConfigTable/ConfigRow/HelpLink"));
    EXPECT_TRUE(paths.contains("ProjectConfiguration/DocumentType/SectionDefinition"));
    EXPECT_EQ(paths.size(), 17); // 14 values, 2 help links, 1 section definition

    // Read back, the file answers as the original.
    VUKCConfigManager reread(saved);
    EXPECT_EQ(reread.configRowsForDocType("Baptism", VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn)->size(), 3);
    // Both managers are asked the same question, so the answer before saving serves as the
    // expected one.
    EXPECT_EQ(reread.propertyForDocType("Baptism", VUKCConfigTableTypeSingle, 1, VUKCConfigRowTypeLine, "validation"),
        m_manager->propertyForDocType("Baptism", VUKCConfigTableTypeSingle, 1, VUKCConfigRowTypeLine, "validation"));
    // The expected text contains the escaped form of the ampersand itself, so saving and reading
    // again must neither unescape it nor escape it once more.
    EXPECT_EQ(
        reread.configRowAttributeWithConfigRowId(100, "ContextHelp", QString()).toString(), "The parish &amp; county");
    EXPECT_EQ(reread.helpLinkUlrByConfigRowId(1102), "https://help.example/dates");
}
