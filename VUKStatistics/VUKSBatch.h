#pragma once

#include <QString>

#include <memory>

// The image set a statistics file belongs to. Both values may be unset; they
// then read as empty texts.
class VUKSBatch {
public:
    VUKSBatch() = default;
    VUKSBatch(const QString &batchClass, const QString &name);

    // A new batch holding the two values as read (unset values become empty).
    std::shared_ptr<VUKSBatch> copy() const;

    QString batchClass() const;
    void setBatchClass(const QString &batchClass) { m_batchClass = batchClass; }

    QString name() const;
    void setName(const QString &name) { m_name = name; }

private:
    QString m_batchClass;
    QString m_name;
};
