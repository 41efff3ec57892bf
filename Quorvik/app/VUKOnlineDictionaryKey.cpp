/*
 * Asks the online service afresh on each call and stores nothing.
 */
#include "VUKOnlineDictionaryKey.h"

#include "VUKOnlineService.h"

QByteArray VUKOnlineDictionaryKey::symKey() const
{
    return m_service.symKey();
}

QByteArray VUKOnlineDictionaryKey::initialVector() const
{
    return m_service.initialVector();
}
