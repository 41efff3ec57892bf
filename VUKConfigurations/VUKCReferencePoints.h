#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// The four reference points of a form type and the size of its reference
// image, all as text (decimal numbers and descriptions).
class VUKCReferencePoints : public VUKCDataObject {
public:
    QString tableName() const override;

    QString documentTypeName() const;
    void setDocumentTypeName(const QString &value);
    QString refPoint1X() const;
    void setRefPoint1X(const QString &value);
    QString refPoint1Y() const;
    void setRefPoint1Y(const QString &value);
    QString refPoint1Desc() const;
    void setRefPoint1Desc(const QString &value);
    QString refPoint2X() const;
    void setRefPoint2X(const QString &value);
    QString refPoint2Y() const;
    void setRefPoint2Y(const QString &value);
    QString refPoint2Desc() const;
    void setRefPoint2Desc(const QString &value);
    QString refPoint3X() const;
    void setRefPoint3X(const QString &value);
    QString refPoint3Y() const;
    void setRefPoint3Y(const QString &value);
    QString refPoint3Desc() const;
    void setRefPoint3Desc(const QString &value);
    QString refPoint4X() const;
    void setRefPoint4X(const QString &value);
    QString refPoint4Y() const;
    void setRefPoint4Y(const QString &value);
    QString refPoint4Desc() const;
    void setRefPoint4Desc(const QString &value);
    QString refImageWidth() const;
    void setRefImageWidth(const QString &value);
    QString refImageHeight() const;
    void setRefImageHeight(const QString &value);

    // The first form type whose name equals documentTypeName ignoring case;
    // none when documentTypeName is none.
    VUKCDocumentTypePtr documentType() const;
    // Copies the form type's name into documentTypeName (none for none).
    void setDocumentType(const VUKCDocumentType *documentType);
};
