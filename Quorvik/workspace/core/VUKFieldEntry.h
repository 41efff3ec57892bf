#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>

// One cell of a data-entry grid: the value the user keyed, the value it is
// compared with, the three cell states that drive colours, navigation and
// storage, the field's focus rectangle on the page image and the position of
// its guide. A plain value holder: data-entry sections keep one per header
// field and per record cell, field validation writes its verdict into it, and
// the arbitration grids reuse it. Setters store what they are given without
// checks (a state outside its range is kept). Used on the main thread.
//
// None and empty are kept apart: a null QString is none, "" is the empty
// text. A new entry's value is none.
//
// Copying an entry with the C++ copy constructor duplicates every field. The
// entry's own copy, copy(), is something else: a fresh entry for the same
// field with only its validation and audit states, rectangle and column.
class VUKFieldEntry {
public:
    enum ValidationState : std::int32_t { Valid = 0, Invalid = 1, Overridden = 2 };
    enum AuditState : std::int32_t { AuditPass = 0, AuditFail = 1, NotReviewed = 2 };
    enum MarkedState : std::int32_t { NotMarked = 0, MarkedBlank = 1, MarkedIllegible = 2 };

    // Corrected value "", validation state 0, audit state 2 (not yet
    // reviewed), marked state 0; every other text none, numbers 0, the zero
    // rectangle and point, both flags false.
    VUKFieldEntry() = default;

    // A new entry whose value is "" and which takes exactly the validation
    // state, audit state, focus rectangle, image column and column id of this
    // one; everything else keeps its initial value.
    VUKFieldEntry copy() const;

    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip) { m_toolTip = toolTip; }
    QString contextHelp() const { return m_contextHelp; }
    void setContextHelp(const QString &contextHelp) { m_contextHelp = contextHelp; }
    // The value the cell is compared with; shown in the tool tip by
    // validation when present and different from the value.
    QString originalValue() const { return m_originalValue; }
    void setOriginalValue(const QString &originalValue) { m_originalValue = originalValue; }
    QString correctedValue() const { return m_correctedValue; }
    void setCorrectedValue(const QString &correctedValue) { m_correctedValue = correctedValue; }

    std::int32_t validationState() const { return m_validationState; }
    void setValidationState(std::int32_t state) { m_validationState = state; }
    std::int32_t auditState() const { return m_auditState; }
    void setAuditState(std::int32_t state) { m_auditState = state; }
    std::int32_t markedState() const { return m_markedState; }
    void setMarkedState(std::int32_t state) { m_markedState = state; }

    // In image units of the page (origin top left, y downwards).
    QRectF focusRect() const { return m_focusRect; }
    void setFocusRect(const QRectF &rect) { m_focusRect = rect; }
    // The stored field record's id and its expected column's id.
    std::int64_t fieldId() const { return m_fieldId; }
    void setFieldId(std::int64_t fieldId) { m_fieldId = fieldId; }
    std::int64_t columnId() const { return m_columnId; }
    void setColumnId(std::int64_t columnId) { m_columnId = columnId; }
    // The field's configuration order, by which its rules are looked up.
    std::int64_t imageColumn() const { return m_imageColumn; }
    void setImageColumn(std::int64_t imageColumn) { m_imageColumn = imageColumn; }
    // The guide's position on the page image.
    QPointF coordinate() const { return m_coordinate; }
    void setCoordinate(const QPointF &coordinate) { m_coordinate = coordinate; }

    // An invalid value is shown by a text cue rather than by the cell colour.
    bool useValidationTextCue() const { return m_useValidationTextCue; }
    void setUseValidationTextCue(bool use) { m_useValidationTextCue = use; }
    // Set and read by the arbitration modes only.
    bool validationRequired() const { return m_validationRequired; }
    void setValidationRequired(bool required) { m_validationRequired = required; }

private:
    QString m_value;
    QString m_toolTip;
    QString m_contextHelp;
    QString m_originalValue;
    QString m_correctedValue = QStringLiteral("");
    std::int32_t m_validationState = Valid;
    std::int32_t m_auditState = NotReviewed;
    std::int32_t m_markedState = NotMarked;
    QRectF m_focusRect;
    std::int64_t m_fieldId = 0;
    std::int64_t m_columnId = 0;
    std::int64_t m_imageColumn = 0;
    QPointF m_coordinate;
    bool m_useValidationTextCue = false;
    bool m_validationRequired = false;
};
