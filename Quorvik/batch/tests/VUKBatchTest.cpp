/*
 * Builds keying batches on disk and in memory for the tests derived from this fixture.
 * openNewBatch() writes a batch file into the temporary folder and points the manager at it; the
 * table, column and header helpers then add records through that manager and the data context it
 * hands out. Tables, columns and lines pass between the helpers as numeric ids, not as pointers.
 * The helpers work on whatever batch the manager holds at the time, so a test opens its batch
 * first and adds records afterwards.
 */
#include "VUKBatchTest.h"

#include "VUKBatchConstants.h"
#include "VUKBatchFile.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKKeyerValues.h"
#include "VUKLine.h"
#include "VUKTable.h"

#include <QFile>

namespace {

// What loadCensusAndBaptismConfiguration() writes.
const char kCensusAndBaptismConfiguration[] = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <Batch defaultDocumentType="Census"/>
  <DocumentType documentTypeId="1" name="Census">
    <ConfigTable configTableId="10" type="single" name="Header">
      <ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="1" configRowId="101" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="5" configRowId="105" order="0" type="line" headerText="Parish"/>
      <ConfigRow oid="6" configRowId="106" order="1" type="line" dataPropertyName="Year"/>
    </ConfigTable>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="10" configRowId="110" order="0" type="column" headerText="Surname" audit="true"/>
      <ConfigRow oid="11" configRowId="111" order="1" type="column" headerText="Age"/>
    </ConfigTable>
  </DocumentType>
  <DocumentType documentTypeId="2" name="Baptism">
    <ConfigTable configTableId="20" type="table" name="Records">
      <ConfigRow oid="20" configRowId="120" order="0" type="column" headerText="Surname"/>
      <ConfigRow oid="21" configRowId="121" order="1" type="column" headerText="Child"/>
      <ConfigRow oid="22" configRowId="122" order="2" type="column" headerText="age" dataPropertyName="age"/>
    </ConfigTable>
    <ConfigTable configTableId="21" type="single" name="Header">
      <ConfigRow oid="30" configRowId="130" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="31" configRowId="131" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="35" configRowId="135" order="0" type="line" headerText="Church"/>
      <ConfigRow oid="36" configRowId="136" order="1" type="line" headerText="parish" dataPropertyName="parish"/>
    </ConfigTable>
  </DocumentType>
</ProjectConfiguration>
)";

} // namespace

QString VUKBatchTest::batchPath() const
{
    // VUKBatchFile decides the file name, so openNewBatch() and reopen() meet at the same path.
    // QTemporaryDir removes the folder together with the fixture.
    return VUKBatchFile::batchFilePath(m_folder.path());
}

QString VUKBatchTest::write(const QString &name, const QByteArray &contents) const
{
    const QString path = pathOf(name);
    VUKTestFiles::writeFile(path, contents);
    return path;
}

void VUKBatchTest::openNewBatch(const QStringList &imageNames)
{
    VUKError error;
    // A fatal assertion returns from this helper only; the calling test carries on unless it asks
    // HasFatalFailure().
    ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(batchPath(), 42, QStringLiteral("Parish 1850"), imageNames, &error))
        << error.localizedDescription().toStdString();
    m_manager->setBatchFileName(batchPath());
    ASSERT_FALSE(m_manager->lastReadFailed());
}

void VUKBatchTest::reopen()
{
    // The save has to come first: the next manager knows only what is in the file, so unsaved
    // records would be lost.
    ASSERT_TRUE(m_manager->saveBatch());
    // The new manager is complete before the assignment destroys the old one. A reference taken
    // from manager() earlier dangles from here on and must be fetched again.
    m_manager = std::make_unique<VUKDataManager>(batchPath());
    ASSERT_FALSE(m_manager->lastReadFailed());
}

std::unique_ptr<VUKCConfigManager> VUKBatchTest::loadCensusAndBaptismConfiguration() const
{
    return std::make_unique<VUKCConfigManager>(write("P1_config.xml", kCensusAndBaptismConfiguration));
}

VUKDataContext &VUKBatchTest::context()
{
    VUKDataContext *context = m_manager->batchDC();
    EXPECT_NE(context, nullptr);
    return *context;
}

VUKKeyerValues VUKBatchTest::keyerValues()
{
    // Built over the context of the current manager, so ask for it again after reopen().
    return VUKKeyerValues(context());
}

qint64 VUKBatchTest::addTable(qint64 docIndex, const QString &tableType, qint64 section)
{
    // The form type is read from the document at the time of the call, so setDocType() has to run
    // before this for the table to land under the intended type. The final true asks for the table
    // to be made when it is missing.
    const VUKTablePtr table
        = context().tableForDocIndex(docIndex, m_manager->docTypeForDocIndex(docIndex), tableType, section, true);
    // EXPECT_TRUE records the failure without leaving the function, as ASSERT_TRUE needs a
    // function returning void; the caller then gets -1 as the id.
    EXPECT_TRUE(table);
    return table ? table->tableId() : -1;
}

qint64 VUKBatchTest::addColumn(
    qint64 tableId, qint64 configRowId, qint64 columnOrder, const QString &dataPropertyName, const QString &headerText)
{
    VUKDDataManager *columns = context().expectedColumnManager();
    const VUKExpectedColumnPtr column = VUKBatchRecord::as<VUKExpectedColumn>(columns->createObject());
    column->setTableId(tableId);
    column->setRefConfigColumnId(configRowId);
    column->setColumnOrder(columnOrder);
    column->setDataPropertyName(dataPropertyName);
    // isNull() tells an omitted argument from an explicit empty text: QString() falls back to the
    // data name, while "" stays an empty header.
    column->setHeaderText(headerText.isNull() ? dataPropertyName : headerText);
    columns->addObject(column);
    return column->oid();
}

VUKLinePtr VUKBatchTest::line(qint64 lineId)
{
    return context().lineWithLineId(lineId);
}

VUKFieldPtr VUKBatchTest::field(qint64 fieldId)
{
    return context().fieldWithFieldId(fieldId);
}

// The two columns are made before the lines because labels are stored by column position 0. With
// {"Parish", "Year"} the table gets lines of order 0 and 1, each with a label field; nothing is
// stored in the value column, position 1, which a test fills itself when it needs a value.
qint64 VUKBatchTest::addHeader(qint64 docIndex, const QStringList &labels, qint64 section)
{
    const qint64 tableId = addTable(docIndex, kVUKSingleTableType, section);
    addColumn(tableId, 0, 0, QStringLiteral("FieldName"));
    addColumn(tableId, 1, 1, QStringLiteral("Value"));
    for (qint64 order = 0; order < labels.size(); ++order) {
        const qint64 lineId = m_manager->addLineWithTableId(tableId, order);
        const qint64 labelId = m_manager->setFieldValueForLineId(lineId, 0, tableId, labels.at(order), 0, false, 2);
        // The data name is set on the record afterwards, found again by the id the setter
        // returned. Lookups of header values report each value under the data name of its line's
        // label.
        if (const VUKFieldPtr label = m_manager->fieldWithFieldId(labelId))
            label->setDataPropertyName(labels.at(order));
    }
    return tableId;
}
