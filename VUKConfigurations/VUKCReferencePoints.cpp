/*
 * Reads and writes a reference points record: four points, each with two coordinates and a
 * description, and the size of an image. The values pass through as text, so callers parse the
 * numbers. The record is tied to its form type by name rather than by id: documentType() looks the
 * name up and setDocumentType() copies it. VUKCDocumentType::referencePoints() follows the same
 * link in the other direction.
 */
#include "VUKCReferencePoints.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"
#include "VUKCDocumentType.h"

namespace ReferencePointsColumn = VUKCColumns::ReferencePoints;

QString VUKCReferencePoints::tableName() const
{
    return kVUKCReferencePointsTableName;
}

QString VUKCReferencePoints::documentTypeName() const
{
    return text(ReferencePointsColumn::documentTypeName());
}

// Changes the link to the form type without checking that a form type of that name exists.
void VUKCReferencePoints::setDocumentTypeName(const QString &value)
{
    setText(ReferencePointsColumn::documentTypeName(), value);
}

// Returned unparsed, like the other coordinates; the caller has to deal with text that is missing
// or not a number.
QString VUKCReferencePoints::refPoint1X() const
{
    return text(ReferencePointsColumn::refPoint1X());
}

void VUKCReferencePoints::setRefPoint1X(const QString &value)
{
    setText(ReferencePointsColumn::refPoint1X(), value);
}

QString VUKCReferencePoints::refPoint1Y() const
{
    return text(ReferencePointsColumn::refPoint1Y());
}

void VUKCReferencePoints::setRefPoint1Y(const QString &value)
{
    setText(ReferencePointsColumn::refPoint1Y(), value);
}

QString VUKCReferencePoints::refPoint1Desc() const
{
    return text(ReferencePointsColumn::refPoint1Desc());
}

void VUKCReferencePoints::setRefPoint1Desc(const QString &value)
{
    setText(ReferencePointsColumn::refPoint1Desc(), value);
}

// Each point has its own three columns instead of an entry in a list, so code that handles all
// points has to call the accessors of each one by name.
QString VUKCReferencePoints::refPoint2X() const
{
    return text(ReferencePointsColumn::refPoint2X());
}

void VUKCReferencePoints::setRefPoint2X(const QString &value)
{
    setText(ReferencePointsColumn::refPoint2X(), value);
}

QString VUKCReferencePoints::refPoint2Y() const
{
    return text(ReferencePointsColumn::refPoint2Y());
}

void VUKCReferencePoints::setRefPoint2Y(const QString &value)
{
    setText(ReferencePointsColumn::refPoint2Y(), value);
}

QString VUKCReferencePoints::refPoint2Desc() const
{
    return text(ReferencePointsColumn::refPoint2Desc());
}

void VUKCReferencePoints::setRefPoint2Desc(const QString &value)
{
    setText(ReferencePointsColumn::refPoint2Desc(), value);
}

QString VUKCReferencePoints::refPoint3X() const
{
    return text(ReferencePointsColumn::refPoint3X());
}

void VUKCReferencePoints::setRefPoint3X(const QString &value)
{
    setText(ReferencePointsColumn::refPoint3X(), value);
}

QString VUKCReferencePoints::refPoint3Y() const
{
    return text(ReferencePointsColumn::refPoint3Y());
}

void VUKCReferencePoints::setRefPoint3Y(const QString &value)
{
    setText(ReferencePointsColumn::refPoint3Y(), value);
}

QString VUKCReferencePoints::refPoint3Desc() const
{
    return text(ReferencePointsColumn::refPoint3Desc());
}

void VUKCReferencePoints::setRefPoint3Desc(const QString &value)
{
    setText(ReferencePointsColumn::refPoint3Desc(), value);
}

QString VUKCReferencePoints::refPoint4X() const
{
    return text(ReferencePointsColumn::refPoint4X());
}

void VUKCReferencePoints::setRefPoint4X(const QString &value)
{
    setText(ReferencePointsColumn::refPoint4X(), value);
}

QString VUKCReferencePoints::refPoint4Y() const
{
    return text(ReferencePointsColumn::refPoint4Y());
}

void VUKCReferencePoints::setRefPoint4Y(const QString &value)
{
    setText(ReferencePointsColumn::refPoint4Y(), value);
}

QString VUKCReferencePoints::refPoint4Desc() const
{
    return text(ReferencePointsColumn::refPoint4Desc());
}

void VUKCReferencePoints::setRefPoint4Desc(const QString &value)
{
    setText(ReferencePointsColumn::refPoint4Desc(), value);
}

// Changing the image size leaves the coordinates as they are; nothing here rescales the points.
QString VUKCReferencePoints::refImageWidth() const
{
    return text(ReferencePointsColumn::refImageWidth());
}

void VUKCReferencePoints::setRefImageWidth(const QString &value)
{
    setText(ReferencePointsColumn::refImageWidth(), value);
}

QString VUKCReferencePoints::refImageHeight() const
{
    return text(ReferencePointsColumn::refImageHeight());
}

void VUKCReferencePoints::setRefImageHeight(const QString &value)
{
    setText(ReferencePointsColumn::refImageHeight(), value);
}

// Only one form type is returned even if several fit. With "Claim" before "claim" in the table, a
// record naming "claim" gets "Claim", although referencePoints() of either form type returns this
// record.
VUKCDocumentTypePtr VUKCReferencePoints::documentType() const
{
    return as<VUKCDocumentType>(firstRecordWithTextIgnoringCase(
        kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::name(), documentTypeName()));
}

// Because only the name is stored, documentType() may afterwards return a different form type than
// the one passed in, if an earlier one has the same name apart from case. A later rename of the
// form type breaks the link.
void VUKCReferencePoints::setDocumentType(const VUKCDocumentType *documentType)
{
    setDocumentTypeName(documentType ? documentType->name() : QString());
}
