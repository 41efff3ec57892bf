#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// The project's defaults: audit percentages and the default form type. The
// configuration reads and writes its first Batch record.
class VUKCBatch : public VUKCDataObject {
public:
    QString tableName() const override;

    qint64 passedAuditPercent() const;
    void setPassedAuditPercent(qint64 value);
    qint64 failedAuditPercent() const;
    void setFailedAuditPercent(qint64 value);
    QString defaultDocumentType() const;
    void setDefaultDocumentType(const QString &value);
};
