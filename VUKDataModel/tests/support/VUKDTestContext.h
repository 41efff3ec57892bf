#pragma once

#include "VUKDDataContext.h"

#include <QStringList>

// A context whose root managers are those of the given tables, in that order.
class VUKDTestContext : public VUKDDataContext {
public:
    VUKDTestContext(std::shared_ptr<VUKDSchema> schema, QStringList rootTables);

    QList<VUKDDataManager *> rootManagers() const override;

private:
    QStringList m_rootTables;
};
