/*
 * Stamps each tab built from an identifier with a serial that its copies share.
 */
#include "VUKTabViewItem.h"

#include "TabViewIdentifier.h"

#include <atomic>

namespace {
// Starts at 1, so 0 stays with default-constructed tabs.
std::atomic<std::uint64_t> g_nextSerial{1};
}

VUKTabViewItem::VUKTabViewItem(const QVariant &identifier, const QString &name, QObject *viewController)
    : m_identifier(identifier), m_name(name), m_viewController(viewController), m_serial(g_nextSerial++)
{
}

bool VUKTabViewItem::isEqualToIdentifier(const QVariant &identifier) const
{
    return TabViewIdentifier::isEqualToIdentifier(m_identifier, identifier);
}
