/*
 * Guards the current flag and the invalidated mark with one mutex, so that rearm cannot replace
 * the flag while cancel or invalidate is raising it.
 */
#include "VUKWCallCancellation.h"

VUKSoapCancelFlag VUKWCallCancellation::flag() const
{
    const std::lock_guard lock(m_mutex);
    return m_flag;
}

void VUKWCallCancellation::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_flag->store(true);
}

void VUKWCallCancellation::rearm()
{
    const std::lock_guard lock(m_mutex);
    // A flag that is still down is kept: replacing it would put the calls already holding it out
    // of reach of a later cancel().
    if (!m_invalidated && m_flag->load())
        m_flag = std::make_shared<std::atomic<bool>>(false);
}

void VUKWCallCancellation::invalidate()
{
    const std::lock_guard lock(m_mutex);
    m_invalidated = true;
    m_flag->store(true);
}
