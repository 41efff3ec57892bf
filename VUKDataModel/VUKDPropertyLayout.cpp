#include "VUKDPropertyLayout.h"

int VUKDPropertyLayout::addKey(const QString &key)
{
    if (key.isEmpty())
        return -1;
    const auto found = m_slots.constFind(key);
    if (found != m_slots.cend())
        return found.value();
    const int slot = int(m_keys.size());
    m_slots.insert(key, slot);
    m_keys.append(key);
    return slot;
}
