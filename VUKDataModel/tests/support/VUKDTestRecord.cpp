#include "VUKDTestRecord.h"

#include "VUKDDataContext.h"
#include "VUKDDataManager.h"
#include "VUKDObjectClassRegistry.h"

VUKDTestRecord::VUKDTestRecord(QString tableName) : m_tableName(std::move(tableName))
{
}

VUKDObjectList VUKDTestRecord::objectsForNavigation(const QString &navigationName) const
{
    if (!context())
        return {};
    const VUKDTable *table = context()->schema()->tableByName(m_tableName);
    const VUKDNavigation *navigation = table ? table->navigationByName(navigationName) : nullptr;
    if (!navigation || navigation->kind() != VUKDNavigation::KindChildren)
        return {};
    const VUKDDataManager *children = context()->managerForTable(navigation->inverseTable());
    if (!children)
        return {};
    return children->allObjectsWithValue(
        navigation->inverseKeyColumnMapping(), valueForKey(navigation->keyColumnMapping()));
}

void VUKDTestRecord::registerTables(const QStringList &tableNames)
{
    for (const QString &table : tableNames) {
        VUKDObjectClassRegistry::registerClass(
            table + QStringLiteral("Record"), [table] { return std::make_shared<VUKDTestRecord>(table); });
    }
}
