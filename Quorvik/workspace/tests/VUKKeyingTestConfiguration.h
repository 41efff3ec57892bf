#pragma once

#include "VUKCConfigManager.h"

#include <QRectF>
#include <QString>
#include <QStringList>

// A project configuration built in memory for the keying tests: one form
// type with a single (header) section and a table (record) section, rows
// added in order (their order is their position), properties in the order
// they are given.
class VUKKeyingTestConfiguration {
public:
    static const QString DocType; // "Census"

    VUKKeyingTestConfiguration();

    VUKCConfigManager &manager() { return m_manager; }

    // A header field (a line row of the single section) / a record column;
    // answers the row id.
    qint64 addHeaderField(const QString &header, const QRectF &rect = {});
    qint64 addColumn(const QString &header, const QRectF &rect = {});

    // The rules in this order, each a value of the property "validation"
    // whose value names sort against that order.
    void setRules(qint64 rowId, const QStringList &rules);
    // One value of a property (made when missing).
    void setParameter(qint64 rowId, const QString &property, const QString &name, const QString &value);

private:
    qint64 addRow(VUKCConfigTableTypes table, VUKCConfigRowTypes rowType, const QString &header, const QRectF &rect);

    VUKCConfigManager m_manager;
};
