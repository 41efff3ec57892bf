#include "VUKDPropertyLayout.h"

int VUKDPropertyLayout::addKey(const QString &key)
{
    if (key.isEmpty())
        return -1;
    const auto found = m_slots.find(key);
    if (found != m_slots.end())
        return found->second;
    const int slot = int(m_keys.size());
    m_slots.emplace(key, slot);
    m_keys.append(key);
    return slot;
}
