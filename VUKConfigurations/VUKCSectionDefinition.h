#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// The page layout of a form type; every value is text that the keying
// workspace parses.
class VUKCSectionDefinition : public VUKCDataObject {
public:
    QString tableName() const override;

    QString documentTypeName() const;
    void setDocumentTypeName(const QString &value);
    QString pages() const;
    void setPages(const QString &value);
    QString columns() const;
    void setColumns(const QString &value);
    QString recordIncrement() const;
    void setRecordIncrement(const QString &value);
    QString pageColumnIncrement() const;
    void setPageColumnIncrement(const QString &value);
    QString orientation() const;
    void setOrientation(const QString &value);

    // The first form type whose name equals documentTypeName ignoring case;
    // none when documentTypeName is none.
    VUKCDocumentTypePtr documentType() const;
    // Copies the form type's name into documentTypeName (none for none).
    void setDocumentType(const VUKCDocumentType *documentType);
};
