/*
 * Assembles one form type through calls on the configuration manager. The constructor makes the
 * type and then its two tables, which must exist before rows are added to them. Both kinds of
 * field go through one helper that answers a row id, and the setters use that id to find the row
 * again.
 */
#include "VUKKeyingTestConfiguration.h"

#include "VUKCConfigRow.h"

const QString VUKKeyingTestConfiguration::DocType = QStringLiteral("Census");

VUKKeyingTestConfiguration::VUKKeyingTestConfiguration()
{
    m_manager.setConfigFileName(QStringLiteral(""));
    m_manager.addDocumentTypeByDocType(DocType, DocType, true);
    m_manager.setConfigTableRowByDocType(DocType, VUKCConfigTableTypeSingle);
    m_manager.setConfigTableRowByDocType(DocType, VUKCConfigTableTypeTable);
}

qint64 VUKKeyingTestConfiguration::addHeaderField(const QString &header, const QRectF &rect)
{
    return addRow(VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine, header, rect);
}

qint64 VUKKeyingTestConfiguration::addColumn(const QString &header, const QRectF &rect)
{
    return addRow(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn, header, rect);
}

qint64 VUKKeyingTestConfiguration::addRow(
    VUKCConfigTableTypes table, VUKCConfigRowTypes rowType, const QString &header, const QRectF &rect)
{
    const qint64 id
        = m_manager.addConfigRowWithDocType(DocType, table, rowType, false, header, QString(), QString(), QString(), 0);
    // A rectangle without width and height, the default, leaves the row without coordinates.
    // Others are rounded to whole numbers, so 10.6 becomes 11.
    if (!rect.isNull())
        m_manager.setLineCoordByConfigRowId(id, rect.toRect());
    return id;
}

void VUKKeyingTestConfiguration::setRules(qint64 rowId, const QStringList &rules)
{
    // Three rules are named rule99, rule98 and rule97, so reading them back sorted by name would
    // reverse them. This holds for up to 90 rules; after rule10 comes rule9, which sorts behind
    // it.
    for (qsizetype i = 0; i < rules.size(); ++i)
        setParameter(rowId, QStringLiteral("validation"), QStringLiteral("rule%1").arg(99 - i), rules.at(i));
}

void VUKKeyingTestConfiguration::setParameter(
    qint64 rowId, const QString &property, const QString &name, const QString &value)
{
    const VUKCConfigRowPtr row = m_manager.configRowThowIfNullWithConfigRowId(rowId);
    m_manager.setProperty(row.get(), property, {{name, value}});
}
