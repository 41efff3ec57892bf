/*
 * Stores array items in a vector of variants, where the monostate alternative marks an empty
 * position. Null objects are turned into that alternative on the way in, so emptiness can be
 * judged by the variant's kind alone. Reads outside the list give null or empty, whereas
 * replacements there throw std::out_of_range.
 */
#include "VUKAdbArrayList.h"

#include "VUKAdbObject.h"

#include <algorithm>

VUKAdbArrayList::VUKAdbArrayList()
{
    m_items.reserve(10);
}

// Defined here because destroying the owned objects needs the complete VUKAdbObject type.
VUKAdbArrayList::~VUKAdbArrayList() = default;

bool VUKAdbArrayList::hasItem() const
{
    return std::any_of(
        m_items.begin(), m_items.end(), [](const Item &item) { return !std::holds_alternative<std::monostate>(item); });
}

bool VUKAdbArrayList::isEmptyAt(std::size_t index) const
{
    return !contains(index) || std::holds_alternative<std::monostate>(m_items[index]);
}

const std::string *VUKAdbArrayList::textAt(std::size_t index) const
{
    // A position holding an object or nothing also gives null, since get_if checks the kind.
    return contains(index) ? std::get_if<std::string>(&m_items[index]) : nullptr;
}

VUKAdbObject *VUKAdbArrayList::objectAt(std::size_t index) const
{
    if (!contains(index))
        return nullptr;
    const auto *object = std::get_if<std::unique_ptr<VUKAdbObject>>(&m_items[index]);
    return object ? object->get() : nullptr;
}

void VUKAdbArrayList::reserveForAppend()
{
    // Grows only when full, for example from 10 to 21; the extra one also covers a capacity of
    // zero.
    if (m_items.size() == m_items.capacity())
        m_items.reserve(m_items.capacity() * 2 + 1);
}

void VUKAdbArrayList::appendText(std::string text)
{
    m_items.emplace_back(std::move(text));
}

void VUKAdbArrayList::appendObject(std::unique_ptr<VUKAdbObject> object)
{
    if (object)
        m_items.emplace_back(std::move(object));
    else
        m_items.emplace_back(std::monostate());
}

void VUKAdbArrayList::appendEmpty()
{
    m_items.emplace_back(std::monostate());
}

void VUKAdbArrayList::setText(std::size_t index, std::string text)
{
    m_items.at(index) = std::move(text);
}

void VUKAdbArrayList::setObject(std::size_t index, std::unique_ptr<VUKAdbObject> object)
{
    if (object)
        m_items.at(index) = std::move(object);
    else
        m_items.at(index) = std::monostate();
}

void VUKAdbArrayList::setEmpty(std::size_t index)
{
    m_items.at(index) = std::monostate();
}
