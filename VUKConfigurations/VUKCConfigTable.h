#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// A section of a form type: the single (header) section or the table (grid)
// section, by its type text. The four reals are kept as text in the file
// with single precision, as their shortest text; an unset real reads as none.
class VUKCConfigTable : public VUKCDataObject {
public:
    QString tableName() const override;

    qint64 configTableId() const;
    void setConfigTableId(qint64 value);
    qint64 documentTypeId() const;
    void setDocumentTypeId(qint64 value);
    QString type() const;
    void setType(const QString &value);
    QString name() const;
    void setName(const QString &value);
    std::optional<double> expectedQuality() const;
    void setExpectedQuality(std::optional<double> value);
    std::optional<double> confidence() const;
    void setConfidence(std::optional<double> value);
    std::optional<double> confidenceMargin() const;
    void setConfidenceMargin(std::optional<double> value);
    std::optional<double> auditPercent() const;
    void setAuditPercent(std::optional<double> value);

    // The form type whose documentTypeId is this one's.
    VUKCDocumentTypePtr documentType() const;
    // Copies the form type's documentTypeId (0 for none).
    void setDocumentType(const VUKCDocumentType *documentType);
    // The rows whose configTableId is this one's, in insertion order.
    QList<VUKCConfigRowPtr> configRows() const;

    VUKDObjectList objectsForNavigation(const QString &navigationName) const override;
};
