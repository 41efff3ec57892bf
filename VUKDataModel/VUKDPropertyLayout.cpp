/*
 * Gives each property key a slot number and works out where the slot's value lies in a record's
 * block. Keys come first, then kinds, then finish(), which derives the offsets from both. The
 * layout lives as long as its own holder count, in which the pointer from make() counts as one.
 */
#include "VUKDPropertyLayout.h"

#include <QDateTime>
#include <QVariant>

namespace {

constexpr std::size_t kAlignment = 8;

std::size_t sizeOf(VUKDPropertyLayout::Kind kind)
{
    switch (kind) {
    case VUKDPropertyLayout::Kind::Integer: return sizeof(qint64);
    case VUKDPropertyLayout::Kind::Boolean: return sizeof(bool);
    case VUKDPropertyLayout::Kind::Text: return sizeof(QString);
    case VUKDPropertyLayout::Kind::Date: return sizeof(QDateTime);
    case VUKDPropertyLayout::Kind::Variant: return sizeof(QVariant);
    }
    return sizeof(QVariant);
}

} // namespace

static_assert(alignof(qint64) <= kAlignment && alignof(QString) <= kAlignment && alignof(QDateTime) <= kAlignment
    && alignof(QVariant) <= kAlignment);
// Whole-word sizes let finish() pack these values without padding and still keep each one aligned.
static_assert(sizeof(qint64) % kAlignment == 0 && sizeof(QString) % kAlignment == 0
    && sizeof(QDateTime) % kAlignment == 0 && sizeof(QVariant) % kAlignment == 0);

std::shared_ptr<VUKDPropertyLayout> VUKDPropertyLayout::make()
{
    // The deleter gives up the one hold that m_holders starts with, so records still holding the
    // layout keep it alive.
    return std::shared_ptr<VUKDPropertyLayout>(
        new VUKDPropertyLayout(), [](const VUKDPropertyLayout *layout) { release(layout); });
}

void VUKDPropertyLayout::release(const VUKDPropertyLayout *layout, std::size_t count) noexcept
{
    // fetch_sub answers the count before subtracting: with 5 holders, releasing 5 deletes the
    // layout and releasing 2 does not.
    if (layout && count > 0 && layout->m_holders.fetch_sub(count, std::memory_order_acq_rel) == count)
        delete layout;
}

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
    m_places.emplace_back();
    return slot;
}

void VUKDPropertyLayout::setKind(int slot, Kind kind)
{
    m_places[std::size_t(slot)].kind = kind;
}

void VUKDPropertyLayout::finish()
{
    // Every value but a flag is a multiple of eight bytes long: those come
    // first, then the flags, then the state bytes.
    std::size_t offset = 0;
    for (Place &place : m_places) {
        if (place.kind != Kind::Boolean) {
            place.offset = offset;
            offset += sizeOf(place.kind);
        }
    }
    for (Place &place : m_places) {
        if (place.kind == Kind::Boolean)
            place.offset = offset++;
    }
    m_stateOffset = offset;
    // Rounds up to whole words: two integers and a flag put the state bytes at 17, and (17 + 3 +
    // 7) / 8 * 8 gives 24.
    m_storageSize = (offset + m_places.size() + kAlignment - 1) / kAlignment * kAlignment;
    m_slotsWithDestructor.clear();
    for (std::size_t slot = 0; slot < m_places.size(); ++slot) {
        const Kind kind = m_places[slot].kind;
        if (kind == Kind::Text || kind == Kind::Date || kind == Kind::Variant)
            m_slotsWithDestructor.push_back(int(slot));
    }
}
