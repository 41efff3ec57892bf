/*
 * Keeps an operation's messages in a list searched label by label, so each label occurs once and a
 * replaced message keeps its place.
 */
#include "VUKSoapOperationDescription.h"

void VUKSoapOperationDescription::addMessage(std::string label, std::shared_ptr<VUKSoapMessageDescription> message)
{
    for (auto &[filedLabel, filed] : m_messages) {
        if (filedLabel == label) {
            filed = std::move(message);
            return;
        }
    }
    m_messages.emplace_back(std::move(label), std::move(message));
}

std::shared_ptr<VUKSoapMessageDescription> VUKSoapOperationDescription::message(std::string_view label) const
{
    for (const auto &[filedLabel, filed] : m_messages) {
        if (filedLabel == label)
            return filed;
    }
    // An unknown label gives null, not an error.
    return nullptr;
}
