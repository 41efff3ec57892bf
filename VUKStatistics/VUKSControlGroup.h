/*
 * Holds the figures of one audit control group as independent values. Setters store what they are
 * given without a range check, and nothing is derived: changing the audited or total count leaves
 * the audit percentage as it was.
 */
#pragma once

#include <QString>

// One audit control group. Declared for the service's model; nothing in the
// system fills it.
class VUKSControlGroup {
public:
    // Returned without a default, so a type that was never set reads as a null QString; the name
    // behaves the same way.
    QString groupType() const { return m_groupType; }
    void setGroupType(const QString &groupType) { m_groupType = groupType; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    double auditPercent() const { return m_auditPercent; }
    void setAuditPercent(double auditPercent) { m_auditPercent = auditPercent; }
    qint64 auditedCount() const { return m_auditedCount; }
    void setAuditedCount(qint64 auditedCount) { m_auditedCount = auditedCount; }
    qint64 totalCount() const { return m_totalCount; }
    void setTotalCount(qint64 totalCount) { m_totalCount = totalCount; }
    double expectedQuality() const { return m_expectedQuality; }
    void setExpectedQuality(double expectedQuality) { m_expectedQuality = expectedQuality; }
    double confidence() const { return m_confidence; }
    void setConfidence(double confidence) { m_confidence = confidence; }
    double confidenceMargin() const { return m_confidenceMargin; }
    void setConfidenceMargin(double confidenceMargin) { m_confidenceMargin = confidenceMargin; }

private:
    QString m_groupType;
    QString m_name;
    // The initialisers are needed because the class has no constructor of its own, and plain
    // numbers would otherwise start indeterminate.
    double m_auditPercent = 0;
    qint64 m_auditedCount = 0;
    qint64 m_totalCount = 0;
    double m_expectedQuality = 0;
    double m_confidence = 0;
    double m_confidenceMargin = 0;
};
