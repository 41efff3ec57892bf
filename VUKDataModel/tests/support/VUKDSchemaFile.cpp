/*
 * Builds schema descriptions as nested QVariantMaps and turns them into a property list on disk.
 * column(), children() and parent() only assemble maps, so a test can nest their results in a
 * larger schema before anything is written. load() passes that schema through write() and then
 * constructs the VUKDSchema from the resulting path.
 */
#include "VUKDSchemaFile.h"

#include <QDir>
#include <QFile>

QVariantMap VUKDSchemaFile::column(
    const QString &name, const QString &type, const QString &mappingType, const QVariantMap &more)
{
    QVariantMap description = more;
    description.insert(QStringLiteral("name"), name);
    description.insert(QStringLiteral("type"), type);
    description.insert(QStringLiteral("mappingType"), mappingType);
    // `more` may supply its own mappingName; its name, type and mappingType, if present, have
    // already been overwritten by the arguments.
    if (!description.contains(QStringLiteral("mappingName")))
        description.insert(QStringLiteral("mappingName"), name);
    return description;
}

QVariantMap VUKDSchemaFile::children(
    const QString &childTable, const QString &key, const QString &childKey, bool cascade, bool nested)
{
    QVariantMap description{
        {QStringLiteral("kind"), QStringLiteral("Children")},
        {QStringLiteral("inverseTable"), childTable},
        {QStringLiteral("keyColumnMapping"), key},
        {QStringLiteral("inverseKeyColumnMapping"), childKey},
        {QStringLiteral("isNestedRelation"), nested},
    };
    // Without cascade the onDelete key is left out altogether, not set to another word.
    if (cascade)
        description.insert(QStringLiteral("onDelete"), QStringLiteral("Cascade"));
    return description;
}

QVariantMap VUKDSchemaFile::parent(const QString &parentTable, const QString &key, const QString &parentKey)
{
    return {
        {QStringLiteral("kind"), QStringLiteral("Parent")},
        {QStringLiteral("inverseTable"), parentTable},
        {QStringLiteral("keyColumnMapping"), key},
        {QStringLiteral("inverseKeyColumnMapping"), parentKey},
    };
}

bool VUKDSchemaFile::write(const QVariantMap &schema, const QString &path, VUKPropertyList::Format format)
{
    const QByteArray bytes = VUKPropertyList::toData(schema, format);
    QFile file(path);
    // The empty check comes first, so a failed encoding does not truncate an existing file.
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::shared_ptr<VUKDSchema> VUKDSchemaFile::load(const QVariantMap &schema, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("schema.plist"));
    // The file name is fixed: a second load into the same folder overwrites the first schema.
    if (!write(schema, path))
        return nullptr;
    return std::make_shared<VUKDSchema>(path);
}
