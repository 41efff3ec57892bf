#pragma once

#include "VUKDTable.h"

#include <QMap>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

// The description of one kind of object-store document, read from a schema
// property list (XML or binary): the document's root element name and
// namespace and its tables. Owns its tables. A schema never changes after
// loading, apart from the column setters, so contexts on different threads may
// share one as long as nobody calls those.
class VUKDSchema {
public:
    // Reads the property list at `plistPath`. A file that cannot be read or is
    // not a dictionary gives a schema with no name, no namespace and no tables;
    // absent or ill-typed keys take their defaults. Record classes named by the
    // tables must be registered before (VUKDObjectClassRegistry).
    explicit VUKDSchema(const QString &plistPath);
    ~VUKDSchema();
    VUKDSchema(const VUKDSchema &) = delete;
    VUKDSchema &operator=(const VUKDSchema &) = delete;

    // The root element's name and default namespace; null texts when absent.
    const QString &contextName() const { return m_contextName; }
    const QString &contextNamespace() const { return m_contextNamespace; }

    // Every table by name (lent).
    const QMap<QString, VUKDTable *> &tables() const { return m_tables; }
    VUKDTable *tableByName(const QString &name) const;

private:
    QString m_contextName;
    QString m_contextNamespace;
    std::vector<std::unique_ptr<VUKDTable>> m_ownedTables;
    QMap<QString, VUKDTable *> m_tables;
    std::unordered_map<QString, VUKDTable *, VUKDStringHash> m_tablesByName;
};
