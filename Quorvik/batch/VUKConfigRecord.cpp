/*
 * Converts texts and dates to and from column values, with an invalid QVariant standing for none
 * in both directions.
 */
#include "VUKConfigRecord.h"

void VUKConfigRecord::setText(const QString &key, const QString &value)
{
    // An empty text that is not null is stored as a text.
    setValue(value.isNull() ? QVariant() : QVariant(value), key);
}

QDateTime VUKConfigRecord::date(const QString &key) const
{
    const QVariant value = valueForKey(key);
    return value.canConvert<QDateTime>() ? value.toDateTime().toUTC() : QDateTime();
}

void VUKConfigRecord::setDate(const QString &key, const QDateTime &value)
{
    setValue(value.isValid() ? QVariant(value.toUTC()) : QVariant(), key);
}
