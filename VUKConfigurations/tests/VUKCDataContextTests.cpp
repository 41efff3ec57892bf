// The configuration context: its managers, the lookups that make a record when
// there is none, and its edits.
#include "VUKCBatch.h"
#include "VUKCConfigInfo.h"
#include "VUKCConfigRow.h"
#include "VUKCConfigTable.h"
#include "VUKCDataContext.h"
#include "VUKCDocumentType.h"
#include "VUKCProjectInfo.h"
#include "VUKCProperty.h"
#include "VUKCReferencePoints.h"
#include "VUKCSectionDefinition.h"
#include "VUKCTestFolder.h"
#include "VUKCValue.h"
#include "VUKDDataManager.h"
#include "VUKDTable.h"

#include <QUrl>

namespace {

// Each test gets its own context in memory. readFixture fills it from a private copy of the
// fixture and written turns its present state back into bytes, so a test can check both the
// records and the saved text.
class VUKCDataContextTest : public VUKCTestFolder {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use m_context
    // without checking it for null.
    void SetUp() override
    {
        m_context = VUKCDataContext::initConfigurationContext();
        ASSERT_NE(m_context, nullptr);
    }

    // On failure the assertion leaves only this helper, not the test that called it: that test
    // goes on with whatever the context holds.
    void readFixture() { ASSERT_TRUE(m_context->readFromURL(QUrl::fromLocalFile(copyFixture()))); }

    // The write is checked with EXPECT_TRUE because the ASSERT form returns without a value and so
    // cannot stand in a function that answers one.
    QByteArray written()
    {
        const QString path = pathOf("written.xml");
        EXPECT_TRUE(m_context->writeToURL(QUrl::fromLocalFile(path), true));
        return contentsOf(path);
    }

    std::unique_ptr<VUKCDataContext> m_context;
};

// A null manager becomes "(none)" in the list, so a missing one shows up as a plain mismatch
// instead of a crash.
QStringList tableNames(const QList<VUKDDataManager *> &managers)
{
    QStringList names;
    for (const VUKDDataManager *manager : managers)
        names.append(manager ? manager->table().name() : QStringLiteral("(none)"));
    return names;
}

} // namespace

// The order of the managers matters, since a saved file lists its top-level records in the same
// order. Without records the root is written as one self-closed element that still carries its
// namespace.
TEST_F(VUKCDataContextTest, RootManagersAndAnEmptyDocument)
{
    EXPECT_EQ(
        tableNames(m_context->rootManagers()), QStringList({"Batch", "DocumentType", "ProjectInfo", "ConfigInfo"}));
    EXPECT_EQ(m_context->managerForTable("Value"), m_context->value());
    EXPECT_EQ(m_context->managerForTable("Nothing"), nullptr);
    EXPECT_TRUE(
        written().contains("<ProjectConfiguration xmlns=\"http://localhost/OstrelWebService/ProjectConfiguration\"/>"));
}

TEST_F(VUKCDataContextTest, GetBatchMakesOneBatchOnce)
{
    const VUKCBatchPtr batch = m_context->getBatch();
    ASSERT_TRUE(batch);
    // The second call must find the batch made by the first; the count in the saved text then
    // shows that one element is written, not two.
    EXPECT_EQ(m_context->getBatch(), batch);
    EXPECT_EQ(written().count("<Batch"), 1);
}

TEST_F(VUKCDataContextTest, ReferencePointsAreMadeForAFormTypeWithoutThem)
{
    // The call with a name finds or makes a record, while the one without arguments answers the
    // manager. The record keeps the spelling that made it, "Census", and the lookup in capitals
    // adds no second one.
    const VUKCReferencePointsPtr points = m_context->referencePoints("Census");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->documentTypeName(), "Census");
    EXPECT_EQ(m_context->referencePoints("CENSUS"), points);
    EXPECT_EQ(m_context->referencePoints()->allObjectsCount(), 1u);
    EXPECT_EQ(m_context->imageSizeForDocType("Census"), QSizeF(0, 0));
}

// Six decimals whatever the locale (the tests also run under de_DE).
TEST_F(VUKCDataContextTest, ReferenceSizeAndPointsAreStoredWithSixDecimals)
{
    // No reference points exist yet, so the setter makes the record itself and the lookup on the
    // next line finds it.
    m_context->setImageReferenceSizeByDocType("Census", 1700, 2200);
    const VUKCReferencePointsPtr points = m_context->referencePoints("Census");
    EXPECT_EQ(points->refImageWidth(), "1700.000000");
    EXPECT_EQ(points->refImageHeight(), "2200.000000");
    EXPECT_EQ(m_context->imageSizeForDocType("Census"), QSizeF(1700, 2200));

    // Points are numbered from 1 to 4. The calls with 0 and 5 fall just outside that range and
    // change nothing.
    m_context->setImageReferencePointByDocType("Census", 12.5, -3.25, 4, "Bottom right");
    m_context->setImageReferencePointByDocType("Census", 1, 1, 0, "ignored");
    m_context->setImageReferencePointByDocType("Census", 1, 1, 5, "ignored");
    EXPECT_EQ(points->refPoint4X(), "12.500000");
    EXPECT_EQ(points->refPoint4Y(), "-3.250000");
    // The list has four entries in number order, so point 4 is at index 3. The three points that
    // were not set read as (0, 0).
    EXPECT_EQ(m_context->imageReferencePointsFromDocType("Census"),
        QList<QPointF>({QPointF(), QPointF(), QPointF(), QPointF(12.5, -3.25)}));
    EXPECT_EQ(m_context->pointDescriptionForDocType("Census", 4), "Bottom right");
    // Comparing with "" passes for a null text as well as an empty one; the next line, which calls
    // the plural lookup, asks for null explicitly.
    EXPECT_EQ(m_context->pointDescriptionForDocType("Census", 0), "");
    EXPECT_TRUE(m_context->referencePointsDescriptionForDocType("Census", 0).isNull());

    // Here the description comes before the point number, the reverse of
    // setImageReferencePointByDocType.
    m_context->setPointDescriptionByDocType("Census", "Corner", 4);
    EXPECT_EQ(points->refPoint4Desc(), "Corner");
}

// A row's position is its form type, section kind, order and row kind together. The first call
// finds no row there and makes one; the second finds it and changes it in place.
TEST_F(VUKCDataContextTest, SetConfigRowMakesThenUpdatesTheRowAtAPosition)
{
    readFixture();
    const VUKCConfigRowPtr made = m_context->setConfigRowByDocType(
        "Baptism", "table", 7, "column", true, "Mother", "MotherName", "help", "tip", 4);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->order(), 7);
    EXPECT_EQ(made->configTableId(), 11);
    EXPECT_EQ(made->dataPropertyName(), "MotherName");
    EXPECT_GT(made->oid(), 400); // numbered above every id read

    // The kinds are spelled "TABLE" and "Column" this time and still lead to the same row. The
    // header text and audit flag are replaced, but the data property name passed as "Other" is
    // ignored: it is set only when the row is made.
    const VUKCConfigRowPtr updated
        = m_context->setConfigRowByDocType("Baptism", "TABLE", 7, "Column", false, "Mother's name", "Other", "", "", 0);
    EXPECT_EQ(updated, made);
    EXPECT_EQ(made->headerText(), "Mother's name");
    EXPECT_EQ(made->dataPropertyName(), "MotherName");
    EXPECT_FALSE(made->audit());
}

TEST_F(VUKCDataContextTest, RowOfAMissingSectionIsNotFoundThroughConfigTableIdZero)
{
    readFixture();
    // "Burial Extra" has no section of kind "single", so the new row is stored with section id 0.
    const VUKCConfigRowPtr orphan
        = m_context->setConfigRowByDocType("Burial Extra", "single", 0, "line", false, "Orphan", "", "", "", 0);
    EXPECT_EQ(orphan->configTableId(), 0);
    // The lookup by position must stop when the section is missing. If it went on with 0 as the
    // section's id, it would match this row, which also holds 0. The row can still be reached by
    // its own id.
    EXPECT_EQ(m_context->configRowForDocType("Burial Extra", "single", 0, "line"), nullptr);
    EXPECT_EQ(m_context->configRowWithId(orphan->oid()), orphan);
}

TEST_F(VUKCDataContextTest, RectangleIsReplacedAndThePreviousOneAnswered)
{
    readFixture();
    // Row 101 has no rectangle.
    EXPECT_EQ(m_context->setRectangleSizeByConfigRowId(101, QRectF(1.9, 2, 30.7, 40)), QRectF());
    EXPECT_EQ(m_context->configRowWithId(101)->rectangleSizes().size(), 1);
    // Coordinates are cut to whole numbers, not rounded: 1.9 is stored as 1 and 30.7 as 30.
    EXPECT_EQ(m_context->rectangleSizeRowWithConfigRowId(101), QRectF(1, 2, 30, 40));

    // The answer is the rectangle as it was stored, (1, 2, 30, 40), not the fractional one first
    // passed in.
    EXPECT_EQ(m_context->setRectangleSizeByConfigRowId(101, QRectF(5, 6, 7, 8)), QRectF(1, 2, 30, 40));
    EXPECT_EQ(m_context->configRowWithId(101)->rectangleSizes().size(), 1);
    EXPECT_EQ(m_context->rectangleSizeRowWithConfigRowId(101), QRectF(5, 6, 7, 8));

    // A zero-size rectangle is replaced like any other.
    m_context->setRectangleSizeByConfigRowId(101, QRectF());
    // An empty rectangle is also the answer for a row that has none, so this result alone doesn't
    // tell the two cases apart. The count of 1 below shows that the stored record was reused and
    // no second one added.
    EXPECT_EQ(m_context->setRectangleSizeByConfigRowId(101, QRectF(9, 9, 9, 9)), QRectF());
    EXPECT_EQ(m_context->rectangleSizeRowWithConfigRowId(101), QRectF(9, 9, 9, 9));
    EXPECT_EQ(m_context->configRowWithId(101)->rectangleSizes().size(), 1);

    // Nothing is stored for a missing row.
    const quint64 count = m_context->rectangleSize()->allObjectsCount();
    // The empty answer looks the same as for a row without a rectangle; the unchanged count is
    // what proves that nothing was stored for row 999.
    EXPECT_EQ(m_context->setRectangleSizeByConfigRowId(999, QRectF(1, 1, 1, 1)), QRectF());
    EXPECT_EQ(m_context->rectangleSize()->allObjectsCount(), count);
}

TEST_F(VUKCDataContextTest, ConfigInfoIsMadeOnceByEitherSetter)
{
    // Either setter may come first, and whichever does makes the record that the other then uses.
    // The first context starts with the version and the second is checked step by step.
    m_context->setConfigVersion("3");
    m_context->setConfigDocumentLanguage("SV");
    EXPECT_EQ(m_context->configInfo()->allObjectsCount(), 1u);
    EXPECT_EQ(m_context->getConfigVersion(), "3");
    EXPECT_EQ(m_context->configDocumentLanguage(), "SV");

    const std::unique_ptr<VUKCDataContext> other = VUKCDataContext::initConfigurationContext();
    // Without a record the version reads as empty. Once the version setter has made one, the
    // language reads "EN" although nobody has set it.
    EXPECT_EQ(other->getConfigVersion(), "");
    other->setConfigVersion("1");
    EXPECT_EQ(other->configDocumentLanguage(), "EN");
    other->setConfigDocumentLanguage("DE");
    EXPECT_EQ(other->configInfo()->allObjectsCount(), 1u);
}

TEST_F(VUKCDataContextTest, SectionDefinitionIsUpdatedOrMade)
{
    m_context->setSectionDefinitionDocType("Census", "1", "2", "3", "4", "portrait");
    // The name is matched ignoring case, so this call overwrites all five texts of the first
    // definition. The name itself keeps its first spelling, "Census".
    m_context->setSectionDefinitionDocType("census", "5", "6", "7", "8", "landscape");
    EXPECT_EQ(m_context->sectionDefinition()->allObjectsCount(), 1u);
    const VUKCSectionDefinitionPtr definition = m_context->sectionDefinitionForDocType("CENSUS");
    EXPECT_EQ(definition->documentTypeName(), "Census");
    EXPECT_EQ(QStringList({definition->pages(), definition->columns(), definition->recordIncrement(),
                  definition->pageColumnIncrement(), definition->orientation()}),
        QStringList({"5", "6", "7", "8", "landscape"}));
}

TEST_F(VUKCDataContextTest, RemovingARowByIdRemovesItsRecords)
{
    readFixture();
    const quint64 properties = m_context->property()->allObjectsCount();
    const quint64 values = m_context->value()->allObjectsCount();
    // Removal goes down through the levels: the row, its three properties, the four values under
    // them, its help link and its rectangle.
    m_context->removeConfigById(100);
    EXPECT_EQ(m_context->configRowWithId(100), nullptr);
    EXPECT_EQ(m_context->property()->allObjectsCount(), properties - 3);
    EXPECT_EQ(m_context->value()->allObjectsCount(), values - 4);
    // The help link is looked up by 1000, the key that row 100 hands to its children, and not by
    // the row's own id 100.
    EXPECT_EQ(m_context->helpLinkURLWithRowId(1000), QString());
    EXPECT_EQ(m_context->rectangleSize()->allObjectsCount(), 1u);

    // This position is that of row 101, so the row is removed by where it stands instead of by its
    // id.
    m_context->removeConfigByDocType("Baptism", "single", 0, "line");
    EXPECT_EQ(m_context->configRowWithId(101), nullptr);
    // An unknown id removes nothing. The fixture has eight rows, and the two real removals leave
    // six.
    m_context->removeConfigById(999);
    EXPECT_EQ(m_context->configRow()->allObjectsCount(), 6u);
}

TEST_F(VUKCDataContextTest, RemovingAFormTypeRemovesWhatBelongsToIt)
{
    readFixture();
    // The name is matched ignoring case here too. The fixture's section definition spells it
    // "baptism" and must go as well, though that is not the form type's exact name.
    m_context->removeDocument("BAPTISM");
    EXPECT_EQ(m_context->documentType("Baptism"), nullptr);
    EXPECT_EQ(m_context->configTable()->allObjectsCount(), 3u);
    EXPECT_EQ(m_context->configRow()->allObjectsCount(), 2u);
    // The zero counts show that no child records stay behind once their rows are gone; the
    // sections and rows that remain belong to other form types, such as row 200.
    EXPECT_EQ(m_context->property()->allObjectsCount(), 0u);
    EXPECT_EQ(m_context->value()->allObjectsCount(), 0u);
    EXPECT_EQ(m_context->helpLink()->allObjectsCount(), 0u);
    EXPECT_EQ(m_context->rectangleSize()->allObjectsCount(), 0u);
    EXPECT_EQ(m_context->sectionDefinition()->allObjectsCount(), 0u);
    EXPECT_EQ(m_context->referencePoints()->allObjectsCount(), 0u);
    EXPECT_TRUE(m_context->configRowWithId(200));
}

TEST_F(VUKCDataContextTest, FormTypeEdits)
{
    const VUKCDocumentTypePtr census = m_context->addDocumentType("Census", "Census 1851", false);
    // The simple-form flag is kept as the text "true" or "false", although the setters take a
    // boolean.
    EXPECT_EQ(census->isSimpleForm(), "false");
    EXPECT_GT(census->documentTypeId(), 0);
    // The copy gets an id of its own, and its simple-form flag comes from the last argument: true
    // here, while the source has false.
    const VUKCDocumentTypePtr copy = m_context->dublicateDocumentType("Census", "Census Copy", "Copy", true);
    EXPECT_NE(copy->documentTypeId(), census->documentTypeId());
    EXPECT_TRUE(copy->configTables().isEmpty());
    EXPECT_TRUE(m_context->isDocumentTypeSimpleForm("census copy"));

    // Renaming changes only the display name. The name "Census" is the key other records refer to,
    // so it stays as it was and the form type is still found by it.
    EXPECT_EQ(m_context->renameDocumentType("census", "Census of 1851"), census);
    EXPECT_EQ(census->name(), "Census");
    EXPECT_EQ(m_context->documentTypeDisplayName("Census"), "Census of 1851");
    EXPECT_EQ(m_context->renameDocumentType("Missing", "x"), nullptr);

    m_context->setDocumentTypeDescription("Census", "Households");
    m_context->setSampleImageFileName("Census", "census.png");
    m_context->setDocumentTypeSimpleForm("Census", true);
    // Setters don't make a missing form type; the count of 2 at the end covers only Census and its
    // copy.
    m_context->setDocumentTypeSimpleForm("Missing", true);
    EXPECT_EQ(m_context->documentTypeDescription("Census"), "Households");
    EXPECT_EQ(m_context->sampleImageFileName("Census"), "census.png");
    EXPECT_EQ(census->isSimpleForm(), "true");
    EXPECT_EQ(m_context->documentType()->allObjectsCount(), 2u);
}

TEST_F(VUKCDataContextTest, ProjectInformationEdits)
{
    m_context->setProjectInfoID("p7");
    // The id is matched ignoring case, so no second project is made, but unlike a form type's name
    // the stored id takes the new spelling.
    m_context->setProjectInfoID("P7");
    EXPECT_EQ(m_context->projectInfo()->allObjectsCount(), 1u);
    EXPECT_EQ(m_context->projectInfo("p7")->projectID(), "P7");

    m_context->setProjectIdInfoName("P7", "Seven");
    m_context->setProjectIdOverview("P7", "First");
    // An empty overview does not clear the old one, and a project id that is not known is passed
    // over without making a record.
    m_context->setProjectIdOverview("P7", "");
    m_context->setProjectIdOverview("P8", "Lost");
    EXPECT_EQ(m_context->projectInfoNameWithId("p7"), "Seven");
    EXPECT_EQ(m_context->projectIdInfoOverview("P7"), "First");
    EXPECT_TRUE(m_context->projectIdInfoOverview("P8").isNull());
    EXPECT_EQ(m_context->projectInfoNameWithId("P8"), "");

    // The four texts are x, y, width and height; the first two come back as the location and the
    // last two as the size.
    m_context->setIdentifierRectangleCoordx("1.5", "2", "30", "40");
    EXPECT_EQ(m_context->identifierRectLocation(), QPointF(1.5, 2));
    EXPECT_EQ(m_context->identifierRectSize(), QSizeF(30, 40));
}

TEST_F(VUKCDataContextTest, HelpLinksAreOnlyChangedWhenTheyExist)
{
    // Setting an address does not make a link. It has to be added first, and that works for row id
    // 5 even though this context holds no rows.
    m_context->setHelpLinkByRowId(5, "https://example.org/a");
    EXPECT_EQ(m_context->helpLink()->allObjectsCount(), 0u);
    m_context->addVUKCHelpLinkConfigRowId(5);
    m_context->setHelpLinkByRowId(5, "https://example.org/b");
    // An empty address is ignored, so the earlier one stays.
    m_context->setHelpLinkByRowId(5, "");
    EXPECT_EQ(m_context->helpLinkURLWithRowId(5), "https://example.org/b");
    EXPECT_EQ(m_context->helpLinkByRowId(5), m_context->helpLink(5));
}

TEST_F(VUKCDataContextTest, ValuesAreUpdatedByNameIgnoringCaseOrAdded)
{
    readFixture();
    const VUKCPropertyPtr numRange = m_context->propertyWithRowId(101, "NUMRANGE");
    ASSERT_TRUE(numRange);
    // The existing value is found in spite of the capitals and takes over the caller's spelling of
    // the name. The size stays at 2, whereas "step" matches nothing and is added as a third.
    const VUKCValuePtr max = m_context->setValueByProperty(numRange.get(), "MAX", "1950");
    EXPECT_EQ(max->name(), "MAX");
    EXPECT_EQ(max->value(), "1950");
    EXPECT_EQ(numRange->values().size(), 2);
    m_context->setValueByProperty(numRange.get(), "step", "1");
    EXPECT_EQ(numRange->values().size(), 3);
    EXPECT_EQ(m_context->getValueForProperty(numRange.get(), "Step")->value(), "1");
    EXPECT_EQ(m_context->getValueForProperty(nullptr, "step"), nullptr);
    EXPECT_EQ(m_context->addPropertyWithConfigRow(nullptr, "x"), nullptr);
}

TEST_F(VUKCDataContextTest, SectionsAreMadeForExistingFormTypes)
{
    readFixture();
    // The readings are optional numbers: 0.5 and 12 are stored as the expected quality and audit
    // percentage, and one passed as nullopt stays unset instead of becoming 0.
    const VUKCConfigTablePtr section = m_context->addConfigTableWithDocType(
        m_context->documentType("Burial Extra").get(), "table", 0.5, std::nullopt, std::nullopt, 12);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->documentTypeId(), 3);
    EXPECT_EQ(section->expectedQuality(), std::optional<double>(0.5));
    EXPECT_EQ(section->confidence(), std::nullopt);
    EXPECT_EQ(section->auditPercent(), std::optional<double>(12));
    EXPECT_EQ(m_context->configTableForDocType("burial extra", "Table"), section);
    // A section needs a form type to belong to, so a null one gives null.
    EXPECT_EQ(m_context->addConfigTableWithDocType(nullptr, "table", 1, 1, 1, 1), nullptr);
}
