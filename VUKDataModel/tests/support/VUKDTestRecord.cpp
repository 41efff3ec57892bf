#include "VUKDTestRecord.h"

#include "VUKDDataContext.h"
#include "VUKDDataManager.h"
#include "VUKDObjectClassRegistry.h"

#include <list>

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
    // Record classes answer their table name from static text, as
    // QStringLiteral does: keep each name for the process and hand out
    // unowned views of it, which copy without reference counting.
    static std::list<QString> names;
    for (const QString &table : tableNames) {
        const QString &kept = names.emplace_back(table);
        const QString name = QString::fromRawData(kept.constData(), kept.size());
        VUKDObjectClassRegistry::registerClass<VUKDTestRecord>(table + QStringLiteral("Record"), name);
    }
}
