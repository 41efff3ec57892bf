/*
 * Stores text in one growing buffer tracked by size and capacity, without a terminating zero.
 */
#include "VUKSoapText.h"

#include <algorithm>
#include <cstring>
#include <new>

VUKSoapText::VUKSoapText(std::string_view content) : VUKSoapNode(VUKSoapNodeType::Text)
{
    append(content);
}

void VUKSoapText::setContent(std::string_view content)
{
    m_size = 0;
    append(content);
}

void VUKSoapText::append(std::string_view text)
{
    if (text.empty())
        return;
    const std::size_t needed = m_size + text.size();
    if (needed > m_capacity) {
        // Growth at least doubles, so repeated appends rarely reallocate: with capacity 32,
        // needing 40 gives 64.
        const std::size_t capacity = std::max({needed, m_capacity * 2, std::size_t(32)});
        char *grown = static_cast<char *>(std::realloc(m_data.get(), capacity));
        // On failure the old block is still valid and owned; on success realloc has dealt with it,
        // so its pointer is released, not freed.
        if (!grown)
            throw std::bad_alloc();
        (void)m_data.release();
        m_data.reset(grown);
        m_capacity = capacity;
    }
    std::memcpy(m_data.get() + m_size, text.data(), text.size());
    m_size = needed;
}
