#include "VUKConfigProject.h"

namespace {

const QString kProjectId = QStringLiteral("projectId");
const QString kName = QStringLiteral("name");
const QString kNumberOfBatches = QStringLiteral("numberOfBatches");
const QString kLanguageCode = QStringLiteral("languageCode");
const QString kDifficulty = QStringLiteral("difficulty");

} // namespace

QString VUKConfigProject::tableName() const
{
    return QStringLiteral("Project");
}

QString VUKConfigProject::projectId() const
{
    return text(kProjectId);
}

void VUKConfigProject::setProjectId(const QString &value)
{
    setText(kProjectId, value);
}

QString VUKConfigProject::name() const
{
    return text(kName);
}

void VUKConfigProject::setName(const QString &value)
{
    setText(kName, value);
}

qint64 VUKConfigProject::numberOfBatches() const
{
    return integer(kNumberOfBatches);
}

void VUKConfigProject::setNumberOfBatches(qint64 value)
{
    setInteger(kNumberOfBatches, value);
}

QString VUKConfigProject::languageCode() const
{
    return text(kLanguageCode);
}

void VUKConfigProject::setLanguageCode(const QString &value)
{
    setText(kLanguageCode, value);
}

qint64 VUKConfigProject::difficulty() const
{
    return integer(kDifficulty);
}

void VUKConfigProject::setDifficulty(qint64 value)
{
    setInteger(kDifficulty, value);
}
