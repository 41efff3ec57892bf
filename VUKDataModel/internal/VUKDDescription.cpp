/*
 * Copies one dictionary out of a variant and answers lookups by the type each value was stored
 * with, without converting between types. Anything but a map leaves the copy empty, so lookups
 * then behave as for absent keys.
 */
#include "VUKDDescription.h"

VUKDDescription::VUKDDescription(const QVariant &value) : m_isDictionary(value.typeId() == QMetaType::QVariantMap)
{
    if (m_isDictionary)
        m_map = value.toMap();
}

QString VUKDDescription::string(const QString &key) const
{
    const QVariant value = m_map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool VUKDDescription::flag(const QString &key, bool fallback) const
{
    const QVariant value = m_map.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::LongLong:
    // 0 reads as false and -1 as true; a text such as "1" or a double gets the fallback.
    case QMetaType::Int: return value.toLongLong() != 0;
    default: return fallback;
    }
}

bool VUKDDescription::holdsList(const QString &key) const
{
    // A QStringList has a type of its own and does not count as a list here.
    return m_map.value(key).typeId() == QMetaType::QVariantList;
}

QVariantList VUKDDescription::list(const QString &key) const
{
    return holdsList(key) ? m_map.value(key).toList() : QVariantList();
}

QVariantMap VUKDDescription::dictionary(const QString &key) const
{
    const QVariant value = m_map.value(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}
