/*
 * Turns one column's schema description into a VUKDColumn. The words for type and mapping become
 * numbers, and the default text is converted by the column's type. That converted default depends
 * on both type and text, so it is worked out again whenever either changes.
 */
#include "VUKDColumn.h"

#include "VUKDColumnTypeTransform.h"
#include "internal/VUKDDescription.h"

namespace {

qint32 typeFromWord(const QString &word)
{
    // The words are exact: "Boolean" is not a boolean column.
    if (word == QLatin1String("boolean"))
        return VUKDColumn::Boolean;
    if (word == QLatin1String("string"))
        return VUKDColumn::String;
    if (word == QLatin1String("dateTime"))
        return VUKDColumn::DateTime;
    // Any other word, or none, makes an integer column.
    return VUKDColumn::Int;
}

qint32 mappingTypeFromWord(const QString &word)
{
    if (word == QLatin1String("Attribute"))
        return VUKDColumn::Attribute;
    if (word == QLatin1String("Element"))
        return VUKDColumn::Element;
    // A column without a known mapping word is hidden and so not stored in the document.
    return VUKDColumn::Hidden;
}

} // namespace

std::unique_ptr<VUKDColumn> VUKDColumn::fromDescription(qsizetype, const QVariant &description)
{
    const QString name = VUKDDescription(description).string(QStringLiteral("name"));
    // Checked before construction, since the constructor itself accepts any name.
    if (name.isEmpty())
        return nullptr;
    return std::make_unique<VUKDColumn>(name, description);
}

VUKDColumn::VUKDColumn(QString name, const QVariant &description) : m_name(std::move(name))
{
    const VUKDDescription fields(description);
    m_type = typeFromWord(fields.string(QStringLiteral("type")));
    m_defaultValue = fields.string(QStringLiteral("default"));
    m_nullable = fields.flag(QStringLiteral("isNullable"));
    m_autoincrement = fields.flag(QStringLiteral("autoincrement"));
    m_unique = fields.flag(QStringLiteral("unique"));
    m_primaryKey = fields.flag(QStringLiteral("primary"));
    m_mappingName = fields.string(QStringLiteral("mappingName"));
    m_mappingType = mappingTypeFromWord(fields.string(QStringLiteral("mappingType")));
    // Must come after the type and default text are read, as it uses both.
    updateConvertedDefault();
}

void VUKDColumn::setType(qint32 type)
{
    m_type = type;
    updateConvertedDefault();
}

void VUKDColumn::setDefaultValue(const QString &defaultValue)
{
    m_defaultValue = defaultValue;
    updateConvertedDefault();
}

void VUKDColumn::updateConvertedDefault()
{
    m_convertedDefault = VUKDColumnTypeTransform::valueWithString(m_defaultValue, m_type);
}
