/*
 * Reads a schema property list into a context name, a namespace and one table for each entry of
 * its "tables" dictionary.
 */
#include "VUKDSchema.h"

#include "VUKPropertyList.h"
#include "internal/VUKDDescription.h"

VUKDSchema::VUKDSchema(const QString &plistPath)
{
    const std::optional<QVariant> root = VUKPropertyList::fromFile(plistPath);
    if (!root)
        return;
    const VUKDDescription fields(*root);
    m_contextName = fields.string(QStringLiteral("contextName"));
    m_contextNamespace = fields.string(QStringLiteral("contextNamespace"));

    const QVariantMap tables = fields.dictionary(QStringLiteral("tables"));
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        auto table = std::make_unique<VUKDTable>(it.key(), it.value());
        // Each table has its own heap allocation, so these plain pointers stay valid when
        // m_ownedTables grows. They are taken before the move below, which leaves table null.
        m_tables.insert(it.key(), table.get());
        m_tablesByName.emplace(it.key(), table.get());
        m_ownedTables.push_back(std::move(table));
    }
}

VUKDSchema::~VUKDSchema() = default;

VUKDTable *VUKDSchema::tableByName(const QString &name) const
{
    const auto found = m_tablesByName.find(name);
    return found == m_tablesByName.end() ? nullptr : found->second;
}
