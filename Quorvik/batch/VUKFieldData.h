#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

// One grid cell as the batch data manager hands it to the keying grids (the
// display list) and takes it back from them (inserting a record): a plain
// value. A new cell is empty: numbers 0, texts none, the zero rectangle and
// point.
class VUKFieldData {
public:
    // The cell's text.
    const QString &value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    // The field's value before the reviewer changed it; "" when it has none.
    const QString &originalValue() const { return m_originalValue; }
    void setOriginalValue(const QString &originalValue) { m_originalValue = originalValue; }
    // The field's rectangle on the page image; the zero rectangle for none.
    const QRectF &focusRect() const { return m_focusRect; }
    void setFocusRect(const QRectF &focusRect) { m_focusRect = focusRect; }
    // 0 valid, 1 invalid, 2 overridden.
    qint32 currentValidationState() const { return m_currentValidationState; }
    void setCurrentValidationState(qint32 state) { m_currentValidationState = state; }
    // 0 pass, 1 fail, 2 not yet reviewed.
    qint32 currentAuditState() const { return m_currentAuditState; }
    void setCurrentAuditState(qint32 state) { m_currentAuditState = state; }
    // 0 none, 1 blank, 2 illegible.
    qint32 markedState() const { return m_markedState; }
    void setMarkedState(qint32 state) { m_markedState = state; }
    qint32 originalMarkedState() const { return m_originalMarkedState; }
    void setOriginalMarkedState(qint32 state) { m_originalMarkedState = state; }
    qint32 coordinateSystem() const { return m_coordinateSystem; }
    void setCoordinateSystem(qint32 coordinateSystem) { m_coordinateSystem = coordinateSystem; }
    // The stored field's key; 0 for a cell without one.
    qint64 fieldId() const { return m_fieldId; }
    void setFieldId(qint64 fieldId) { m_fieldId = fieldId; }
    // The key (oid) of the cell's column.
    qint64 columnId() const { return m_columnId; }
    void setColumnId(qint64 columnId) { m_columnId = columnId; }
    // The configuration row the cell's column was made from.
    qint64 refConfigColumnId() const { return m_refConfigColumnId; }
    void setRefConfigColumnId(qint64 refConfigColumnId) { m_refConfigColumnId = refConfigColumnId; }
    // The record guide of the cell's line: x its position, y its height on the
    // page image; the zero point for none.
    const QPointF &coordinate() const { return m_coordinate; }
    void setCoordinate(const QPointF &coordinate) { m_coordinate = coordinate; }

    friend bool operator==(const VUKFieldData &, const VUKFieldData &) = default;

private:
    QString m_value;
    QString m_originalValue;
    QRectF m_focusRect;
    qint32 m_currentValidationState = 0;
    qint32 m_currentAuditState = 0;
    qint32 m_markedState = 0;
    qint32 m_originalMarkedState = 0;
    qint32 m_coordinateSystem = 0;
    qint64 m_fieldId = 0;
    qint64 m_columnId = 0;
    qint64 m_refConfigColumnId = 0;
    QPointF m_coordinate;
};
