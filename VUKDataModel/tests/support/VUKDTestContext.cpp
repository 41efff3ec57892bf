/*
 * Answers the root managers by looking up each stored table name again on every call, keeping the
 * list's order.
 */
#include "VUKDTestContext.h"

VUKDTestContext::VUKDTestContext(std::shared_ptr<VUKDSchema> schema, QStringList rootTables)
    : VUKDDataContext(std::move(schema)), m_rootTables(std::move(rootTables))
{
}

QList<VUKDDataManager *> VUKDTestContext::rootManagers() const
{
    QList<VUKDDataManager *> managers;
    for (const QString &table : m_rootTables)
        managers.append(managerForTable(table));
    return managers;
}
