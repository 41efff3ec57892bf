#include "VUKCConfigInfo.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"

namespace Column = VUKCColumns::ConfigInfo;

QString VUKCConfigInfo::tableName() const
{
    return kVUKCConfigInfoTableName;
}

QString VUKCConfigInfo::version() const
{
    return text(Column::version());
}

void VUKCConfigInfo::setVersion(const QString &value)
{
    setText(Column::version(), value);
}

QString VUKCConfigInfo::documentLanguage() const
{
    return text(Column::documentLanguage());
}

void VUKCConfigInfo::setDocumentLanguage(const QString &value)
{
    setText(Column::documentLanguage(), value);
}
