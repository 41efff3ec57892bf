#pragma once

#include <string>

// A message of an operation's exchange pattern, filed on the operation under
// its label ("out", "in", "OutFaultMessage", "InFaultMessage"). Operations of
// one service may share message objects.
class VUKSoapMessageDescription {
public:
    explicit VUKSoapMessageDescription(std::string label) : m_label(std::move(label)) { }
    const std::string &label() const { return m_label; }

private:
    std::string m_label;
};
