/*
 * Makes a blank entry for the same field: the keyed text, mark and stored record id stay behind.
 */
#include "VUKFieldEntry.h"

VUKFieldEntry VUKFieldEntry::copy() const
{
    VUKFieldEntry entry;
    entry.m_value = QStringLiteral("");
    entry.m_validationState = m_validationState;
    entry.m_auditState = m_auditState;
    entry.m_focusRect = m_focusRect;
    entry.m_imageColumn = m_imageColumn;
    entry.m_columnId = m_columnId;
    return entry;
}
