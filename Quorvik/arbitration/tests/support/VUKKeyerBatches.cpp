/*
 * Sets up two keyers' batches in a temporary folder, together with the form type description both
 * rely on. The constructor makes the files and managers, and addSection() then fills one keyer's
 * batch with header lines and records through the table and column helpers. Setup failures do not
 * stop anything: they are gathered in m_ok, which once false stays false.
 */
#include "VUKKeyerBatches.h"

#include "VUKBatchConstants.h"
#include "VUKBatchFile.h"
#include "VUKBatchRecord.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKExpectedColumn.h"
#include "VUKTable.h"

#include <QDir>

const QString VUKKeyerBatches::DocType = QStringLiteral("Census");
const QStringList VUKKeyerBatches::DefaultColumns
    = {QStringLiteral("Surname"), QStringLiteral("Given"), QStringLiteral("Age")};

namespace {
const QStringList HeaderLabels = {QStringLiteral("Document Day"), QStringLiteral("Document Month"),
    QStringLiteral("Document Year"), QStringLiteral("Document Place")};
}

VUKKeyerBatches::VUKKeyerBatches(const QStringList &columns) : m_columns(columns)
{
    m_ok = m_folder.isValid();
    m_config.setConfigFileName(QStringLiteral(""));
    describeFormType(m_config, m_columns);

    const QStringList images = {QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg")};
    for (const char *name : {"A", "B"}) {
        QDir(m_folder.path()).mkdir(QString::fromLatin1(name));
        const QString path = VUKBatchFile::batchFilePath(m_folder.filePath(QString::fromLatin1(name)));
        VUKError error;
        // After an earlier failure the file is not written, but the manager below is still made,
        // so both keyers have one in any case.
        m_ok = m_ok && VUKBatchFile::writeNewBatchFile(path, 42, QStringLiteral("Parish 1850"), images, &error);
        auto manager = std::make_unique<VUKDataManager>(path);
        m_ok = m_ok && !manager->lastReadFailed();
        manager->setDocType(DocType, 1);
        (name[0] == 'A' ? m_a : m_b) = std::move(manager);
    }
    m_batchInfo.setFilePath(m_folder.path());
    m_batchInfo.setCurrentDocIndex(1);
    m_batchInfo.setCurrentDocType(DocType);
}

// Header labels become lines of the single table and columns become columns of the detail table. A
// header label is passed twice, whereas "Surname" is passed as "Surname name" and "Surname", which
// keeps a column's two texts distinguishable.
void VUKKeyerBatches::describeFormType(VUKCConfigManager &config, const QStringList &columns)
{
    config.addDocumentTypeByDocType(DocType, DocType, true);
    config.setConfigTableRowByDocType(DocType, VUKCConfigTableTypeSingle);
    config.setConfigTableRowByDocType(DocType, VUKCConfigTableTypeTable);
    for (const QString &label : HeaderLabels)
        config.addConfigRowWithDocType(
            DocType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine, false, label, label, {}, {}, 0);
    for (const QString &column : columns)
        config.addConfigRowWithDocType(DocType, VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn, false,
            column + QStringLiteral(" name"), column, {}, {}, 0);
}

// Returns -1 and clears m_ok if there is no table, so callers get an id that matches no real table
// instead of a null pointer.
qint64 VUKKeyerBatches::addTable(VUKDataManager &manager, const QString &tableType, qint64 section)
{
    const VUKTablePtr table = manager.batchDC()->tableForDocIndex(1, DocType, tableType, section, true);
    m_ok = m_ok && table;
    return table ? table->tableId() : -1;
}

void VUKKeyerBatches::addColumn(
    VUKDataManager &manager, qint64 tableId, qint64 configRowId, qint64 order, const QString &name)
{
    VUKDDataManager *columns = manager.batchDC()->expectedColumnManager();
    const VUKExpectedColumnPtr column = VUKBatchRecord::as<VUKExpectedColumn>(columns->createObject());
    column->setTableId(tableId);
    // Ties the column to its row in the form type description; addSection() passes the same number
    // for this and for the order.
    column->setRefConfigColumnId(configRowId);
    column->setColumnOrder(order);
    column->setDataPropertyName(name);
    column->setHeaderText(name);
    columns->addObject(column);
}

// Returns the line ids in the order of the records, which lets a caller pair two keyers' lines by
// position. Without the header only the detail table is made.
QList<qint64> VUKKeyerBatches::addSection(
    int which, qint64 section, const QList<QStringList> &records, const QMap<QString, QString> &header, bool withHeader)
{
    VUKDataManager &manager = keyer(which);
    if (withHeader) {
        const qint64 headerId = addTable(manager, kVUKSingleTableType, section);
        addColumn(manager, headerId, 0, 0, QStringLiteral("FieldName"));
        addColumn(manager, headerId, 1, 1, QStringLiteral("Value"));
        for (qint64 order = 0; order < HeaderLabels.size(); ++order) {
            const QString &label = HeaderLabels.at(order);
            const qint64 lineId = manager.addLineWithTableId(headerId, order);
            manager.setFieldValueForLineId(lineId, 0, headerId, label, 0, false, 0);
            // Every label gets its line, but a value field is made only if the header map has that
            // label.
            if (header.contains(label))
                manager.setFieldValueForLineId(lineId, 1, headerId, header.value(label), 0, false, 0);
        }
    }
    const qint64 tableId = addTable(manager, kVUKDetailTableType, section);
    for (qint64 c = 0; c < m_columns.size(); ++c)
        addColumn(manager, tableId, c, c, m_columns.at(c));
    QList<qint64> lineIds;
    for (const QStringList &record : records) {
        const qint64 lineId = manager.addLineWithTableId(tableId);
        m_ok = m_ok && lineId >= 0;
        // Goes by the record's own length, so a short record leaves its last columns without any
        // field, which is not the same as an empty value.
        for (qint64 c = 0; c < record.size(); ++c) {
            const QString &value = record.at(c);
            // Two special texts stand for marks: "#BLANK" is stored as mark 1 and "#ILLEGIBLE" as
            // mark 2, both with empty text. Any other value, such as "Smith", is stored as it is
            // with mark 0.
            const qint32 mark = value == QStringLiteral("#BLANK") ? 1 : value == QStringLiteral("#ILLEGIBLE") ? 2 : 0;
            manager.setFieldValueForLineId(lineId, c, tableId, mark ? QString() : value, mark, false, 0);
        }
        lineIds.append(lineId);
    }
    return lineIds;
}
