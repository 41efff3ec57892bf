#include "VUKDDataObject.h"

#include "VUKDColumn.h"
#include "VUKDDataManager.h"
#include "VUKDPropertyLayout.h"

#include <memory>
#include <utility>

namespace {
const QVariant kNone;
}

VUKDTrailingStorage &VUKDTrailingStorage::pending()
{
    thread_local VUKDTrailingStorage storage;
    return storage;
}

VUKDDataObject::VUKDDataObject() : m_trailing(std::exchange(VUKDTrailingStorage::pending(), VUKDTrailingStorage()))
{
}

VUKDDataObject::~VUKDDataObject()
{
    releaseValues();
}

QVariant VUKDDataObject::valueForKey(const QString &key) const
{
    return storedValue(key);
}

void VUKDDataObject::setValue(const QVariant &value, const QString &key)
{
    if (key.isEmpty())
        return;
    if (!m_manager) {
        store(key, value);
        return;
    }
    QVariant previous = storedValue(key);
    store(key, value);
    m_manager->objectValueDidChange(*this, key, previous);
}

VUKDObjectList VUKDDataObject::objectsForNavigation(const QString &) const
{
    return {};
}

void VUKDDataObject::adoptLayout(std::shared_ptr<const VUKDPropertyLayout> layout)
{
    if (m_layout == layout)
        return;
    // Keep what was set under the old layout (or none) as plain keyed values.
    QHash<QString, QVariant> carried = m_otherValues ? *m_otherValues : QHash<QString, QVariant>();
    if (m_layout) {
        for (int slot = 0; slot < m_layout->size(); ++slot) {
            if (m_values[slot].isValid())
                carried.insert(m_layout->keyAt(slot), m_values[slot]);
        }
    }
    releaseValues();
    m_layout = std::move(layout);
    const qsizetype count = m_layout ? m_layout->size() : 0;
    if (count <= m_trailing.capacity) {
        std::uninitialized_value_construct_n(m_trailing.values, count);
        m_values = m_trailing.values;
    } else {
        m_heapValues = std::make_unique<QVariant[]>(std::size_t(count));
        m_values = m_heapValues.get();
    }
    m_otherValues.reset();
    for (auto it = carried.cbegin(); it != carried.cend(); ++it)
        store(it.key(), it.value());
}

void VUKDDataObject::releaseValues()
{
    if (m_values && m_values == m_trailing.values)
        std::destroy_n(m_values, m_layout->size());
    m_heapValues.reset();
    m_values = nullptr;
}

void VUKDDataObject::assignContext(VUKDDataContext *context, VUKDDataManager *manager)
{
    m_context = context;
    m_manager = manager;
}

const QVariant &VUKDDataObject::valueForColumn(const VUKDColumn &column) const
{
    if (column.layout() == m_layout.get() && column.slot() >= 0)
        return m_values[column.slot()];
    return storedValue(column.mappingName());
}

void VUKDDataObject::setValueForColumn(const VUKDColumn &column, QVariant value)
{
    if (!m_manager && column.layout() == m_layout.get() && column.slot() >= 0)
        m_values[column.slot()] = std::move(value);
    else
        setValue(value, column.mappingName());
}

const QVariant &VUKDDataObject::storedValue(const QString &key) const
{
    const int slot = m_layout ? m_layout->slotOf(key) : -1;
    if (slot >= 0)
        return m_values[slot];
    if (m_otherValues) {
        const auto found = m_otherValues->constFind(key);
        if (found != m_otherValues->cend())
            return found.value();
    }
    return kNone;
}

void VUKDDataObject::store(const QString &key, QVariant value)
{
    const int slot = m_layout ? m_layout->slotOf(key) : -1;
    if (slot >= 0) {
        m_values[slot] = std::move(value);
        return;
    }
    if (!m_otherValues)
        m_otherValues = std::make_unique<QHash<QString, QVariant>>();
    m_otherValues->insert(key, std::move(value));
}
