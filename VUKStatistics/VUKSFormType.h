#pragma once

#include <QVariantMap>

// Audit figures of one form type. Declared for the service's model; nothing in
// the system fills it.
class VUKSFormType {
public:
    qint64 misclassifiedCount() const { return m_misclassifiedCount; }
    void setMisclassifiedCount(qint64 misclassifiedCount) { m_misclassifiedCount = misclassifiedCount; }
    QVariantMap &formGroups() { return m_formGroups; }

private:
    qint64 m_misclassifiedCount = 0;
    QVariantMap m_formGroups;
};
