#include "VUKCConfigInfo.h"

#include "VUKCConstants.h"

QString VUKCConfigInfo::tableName() const
{
    return kVUKCConfigInfoTableName;
}

QString VUKCConfigInfo::version() const
{
    return text(QStringLiteral("version"));
}

void VUKCConfigInfo::setVersion(const QString &value)
{
    setText(QStringLiteral("version"), value);
}

QString VUKCConfigInfo::documentLanguage() const
{
    return text(QStringLiteral("documentLanguage"));
}

void VUKCConfigInfo::setDocumentLanguage(const QString &value)
{
    setText(QStringLiteral("documentLanguage"), value);
}
