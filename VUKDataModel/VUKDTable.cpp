/*
 * Builds a table from its description: columns first, then the record layout derived from them,
 * then the navigations and the record class. Vectors own the columns and navigations, while the
 * lists and maps used for lookup hold plain pointers to them. Each column also keeps a pointer to
 * the layout and its slot number there.
 */
#include "VUKDTable.h"

#include "VUKDObjectClassRegistry.h"
#include "internal/VUKDDescription.h"

#include <algorithm>

VUKDTable::VUKDTable(QString name, const QVariant &description) : m_name(std::move(name))
{
    const VUKDDescription fields(description);
    m_nested = fields.flag(QStringLiteral("isNested"));

    std::shared_ptr<VUKDPropertyLayout> layout = VUKDPropertyLayout::make();
    readColumns(fields.list(QStringLiteral("columns")), *layout);
    // Needs all columns read, since a slot's kind depends on every column that shares its mapping
    // name.
    placeSlots(*layout);
    m_layout = std::move(layout);

    readNavigations(fields.dictionary(QStringLiteral("navigations")));
    if (fields.holdsList(QStringLiteral("navigations-order"))) {
        QStringList order;
        // An entry that is not a string becomes an empty name, so the list keeps the length and
        // positions of the array.
        for (const QVariant &entry : fields.list(QStringLiteral("navigations-order")))
            order.append(entry.typeId() == QMetaType::QString ? entry.toString() : QString());
        m_navigationsOrder = order;
    }
    orderChildNavigations();

    const QString className = fields.string(QStringLiteral("objectClass"));
    if (!className.isEmpty())
        m_objectClass = VUKDObjectClassRegistry::classNamed(className);
}

VUKDTable::~VUKDTable() = default;

VUKDColumn *VUKDTable::columnByName(const QString &name) const
{
    const auto found = m_columnsByName.find(name);
    return found == m_columnsByName.end() ? nullptr : found->second;
}

const VUKDNavigation *VUKDTable::navigationByName(const QString &name) const
{
    const auto found = m_navigationsByName.find(name);
    return found == m_navigationsByName.end() ? nullptr : found->second;
}

const QList<VUKDColumn *> &VUKDTable::columnsAtSlot(int slot) const
{
    // Gives a slot without columns, such as -1, something lasting to refer to.
    static const QList<VUKDColumn *> none;
    const auto found = m_columnsBySlot.constFind(slot);
    return found == m_columnsBySlot.cend() ? none : found.value();
}

void VUKDTable::readColumns(const QVariantList &descriptions, VUKDPropertyLayout &layout)
{
    for (qsizetype order = 0; order < descriptions.size(); ++order) {
        // The order passed here counts skipped descriptions too, so it can run ahead of the
        // column's m_index.
        std::unique_ptr<VUKDColumn> column = VUKDColumn::fromDescription(order, descriptions.at(order));
        if (!column)
            continue;
        // Stays valid after the constructor moves its shared pointer into m_layout, because the
        // layout itself does not move.
        column->m_layout = &layout;
        column->m_slot = layout.addKey(column->mappingName());
        if (column->m_slot >= 0)
            m_columnsBySlot[column->m_slot].append(column.get());
        if (column->isPrimaryKey())
            m_primaryColumn = column.get();

        // A new name gets a null entry here, and the reference lets the assignment below fill or
        // replace it without a second lookup.
        VUKDColumn *&held = m_columnsByName[column->name()];
        if (held) {
            // A later column of the same name takes the earlier one's place.
            column->m_index = held->m_index;
            // With columns A, B, A, the second A takes index 0 and the list still has two entries.
            m_columns[held->m_index] = column.get();
            // The replaced column stays owned, so pointers to it remain valid, but it no longer
            // counts towards its slot's kind.
            if (held->m_slot >= 0)
                m_columnsBySlot[held->m_slot].removeOne(held);
        } else {
            column->m_index = int(m_columns.size());
            m_columns.append(column.get());
        }
        held = column.get();
        m_ownedColumns.push_back(std::move(column));
    }
}

void VUKDTable::placeSlots(VUKDPropertyLayout &layout) const
{
    // A slot keeps its columns' type itself when they agree on one.
    for (int slot = 0; slot < layout.size(); ++slot) {
        const QList<VUKDColumn *> &columns = columnsAtSlot(slot);
        // Happens when the slot's columns were all replaced by ones mapped to other names; the
        // slot remains and keeps a Variant.
        if (columns.isEmpty())
            continue;
        const qint32 type = columns.constFirst()->type();
        const bool oneType = std::all_of(
            columns.cbegin(), columns.cend(), [type](const VUKDColumn *column) { return column->type() == type; });
        if (!oneType)
            continue;
        switch (type) {
        case VUKDColumn::Int: layout.setKind(slot, VUKDPropertyLayout::Kind::Integer); break;
        case VUKDColumn::Boolean: layout.setKind(slot, VUKDPropertyLayout::Kind::Boolean); break;
        case VUKDColumn::String: layout.setKind(slot, VUKDPropertyLayout::Kind::Text); break;
        case VUKDColumn::DateTime: layout.setKind(slot, VUKDPropertyLayout::Kind::Date); break;
        default: break;
        }
    }
    layout.finish();
}

void VUKDTable::readNavigations(const QVariantMap &descriptions)
{
    // The map iterates in key order, which is what puts m_navigations in order of name.
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it) {
        auto navigation = std::make_unique<VUKDNavigation>(it.key(), it.value());
        m_navigations.append(navigation.get());
        m_navigationsByName.emplace(it.key(), navigation.get());
        m_hasCascadingNavigations = m_hasCascadingNavigations || navigation->cascadesDeletion();
        m_ownedNavigations.push_back(std::move(navigation));
    }
}

void VUKDTable::orderChildNavigations()
{
    for (const VUKDNavigation *navigation : std::as_const(m_navigations)) {
        if (navigation->kind() == VUKDNavigation::KindChildren)
            m_childNavigations.append(navigation);
    }
    if (!m_navigationsOrder || m_navigationsOrder->isEmpty())
        return;
    const QStringList &order = *m_navigationsOrder;
    // An unlisted name ranks behind every listed one: with the order B, A, the ranks are B 0, A 1
    // and C 2.
    const auto rank = [&order](const VUKDNavigation *navigation) {
        const qsizetype position = order.indexOf(navigation->name());
        return position < 0 ? order.size() : position;
    };
    // Must be stable so that unlisted navigations, which share one rank, stay in order of name: A,
    // B, C, D with only C listed become C, A, B, D.
    std::stable_sort(m_childNavigations.begin(), m_childNavigations.end(),
        [&rank](const VUKDNavigation *a, const VUKDNavigation *b) { return rank(a) < rank(b); });
}
