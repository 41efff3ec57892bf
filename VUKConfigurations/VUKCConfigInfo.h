#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// The configuration's version and document language. The configuration reads
// and writes its first ConfigInfo record.
class VUKCConfigInfo : public VUKCDataObject {
public:
    QString tableName() const override;

    QString version() const;
    void setVersion(const QString &value);
    QString documentLanguage() const;
    void setDocumentLanguage(const QString &value);
};
