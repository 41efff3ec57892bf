#pragma once

#include "VUKSoapNode.h"

#include <string>
#include <string_view>

// Character data: the text as it reads (entities resolved), written escaped.
class VUKSoapText : public VUKSoapNode {
public:
    explicit VUKSoapText(std::string content = {}) : VUKSoapNode(VUKSoapNodeType::Text), m_content(std::move(content))
    {
    }

    const std::string &content() const { return m_content; }
    void setContent(std::string content) { m_content = std::move(content); }
    void append(std::string_view text) { m_content.append(text); }

private:
    std::string m_content;
};
