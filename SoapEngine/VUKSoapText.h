#pragma once

#include "VUKSoapNode.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

// Character data: the text as it reads (entities resolved), written escaped.
// The text lives in a buffer grown with realloc, so a multi-megabyte text
// read in slices is extended in place rather than copied at every doubling.
class VUKSoapText : public VUKSoapNode {
public:
    explicit VUKSoapText(std::string_view content = {});

    std::string_view content() const { return {m_data.get(), m_size}; }
    void setContent(std::string_view content);
    // Throws std::bad_alloc when the buffer cannot grow.
    void append(std::string_view text);

private:
    struct FreeBuffer {
        void operator()(char *buffer) const { std::free(buffer); }
    };

    std::unique_ptr<char, FreeBuffer> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
