#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// A form type (document type). Its name is matched ignoring case, the first
// match in file order winning; a form type whose mappedDocumentType names
// another is mapped to that one and is not listed on its own.
class VUKCDocumentType : public VUKCDataObject {
public:
    QString tableName() const override;

    qint64 documentTypeId() const;
    void setDocumentTypeId(qint64 value);
    QString name() const;
    void setName(const QString &value);
    QString displayName() const;
    void setDisplayName(const QString &value);
    QString documentTypeDescription() const;
    void setDocumentTypeDescription(const QString &value);
    QString mappedDocumentType() const;
    void setMappedDocumentType(const QString &value);
    QString isSimpleForm() const;
    void setIsSimpleForm(const QString &value);
    QString sampleImageFileName() const;
    void setSampleImageFileName(const QString &value);

    // Relations (queries on the related tables of the record's context):
    // the sections whose documentTypeId is this one's;
    QList<VUKCConfigTablePtr> configTables() const;
    // the section definitions and reference points whose documentTypeName is
    // this name ignoring case (none when the name is none);
    QList<VUKCSectionDefinitionPtr> sectionDefinitions() const;
    QList<VUKCReferencePointsPtr> referencePoints() const;
    // the form types mapped to this one: whose mappedDocumentType is this
    // name exactly, with case;
    QList<VUKCDocumentTypePtr> documentTypes() const;
    // the form type this one is mapped to: the first whose name equals
    // mappedDocumentType ignoring case.
    VUKCDocumentTypePtr documentTypeParent() const;
    // Maps this form type to `parent` by copying its name (none for none).
    void setDocumentTypeParent(const VUKCDocumentType *parent);

    VUKDObjectList objectsForNavigation(const QString &navigationName) const override;
};
