#pragma once

#include "VUKFieldData.h"

#include <QList>

// One grid row of the display list: the Line's key (a negative number for a
// row that has no line) and one cell per column, in column order.
class VUKLineData {
public:
    VUKLineData(qint64 lineId, QList<VUKFieldData> fields) : m_lineId(lineId), m_fields(std::move(fields)) { }

    qint64 lineId() const { return m_lineId; }
    void setLineId(qint64 lineId) { m_lineId = lineId; }
    const QList<VUKFieldData> &fields() const { return m_fields; }
    void setFields(const QList<VUKFieldData> &fields) { m_fields = fields; }

private:
    qint64 m_lineId = 0;
    QList<VUKFieldData> m_fields;
};
