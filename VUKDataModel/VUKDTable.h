#pragma once

#include "VUKDColumn.h"
#include "VUKDNavigation.h"
#include "VUKDObjectClass.h"
#include "VUKDPropertyLayout.h"
#include "internal/VUKDStringHash.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// One table of a schema: its columns, its navigations to other tables and the
// record class of its rows. Owns its columns and navigations; holds no
// reference to its schema.
class VUKDTable {
public:
    // Builds the table from its schema description (keys "isNested",
    // "columns", "navigations", "navigations-order", "objectClass"); values of
    // the wrong kind read as absent.
    VUKDTable(QString name, const QVariant &description);
    ~VUKDTable();
    VUKDTable(const VUKDTable &) = delete;
    VUKDTable &operator=(const VUKDTable &) = delete;

    const QString &name() const { return m_name; }
    // The record class, or null when "objectClass" names no registered class;
    // the table's manager then makes no records.
    const std::shared_ptr<const VUKDObjectClass> &objectClass() const { return m_objectClass; }
    bool isNested() const { return m_nested; }

    // The key column: the last column of the array flagged "primary", or null
    // when none is (records are then keyed by identity).
    VUKDColumn *primaryColumn() const { return m_primaryColumn; }
    // One column per name, in the order of the names' first appearance in the
    // column array (a later column of the same name replaces the earlier one).
    const QList<VUKDColumn *> &columns() const { return m_columns; }
    VUKDColumn *columnByName(const QString &name) const;

    // Every navigation, ordered by name.
    const QList<VUKDNavigation *> &navigationProperties() const { return m_navigations; }
    const VUKDNavigation *navigationByName(const QString &name) const;
    // The names of "navigations-order", when the schema gave it as an array.
    const std::optional<QStringList> &navigationsOrder() const { return m_navigationsOrder; }
    // The navigations of kind Children: first those "navigations-order" lists,
    // in its order, then the others by name.
    const QList<const VUKDNavigation *> &childNavigationProperties() const { return m_childNavigations; }
    bool hasCascadingNavigations() const { return m_hasCascadingNavigations; }

    // Where records of this table keep each mapped property.
    const std::shared_ptr<const VUKDPropertyLayout> &layout() const { return m_layout; }
    // The columns whose mapping name has `slot`.
    const QList<VUKDColumn *> &columnsAtSlot(int slot) const;

private:
    void readColumns(const QVariantList &descriptions, VUKDPropertyLayout &layout);
    void placeSlots(VUKDPropertyLayout &layout) const;
    void readNavigations(const QVariantMap &descriptions);
    void orderChildNavigations();

    QString m_name;
    std::shared_ptr<const VUKDObjectClass> m_objectClass;
    bool m_nested = false;
    std::vector<std::unique_ptr<VUKDColumn>> m_ownedColumns;
    QList<VUKDColumn *> m_columns;
    std::unordered_map<QString, VUKDColumn *, VUKDStringHash> m_columnsByName;
    QHash<int, QList<VUKDColumn *>> m_columnsBySlot;
    VUKDColumn *m_primaryColumn = nullptr;
    std::vector<std::unique_ptr<VUKDNavigation>> m_ownedNavigations;
    QList<VUKDNavigation *> m_navigations;
    std::unordered_map<QString, const VUKDNavigation *, VUKDStringHash> m_navigationsByName;
    std::optional<QStringList> m_navigationsOrder;
    QList<const VUKDNavigation *> m_childNavigations;
    bool m_hasCascadingNavigations = false;
    std::shared_ptr<const VUKDPropertyLayout> m_layout;
};
