#pragma once

#include "VUKDSchema.h"
#include "VUKPropertyList.h"

#include <QString>
#include <QVariantMap>

#include <memory>

// Writes schema property lists for tests and loads them.
class VUKDSchemaFile {
public:
    // Descriptions in the schema's own form.
    static QVariantMap column(
        const QString &name, const QString &type, const QString &mappingType, const QVariantMap &more = {});
    static QVariantMap children(
        const QString &childTable, const QString &key, const QString &childKey, bool cascade, bool nested = true);
    static QVariantMap parent(const QString &parentTable, const QString &key, const QString &parentKey);

    // Writes `schema` into `path`; false on failure.
    static bool write(
        const QVariantMap &schema, const QString &path, VUKPropertyList::Format format = VUKPropertyList::Format::Xml);
    // Writes `schema` into a file in `folder` and loads it.
    static std::shared_ptr<VUKDSchema> load(const QVariantMap &schema, const QString &folder);
};
