/*
 * Checks the model that lists the fields of one form type in groups, against a small configuration
 * that is written to a file and loaded afresh for each test. The fixture loads the configuration
 * and hands it to the model before a test sets a type. One test flattens the rows to text and
 * compares that for several types; the other looks at the item flags and counts resets. A model
 * tester is attached throughout and aborts the run when the model breaks the rules of Qt item
 * models.
 */
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKListFormFieldsController.h"
#include "VUKTestFiles.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// "Census": header lines stored out of order, a header column that is not a
// field, record columns. "Notes": header lines only. "None": no fields.
const char kListFormConfiguration[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <DocumentType documentTypeId="1" name="Census">
    <ConfigTable configTableId="10" type="single" name="Header">
      <ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="1" configRowId="101" order="1" type="line" headerText="Parish"/>
      <ConfigRow oid="2" configRowId="102" order="0" type="line" headerText="Year"/>
    </ConfigTable>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="3" configRowId="110" order="0" type="column" headerText="Surname"/>
      <ConfigRow oid="4" configRowId="111" order="1" type="column"/>
    </ConfigTable>
  </DocumentType>
  <DocumentType documentTypeId="2" name="Notes">
    <ConfigTable configTableId="20" type="single" name="Header">
      <ConfigRow oid="5" configRowId="200" order="0" type="line" headerText="Remark"/>
    </ConfigTable>
  </DocumentType>
  <DocumentType documentTypeId="3" name="None"/>
</ProjectConfiguration>
)";

// The rows as "group: field, field".
QStringList shown(const QAbstractItemModel &model)
{
    // Reads two levels, the groups and the fields under each. A field without text still takes its
    // place, so it shows as nothing after the comma.
    QStringList rows;
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        QStringList fields;
        for (int f = 0; f < model.rowCount(group); ++f)
            fields.append(model.index(f, 0, group).data().toString());
        rows.append(group.data().toString() + QStringLiteral(": ") + fields.join(QStringLiteral(", ")));
    }
    return rows;
}

class ListFormFieldsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString path = m_folder.filePath(QStringLiteral("P1_config.xml"));
        // A fatal failure here keeps the test body from running, so no test works on a
        // configuration that was not written or loaded.
        ASSERT_TRUE(VUKTestFiles::writeFile(path, kListFormConfiguration));
        m_config = std::make_unique<VUKCConfigManager>(path);
        ASSERT_FALSE(m_config->lastLoadFailed());
        m_list.setConfigData(m_config.get());
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // tester goes before the model it watches, and the model before the configuration it was
    // given.
    QTemporaryDir m_folder;
    std::unique_ptr<VUKCConfigManager> m_config;
    VUKListFormFieldsController m_list;
    QAbstractItemModelTester m_tester{&m_list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(ListFormFieldsTest, GroupsListTheFieldsOfTheTypeInTheirOrder)
{
    // The group headings are read from the bundle, so a change of their wording does not break the
    // test.
    const QString header = VUKBundle::text("HeaderFields", VUKBundle::MissingKey::EmptyText) + QStringLiteral(": ");
    const QString records = VUKBundle::text("RecordsFields", VUKBundle::MissingKey::EmptyText) + QStringLiteral(": ");
    // For "Census" the header group must read "Year, Parish", because Year has order 0 and Parish
    // order 1, though the file has them the other way round. The column row in that table is left
    // out. The second record column has no header text, hence the trailing comma and space after
    // "Surname".
    const struct {
        const char *fault;
        QString type;
        QStringList rows;
    } cases[] = {
        {"header fields in file order, or a header column listed", QStringLiteral("Census"),
            {header + QStringLiteral("Year, Parish"), records + QStringLiteral("Surname, ")}},
        {"an empty records group shown", QStringLiteral("Notes"), {header + QStringLiteral("Remark")}},
        {"a type without fields shows groups", QStringLiteral("None"), {}},
        {"an unknown type lists something", QStringLiteral("Marriage"), {}},
        {"no type keeps the previous list", QString(), {}},
    };
    for (const auto &c : cases) {
        // Each case starts from a filled list, so an empty result shows that the old rows were
        // removed and not that there never were any.
        m_list.setDocType(QStringLiteral("Census"));
        m_list.setDocType(c.type);
        EXPECT_EQ(
            shown(m_list).join(QStringLiteral(" | ")).toStdString(), c.rows.join(QStringLiteral(" | ")).toStdString())
            << c.fault;
    }
}

TEST_F(ListFormFieldsTest, RowsCannotBeSelectedAndAnUnchangedTypeKeepsTheList)
{
    m_list.setDocType(QStringLiteral("Census"));
    const QModelIndex group = m_list.index(0, 0);
    EXPECT_FALSE(m_list.flags(group) & Qt::ItemIsSelectable);
    EXPECT_FALSE(m_list.flags(m_list.index(0, 0, group)) & Qt::ItemIsSelectable);

    // The spy is made after the first type is set, so the reset from that call is not counted.
    QSignalSpy resets(&m_list, &QAbstractItemModel::modelReset);
    m_list.setDocType(QStringLiteral("Census"));
    EXPECT_EQ(resets.count(), 0) << "the same type again";
    m_list.setDocType(QString());
    EXPECT_EQ(resets.count(), 1);
    // This asks for a null string, not just an empty one, so the model must keep the difference.
    EXPECT_TRUE(m_list.docType().isNull());
}
