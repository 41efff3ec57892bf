// The manager's editing operations, on the fixture and on a configuration
// built from nothing and saved.
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKCConfigTable.h"
#include "VUKCDataContext.h"
#include "VUKCReferencePoints.h"
#include "VUKCSectionDefinition.h"
#include "VUKCTestFolder.h"
#include "VUKDDataManager.h"

namespace {

// A row is addressed by form type, section type, order and row type; these stand for the two
// types.
constexpr VUKCConfigTableTypes kSingle = VUKCConfigTableTypeSingle;
constexpr VUKCConfigTableTypes kTable = VUKCConfigTableTypeTable;
constexpr VUKCConfigRowTypes kColumn = VUKCConfigRowTypeColumn;
constexpr VUKCConfigRowTypes kLine = VUKCConfigRowTypeLine;

// Each test gets its own manager on a copy of the fixture, so edits in one test do not reach
// another. Form types such as Baptism and Burial and row ids such as 100 or 110 come from that
// fixture.
class VUKCConfigEditingTest : public VUKCTestFolder {
protected:
    void SetUp() override { m_manager = std::make_unique<VUKCConfigManager>(copyFixture()); }

    // Collects the orders in the sequence in which the manager returns the rows, so a test checks
    // the sorting as well as the numbers. A missing section and a section without rows both give
    // an empty list here.
    QList<qint64> orders(const QString &docType, VUKCConfigTableTypes tableType, VUKCConfigRowTypes rowType)
    {
        QList<qint64> list;
        for (const VUKCConfigRowPtr &row :
            m_manager->configRowsForDocType(docType, tableType, rowType).value_or(VUKCConfigRowList()))
            list.append(row->order());
        return list;
    }

    // Adds an unaudited column row with nothing but a header text and returns its id, whether or
    // not the form type has a table section to take it.
    qint64 addColumn(const QString &docType, const QString &header)
    {
        return m_manager->addConfigRowWithDocType(docType, kTable, kColumn, false, header, "", "", "", 0);
    }

    std::unique_ptr<VUKCConfigManager> m_manager;
};

} // namespace

TEST_F(VUKCConfigEditingTest, AddedRowsTakeTheNextOrder)
{
    // The table section's column rows have orders 0, 1 and 2: move one to 4.
    m_manager->editConfigRowAttributeByConfigRowId(110, "order", qint64(4));
    // This edit finds its row by position and moves it from 0 to -5. Row 110 stood at 2, so the
    // section now holds -5, 1 and 4.
    m_manager->editConfigRowAttributeByDocType("Baptism", kTable, 0, kColumn, "order", qint64(-5));
    const qint64 added = addColumn("Baptism", "Father");
    // A new row takes the highest order plus one, not the number of rows: 4 + 1 = 5, although only
    // three rows were there.
    EXPECT_EQ(orders("Baptism", kTable, kColumn), QList<qint64>({-5, 1, 4, 5}));
    EXPECT_EQ(m_manager->configRowIdForDocType("Baptism", kTable, 5, kColumn), added);
    // Row ids go up by one with each addition, and Mother is added straight after Father.
    EXPECT_EQ(m_manager->setConfigRowByDocType("Baptism", kTable, kColumn, true, "Mother", "", "", "", 0), added + 1);

    // The first row of an empty section gets 0; without the section it
    // belongs to none.
    const qint64 first = addColumn("Burial", "Name");
    EXPECT_EQ(orders("Burial", kTable, kColumn), QList<qint64>({0}));
    const qint64 lost = addColumn("Burial Extra", "Name");
    // The row exists and is found by its id even though configTableId 0 ties it to no section.
    EXPECT_EQ(m_manager->configRowThowIfNullWithConfigRowId(lost)->configTableId(), 0);
    EXPECT_NE(first, lost);
}

TEST_F(VUKCConfigEditingTest, NewSingleSectionGetsTheDefaultRows)
{
    // An argument of std::nullopt leaves its attribute unset, so only the confidence is given
    // here. The new section comes with two unaudited text rows, Field Name first and Value at
    // order 1.
    const VUKCConfigTablePtr section
        = m_manager->addConfigTableRowByDocType("Burial Extra", kSingle, std::nullopt, 0.8, std::nullopt, std::nullopt);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->confidence(), std::optional<double>(0.8));
    const std::optional<VUKCConfigRowList> rows = m_manager->configRowsForDocType("Burial Extra", kSingle, kColumn);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0)->headerText(), "Field Name");
    EXPECT_EQ(rows->at(0)->dataPropertyName(), "FieldName");
    EXPECT_EQ(rows->at(1)->headerText(), "Value");
    EXPECT_EQ(rows->at(1)->order(), 1);
    for (const VUKCConfigRowPtr &row : *rows) {
        EXPECT_FALSE(row->audit());
        // The id these calls take is oid(), not configRowId().
        EXPECT_EQ(m_manager->propertyWithConfigRowId(row->oid(), "dataType"),
            VUKCPropertyDictionary({{"dataType", "string"}}));
    }

    // A table section gets no rows, and a missing form type no section.
    m_manager->setConfigTableRowByDocType("Burial Extra", kTable);
    // An empty list, not std::nullopt, shows that the section itself was made.
    EXPECT_EQ(m_manager->configRowsForDocType("Burial Extra", kTable, kColumn), VUKCConfigRowList());
    EXPECT_EQ(m_manager->addConfigTableRowByDocType("Missing", kSingle, 1, 1, 1, 1), nullptr);
    EXPECT_EQ(m_manager->tableTypeListForDocType("Burial Extra"), QStringList({"single", "table"}));
}

TEST_F(VUKCConfigEditingTest, SettingTheAuditPercentageReplacesTheSection)
{
    // Holding the old pointer keeps the record alive after its removal, so it can still be
    // compared with the new section and asked for its context, which is null once it has left the
    // configuration.
    const VUKCConfigTablePtr old = m_manager->configDataContext()->configTableForDocType("Baptism", "table");
    m_manager->setConfigTableRowByDocType("Baptism", kTable, 7.5);

    const VUKCConfigTablePtr replaced = m_manager->configDataContext()->configTableForDocType("Baptism", "table");
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced, old);
    EXPECT_EQ(old->context(), nullptr);
    EXPECT_EQ(replaced->auditPercent(), std::optional<double>(7.5));
    // The call with one number sets the audit percentage alone; the new section has neither
    // quality nor confidence.
    EXPECT_EQ(replaced->expectedQuality(), std::nullopt);
    EXPECT_EQ(replaced->confidence(), std::nullopt);
    // The rows pass to the new section with their properties: the headers keep their order, and
    // the picklist of the row at order 2 still has three entries.
    EXPECT_EQ(m_manager->columnHeadersForDocType("Baptism", kTable, kColumn),
        QStringList({"Given Name", "Birth Date", "Surname"}));
    EXPECT_EQ(m_manager->propertyForDocType("Baptism", kTable, 2, kColumn, "picklist")->size(), 3);
    EXPECT_EQ(m_manager->tableTypeListForDocType("Baptism"), QStringList({"single", "table"}));

    // With three numbers the last one is the confidence margin, and the audit percentage is left
    // unset.
    m_manager->setConfigTableRowByDocType("Baptism", kSingle, 0.5, 0.25, 0.125);
    const VUKCConfigTablePtr single = m_manager->configDataContext()->configTableForDocType("Baptism", "single");
    EXPECT_EQ(single->confidenceMargin(), std::optional<double>(0.125));
    EXPECT_EQ(single->auditPercent(), std::nullopt);
    EXPECT_EQ(m_manager->configRowsForDocType("Baptism", kSingle, kLine)->size(), 3);
}

TEST_F(VUKCConfigEditingTest, RowEditsByPositionAndById)
{
    // No row stands at order 7 yet, so the edit makes one from all the values given.
    m_manager->editConfigRowByDocType("Baptism", kSingle, 7, kLine, true, "Vicar", "VicarName", "help", "tip", 2);
    const qint64 made = m_manager->configRowIdForDocType("Baptism", kSingle, 7, kLine);
    // -1 is the answer for a position without a row.
    ASSERT_NE(made, -1);
    EXPECT_EQ(m_manager->dataPropertyNameWithConfigRowId(made), "VicarName");

    // A second edit at the same position changes the existing row and keeps its id. The header
    // becomes Curate, but the data property name Other is ignored, because this call sets that
    // name only on a row it makes.
    m_manager->editConfigRowByDocType("Baptism", kSingle, 7, kLine, false, "Curate", "Other", "", "", 0);
    EXPECT_EQ(m_manager->configRowIdForDocType("Baptism", kSingle, 7, kLine), made);
    EXPECT_EQ(m_manager->dataPropertyNameWithConfigRowId(made), "VicarName");
    EXPECT_EQ(m_manager->configRowAttributeWithConfigRowId(made, "headerText", QString()), "Curate");

    // Editing by id takes no data property name; the texts are header, context help and tool tip,
    // followed by the allowed failure percentage.
    m_manager->editConfigRowByConfigRowId(made, true, "Priest", "context", "tool", 9);
    EXPECT_EQ(m_manager->configRowAttributeWithConfigRowId(made, "ToolTip", QString()), "tool");
    EXPECT_EQ(m_manager->integerConfigRowAttributeWithConfigRowId(made, "failPercentAllowed", 0), 9);
    EXPECT_TRUE(m_manager->boolConfigRowAttributeWithConfigRowId(made, "audit", false));

    const VUKCConfigRowPtr row = m_manager->configRowThowIfNullWithConfigRowId(made);
    // The name is taken from the header text, which the edit by id left as Priest, and replaces
    // VicarName. A null row gives a null text.
    EXPECT_EQ(m_manager->setDataPropertyNameByConfigRow(row.get()), "Priest");
    EXPECT_EQ(row->dataPropertyName(), "Priest");
    EXPECT_TRUE(m_manager->setDataPropertyNameByConfigRow(nullptr).isNull());
}

TEST_F(VUKCConfigEditingTest, RowsAreRemovedByPositionOrById)
{
    // Rows are removed by row id, here 100, while help links are found by configRowId, here 1000;
    // after the removal that link answers nothing. The lookup returns null for an unknown id and
    // does not throw.
    m_manager->removeConfigRowByRowId(100);
    EXPECT_EQ(m_manager->configRowThowIfNullWithConfigRowId(100), nullptr);
    EXPECT_EQ(m_manager->helpLinkUlrByConfigRowId(1000), QString());
    m_manager->removeConfigRowByDocType("Baptism", kTable, 2, kColumn);
    EXPECT_EQ(
        m_manager->columnHeadersForDocType("Baptism", kTable, kColumn), QStringList({"Given Name", "Birth Date"}));
    // Nothing is left at order 2, so this second removal changes nothing. The single section is
    // down to two line rows because row 100 was one of its three.
    m_manager->removeConfigRowByDocType("Baptism", kTable, 2, kColumn);
    EXPECT_EQ(m_manager->configRowsForDocType("Baptism", kSingle, kLine)->size(), 2);
}

TEST_F(VUKCConfigEditingTest, FocusRectangles)
{
    // The setters store the new rectangle and return the former one; an all-zero rectangle means
    // that there was none.
    EXPECT_EQ(m_manager->setHeaderFocusRectangleByDocType("Baptism", 1, QRectF(1, 2, 3, 4)), QRectF(10, 20, 300, 40));
    EXPECT_EQ(m_manager->headerFocusRectangleForDocType("Baptism", 1), QRectF(1, 2, 3, 4));
    EXPECT_EQ(m_manager->setRecordFocusRectangle("Baptism", 0, QRectF(5, 6, 7, 8)), QRectF());
    EXPECT_EQ(m_manager->recordFocusRectangleForDocType("Baptism", 0), QRectF(5, 6, 7, 8));

    // The next four calls each name a place that does not exist. The count must stay the same, so
    // that no rectangle is left behind without a row.
    const quint64 count = m_manager->configDataContext()->rectangleSize()->allObjectsCount();
    EXPECT_EQ(m_manager->setHeaderFocusRectangleByDocType("Baptism", 9, QRectF(1, 1, 1, 1)), QRectF());
    EXPECT_EQ(m_manager->setRecordFocusRectangle("Missing", 0, QRectF(1, 1, 1, 1)), QRectF());
    m_manager->setLineCoordByDocType("Baptism", kTable, 9, kColumn, QRect(1, 1, 1, 1));
    m_manager->setLineCoordByConfigRowId(999, QRect(1, 1, 1, 1));
    EXPECT_EQ(m_manager->configDataContext()->rectangleSize()->allObjectsCount(), count);

    m_manager->setLineCoordByConfigRowId(102, QRect(20, 30, 40, 50));
    // Line coordinates and record focus rectangles are the same data: the column row at order 1 of
    // the table section answers as record rectangle 1.
    m_manager->setLineCoordByDocType("Baptism", kTable, 1, kColumn, QRect(2, 3, 4, 5));
    EXPECT_EQ(m_manager->lineCoordByConfigRowId(102), QRectF(20, 30, 40, 50));
    EXPECT_EQ(m_manager->recordFocusRectangleForDocType("Baptism", 1), QRectF(2, 3, 4, 5));
}

TEST_F(VUKCConfigEditingTest, Properties)
{
    const VUKCConfigRowPtr row = m_manager->configRowThowIfNullWithConfigRowId(101);
    // The property is found ignoring case and the entries are merged into it: Max becomes 1950,
    // step is added, and min keeps 1500 although the call does not mention it.
    m_manager->setProperty(row.get(), "NUMRANGE", {{"Max", "1950"}, {"step", "5"}});
    EXPECT_EQ(m_manager->propertyWithConfigRowId(101, "numRange"),
        VUKCPropertyDictionary({{"Max", "1950"}, {"min", "1500"}, {"step", "5"}}));

    m_manager->setProperty(row.get(), "casing", {{"casing", "UPPER"}});
    EXPECT_EQ(m_manager->singlePropertyWithConfigRowId(101, "casing", 0), "UPPER");
    m_manager->setProperty(nullptr, "casing", {{"casing", "LOWER"}});

    // The same name is used twice, once by id and once by row; index 0 goes on answering the first
    // text, years.
    m_manager->addSinglePropertyByconfigRowId(101, "dictionary", "years");
    m_manager->addSinglePropertyByconfigRow(row.get(), "dictionary", "later");
    m_manager->addSinglePropertyByconfigRowId(999, "dictionary", "lost");
    EXPECT_EQ(m_manager->singlePropertyWithConfigRowId(101, "dictionary", 0), "years");
    // Calls for a null row or for the unknown id 999 must not show up in this count.
    EXPECT_EQ(row->properties().size(), 6);

    // Attribute names ignore case too: written as toolTip, read back as ToolTip.
    m_manager->setAttribute(row.get(), "toolTip", QString("A year"));
    m_manager->setAttribute(nullptr, "toolTip", QString("lost"));
    EXPECT_EQ(m_manager->configRowAttributeWithConfigRowId(101, "ToolTip", QString()), "A year");
}

TEST_F(VUKCConfigEditingTest, FormTypesSectionDefinitionsAndReferencePoints)
{
    // New form types go to the end of the list in the order they are made, so Marriage stands
    // before the copy Baptism 2.
    m_manager->addDocumentTypeByDocType("Marriage", "Marriages", false);
    m_manager->copyDocumentTypeForDocType("Baptism", "Baptism 2", "Baptisms again", true);
    // The lookup ignores case. Renaming changes the display name alone; the name used for lookups
    // stays Marriage.
    m_manager->renameDocumentTypeForDocType("marriage", "Weddings");
    m_manager->setDocumentTypeDescription("Marriage", "Banns and marriages");
    m_manager->setSampleImageFileNameByDocType("Marriage", "marriage.png");
    m_manager->removeDocumentTypeByDocType("Burial");
    EXPECT_EQ(m_manager->documentTypes(), QStringList({"Baptism", "Census Undefined", "Marriage", "Baptism 2"}));
    EXPECT_EQ(m_manager->documentTypeDisplayNameForDocType("Marriage"), "Weddings");
    EXPECT_EQ(m_manager->documentTypeDescriptionForDocType("Marriage"), "Banns and marriages");
    EXPECT_EQ(m_manager->sampleImageFileNameForDocType("Marriage"), "marriage.png");
    EXPECT_TRUE(m_manager->hasNoEntryFieldsForDocType("Baptism 2"));

    m_manager->setSectionDefinitionByDocTypeName("Marriage", "2", "1", "1", "0", "landscape");
    const VUKCSectionDefinitionPtr definition = m_manager->sectionDefinitionForDocTypeName("Marriage");
    EXPECT_EQ(definition->orientation(), "landscape");
    // A record's values go to the (first) definition of its form type name.
    const VUKCSectionDefinitionPtr baptism = m_manager->sectionDefinitionForDocTypeName("Baptism");
    // From here two definitions match Baptism ignoring case. The lookup keeps returning the
    // earlier one, and setSectionDefinition() copies the orientation and the pages into that
    // record instead of putting the passed one in its place.
    definition->setDocumentTypeName("BAPTISM");
    m_manager->setSectionDefinition(definition.get());
    EXPECT_EQ(m_manager->sectionDefinitionForDocTypeName("Baptism"), baptism);
    EXPECT_EQ(baptism->orientation(), "landscape");
    EXPECT_EQ(baptism->pages(), "2");

    m_manager->setImageReferenceSizeByDocType("Marriage", 1200, 1600);
    // Coordinates may be numbers or texts: 10.25 and the text 20.5 are both read as reals. Points
    // are numbered from 1, so point 1 is at index 0 of the list.
    m_manager->setImageReferencePointByDocType("Marriage", QVariant(10.25), QVariant("20.5"), 1, "Corner");
    // Setting point 5 must leave point 1 as it was.
    m_manager->setImageReferencePointByDocType("Marriage", 1, 1, 5);
    m_manager->setImageReferencePointByDocType("Baptism", 7, 8, 1);
    // A description can be set for point 2 although this test gives it no coordinates.
    m_manager->setPointDescriptionByDocType("Marriage", "Other corner", 2);
    EXPECT_EQ(m_manager->imageSizeForDocType("Marriage"), QSizeF(1200, 1600));
    EXPECT_EQ(m_manager->imageReferencePointsForDocType("Marriage").at(0), QPointF(10.25, 20.5));
    EXPECT_EQ(m_manager->pointDescriptionForDocType("Marriage", 1), "Corner");
    EXPECT_EQ(m_manager->pointDescriptionForDocType("Marriage", 2), "Other corner");
    EXPECT_EQ(m_manager->pointDescriptionForDocType("Baptism", 1), "");
    EXPECT_EQ(m_manager->imageReferencePointsForDocType("Baptism").at(0), QPointF(7, 8));
}

// A configuration built only by editing operations, saved, and read back.
TEST_F(VUKCConfigEditingTest, BuiltConfigurationSurvivesSaving)
{
    const QString path = pathOf("P900_config.xml");
    {
        VUKCConfigManager builder(path);
        builder.setConfigVersion("2");
        builder.setLanguageCode("SV");
        builder.setDefaultDocumentType("Census");
        builder.setPassedPercentToAudit(80);
        builder.setFailedPercentToAudit(20);
        builder.setProjectInfoId("P900");
        // Project ids match ignoring case: p900 names the project made just before.
        builder.setProjectInfoName("p900", "Census returns");
        builder.setProjectInfoOverviewByProjectId("P900", "Households of 1900");
        // An empty overview does not erase the former one, so Households of 1900 is what gets
        // saved.
        builder.setProjectInfoOverviewByProjectId("P900", "");
        builder.setIdentifierRectanglex("1", "2", "3", "4");
        // The order matters from here: the section needs its form type, the row needs its section,
        // and the property, rectangle and help link need the row. A row added before its section
        // would belong to none.
        builder.addDocumentTypeByDocType("Census", "Census 1900", false);
        builder.setConfigTableRowByDocType("Census", kTable, 10);
        const qint64 surname = builder.addConfigRowWithDocType(
            "Census", kTable, kColumn, true, "Surname", "Surname", "Family name", "As written", 5);
        builder.addSinglePropertyByconfigRowId(surname, "maxLength", "30");
        builder.setRecordFocusRectangle("Census", 0, QRectF(10, 20, 30, 40));
        // Help links are tied to configRowId(), not to the row id held in surname.
        builder.configDataContext()->addVUKCHelpLinkConfigRowId(
            builder.configRowThowIfNullWithConfigRowId(surname)->configRowId());
        builder.setHelpLinkUrlByConfigRowId(
            builder.configRowThowIfNullWithConfigRowId(surname)->configRowId(), "https://help.example/surname");
        EXPECT_TRUE(builder.save());
    }

    // The builder is gone by now, so what this second manager answers comes from the saved file.
    VUKCConfigManager reader(path);
    EXPECT_FALSE(reader.lastLoadFailed());
    EXPECT_EQ(reader.configVersion(), "2");
    EXPECT_EQ(reader.languageCode(), "SV");
    EXPECT_EQ(reader.defaultDocumentType(), "Census");
    EXPECT_EQ(reader.passedPercentToAudit(), 80);
    EXPECT_EQ(reader.failedPercentToAudit(), 20);
    EXPECT_EQ(reader.projectInfoNameWithProjectId("P900"), "Census returns");
    EXPECT_EQ(reader.projectInfoOverviewWithProjectId("P900"), "Households of 1900");
    EXPECT_EQ(reader.identifierRectSize(), QSizeF(3, 4));
    EXPECT_EQ(reader.documentTypeDisplayNameForDocType("census"), "Census 1900");
    // The percentage set as the number 10 comes back as the text 10, without decimals.
    EXPECT_EQ(reader.configTableRowAttributeForDocType("Census", kTable, "auditPercent", QVariant()), "10");
    // The first row added to a section has order 0, which is enough to find it again.
    const qint64 surname = reader.configRowIdForDocType("Census", kTable, 0, kColumn);
    ASSERT_NE(surname, -1);
    EXPECT_EQ(reader.auditConfigRowHeadersForDocType("Census", kTable, kColumn), QStringList({"Surname"}));
    EXPECT_EQ(reader.configRowAttributeWithConfigRowId(surname, "ContextHelp", QString()), "Family name");
    EXPECT_EQ(reader.singlePropertyForDocType("Census", kTable, 0, kColumn, "maxLength"), "30");
    EXPECT_EQ(reader.recordFocusRectangleForDocType("Census", 0), QRectF(10, 20, 30, 40));
    EXPECT_EQ(reader.helpLinkUlrByConfigRowId(reader.configRowThowIfNullWithConfigRowId(surname)->configRowId()),
        "https://help.example/surname");
}
