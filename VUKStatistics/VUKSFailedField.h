#pragma once

#include "VUKSText.h"

// A field that failed an audit. Declared for the service's model; nothing in
// the system fills it.
class VUKSFailedField {
public:
    qint64 documentNumber() const { return m_documentNumber; }
    void setDocumentNumber(qint64 documentNumber) { m_documentNumber = documentNumber; }
    qint64 recordNumber() const { return m_recordNumber; }
    void setRecordNumber(qint64 recordNumber) { m_recordNumber = recordNumber; }
    QString keyedValue() const { return VUKSText::orEmpty(m_keyedValue); }
    void setKeyedValue(const QString &keyedValue) { m_keyedValue = keyedValue; }
    QString correctedValue() const { return VUKSText::orEmpty(m_correctedValue); }
    void setCorrectedValue(const QString &correctedValue) { m_correctedValue = correctedValue; }

private:
    qint64 m_documentNumber = 0;
    qint64 m_recordNumber = 0;
    QString m_keyedValue;
    QString m_correctedValue;
};
