/*
 * Maps two text columns of a ConfigInfo record to getter and setter pairs. Both halves of a pair
 * must use the same column key, or a written value would not be read back.
 */
#include "VUKCConfigInfo.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"

namespace ConfigInfoColumn = VUKCColumns::ConfigInfo;

QString VUKCConfigInfo::tableName() const
{
    return kVUKCConfigInfoTableName;
}

QString VUKCConfigInfo::version() const
{
    return text(ConfigInfoColumn::version());
}

void VUKCConfigInfo::setVersion(const QString &value)
{
    setText(ConfigInfoColumn::version(), value);
}

QString VUKCConfigInfo::documentLanguage() const
{
    return text(ConfigInfoColumn::documentLanguage());
}

void VUKCConfigInfo::setDocumentLanguage(const QString &value)
{
    setText(ConfigInfoColumn::documentLanguage(), value);
}
