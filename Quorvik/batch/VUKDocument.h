#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>

#include <optional>

// One page image of the set. Documents are numbered from 1 in insertion order,
// which is the order of their elements in the file.
class VUKDocument : public VUKBatchRecord {
public:
    QString tableName() const override;

    // The document's four reference points on the page image.
    qint64 p1x() const;
    void setP1x(qint64 value);
    qint64 p1y() const;
    void setP1y(qint64 value);
    qint64 p2x() const;
    void setP2x(qint64 value);
    qint64 p2y() const;
    void setP2y(qint64 value);
    qint64 p3x() const;
    void setP3x(qint64 value);
    qint64 p3y() const;
    void setP3y(qint64 value);
    qint64 p4x() const;
    void setP4x(qint64 value);
    qint64 p4y() const;
    void setP4y(qint64 value);
    qint64 oid() const;
    void setOid(qint64 value);
    // The document is finished.
    bool complete() const;
    void setComplete(bool value);
    qint64 documentId() const;
    void setDocumentId(qint64 value);
    std::optional<qint64> batchId() const;
    void setBatchId(std::optional<qint64> value);
    // The form type chosen for the document; "undefined" until one is.
    QString currentType() const;
    void setCurrentType(const QString &value);
    // File name of the page image in the set's image folder, as stored.
    QString imageName() const;
    void setImageName(const QString &value);
    QString imageQuality() const;
    void setImageQuality(const QString &value);

    // The page image's size in pixels. Kept as the shortest text of the
    // single-precision value, whatever the locale.
    std::optional<double> imageWidth() const;
    void setImageWidth(std::optional<double> value);
    std::optional<double> imageHeight() const;
    void setImageHeight(std::optional<double> value);

    // Relations: the Batch whose batchId is this one's (none at once when
    // this batchId is none), the pairs and form types of this document.
    VUKBatchPtr batch() const;
    // Stores the batch's batchId (none for none).
    void setBatch(const VUKBatch *batch);
    VUKArbitrationPairList arbitrationPairs() const;
    VUKDocumentTypeList documentTypes() const;

private:
    std::optional<double> real(const QString &key) const;
    void setReal(const QString &key, std::optional<double> value);
};
