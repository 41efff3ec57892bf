/*
 * Builds a QDateTime field by field from an engine date-time, milliseconds included; its flag
 * picks UTC or local time.
 */
#include "VUKWUtils.h"

#include "VUKSoapDateTime.h"

QDateTime VUKWUtils::dateFromAxisDate(const VUKSoapDateTime *date)
{
    if (!date)
        return {};
    const QDate day(date->year(), date->month(), date->day());
    const QTime time(date->hour(), date->minute(), date->second(), date->millisecond());
    return QDateTime(day, time, date->isUtc() ? Qt::UTC : Qt::LocalTime);
}
