#include "VUKDKeyTable.h"

#include "internal/VUKDPrefault.h"

#include <algorithm>
#include <bit>

namespace {

// `count` zero values, their pages mapped in before they are written.
template<class Value> std::vector<Value> zeroed(std::size_t count)
{
    std::vector<Value> values;
    values.reserve(count);
    VUKDPrefault(values.data(), count * sizeof(Value));
    values.resize(count);
    return values;
}

} // namespace

bool VUKDKeyTable::erase(std::size_t hash, const VUKDDataObject *object)
{
    if (m_objects.empty() || !object)
        return false;
    const quint32 tag = quint32(hash);
    std::size_t hole = home(tag);
    while (m_objects[hole] != object || m_tags[hole] != tag) {
        if (!m_objects[hole])
            return false;
        hole = following(hole);
    }
    // Moves back each following entry of the cluster that may stand in the
    // hole (the hole lies between its home and where it is), so that no
    // lookup stops early at the freed entry.
    for (std::size_t next = following(hole); m_objects[next]; next = following(next)) {
        const std::size_t wanted = home(m_tags[next]);
        if (probeDistance(wanted, next) >= probeDistance(hole, next)) {
            m_objects[hole] = m_objects[next];
            m_tags[hole] = m_tags[next];
            hole = next;
        }
    }
    m_objects[hole] = nullptr;
    --m_count;
    return true;
}

void VUKDKeyTable::reserve(std::size_t count)
{
    if (2 * count > m_objects.size())
        rebuild(std::bit_ceil(2 * count));
}

void VUKDKeyTable::clear()
{
    m_objects = {};
    m_tags = {};
    m_mask = 0;
    m_runCountBits = 0;
    m_count = 0;
}

void VUKDKeyTable::grow(std::size_t count)
{
    rebuild(std::max(std::bit_ceil(2 * count), 2 * m_objects.size()));
}

void VUKDKeyTable::rebuild(std::size_t capacity)
{
    capacity = std::max(capacity, std::size_t(1) << RunBits);
    std::vector<VUKDDataObject *> objects = zeroed<VUKDDataObject *>(capacity); // all free
    std::vector<quint32> tags = zeroed<quint32>(capacity);
    objects.swap(m_objects);
    tags.swap(m_tags);
    m_mask = capacity - 1;
    m_runCountBits = unsigned(std::countr_zero(capacity >> RunBits));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i])
            continue;
        std::size_t at = home(tags[i]);
        while (m_objects[at])
            at = following(at);
        m_objects[at] = objects[i];
        m_tags[at] = tags[i];
    }
}
