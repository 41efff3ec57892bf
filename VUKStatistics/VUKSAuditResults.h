#pragma once

#include <QVariantMap>

// Audit results of a reviewed set. Declared for the service's model; nothing
// in the system fills it. The dictionaries exist from creation on.
class VUKSAuditResults {
public:
    QVariantMap &attribs() { return m_attribs; }
    QVariantMap &fieldFailPercents() { return m_fieldFailPercents; }
    QVariantMap &fieldFailPercentAllowed() { return m_fieldFailPercentAllowed; }
    QVariantMap &fieldCounts() { return m_fieldCounts; }
    QVariantMap &formTypes() { return m_formTypes; }
    QVariantMap &fieldGroup() { return m_fieldGroup; }
    QVariantMap &detailedAuditResultGroupID() { return m_detailedAuditResultGroupID; }
    QVariantMap &failedFields() { return m_failedFields; }

private:
    QVariantMap m_attribs;
    QVariantMap m_fieldFailPercents;
    QVariantMap m_fieldFailPercentAllowed;
    QVariantMap m_fieldCounts;
    QVariantMap m_formTypes;
    QVariantMap m_fieldGroup;
    QVariantMap m_detailedAuditResultGroupID;
    QVariantMap m_failedFields;
};
