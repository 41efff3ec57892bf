/*
 * Translates between numbers and words by scanning a table from its first row, in both directions.
 */
#include "VUKFEnumUtils.h"

#include <QStringList>

QString VUKFEnumUtils::stringWithEnumStrings(std::span<const VUKFEnumString> table, std::int64_t value)
{
    QString gathered;
    bool anyGathered = false;
    for (const VUKFEnumString &row : table) {
        if (!row.name)
            break;
        // An exact match wins even after names were gathered, and drops them.
        if (row.value == value)
            return QString::fromUtf8(row.name);
        // With rows 3 "a" and 5 "b", value 1 gives "a, b". Value 0 fits every row unless one is
        // exactly 0.
        if ((row.value & value) == value) {
            if (anyGathered)
                gathered.append(QLatin1String(", "));
            gathered.append(QString::fromUtf8(row.name));
            anyGathered = true;
        }
    }
    return anyGathered ? gathered : QString();
}

std::int64_t VUKFEnumUtils::enumValueWithStrings(
    std::span<const VUKFEnumString> table, const QString &text, bool *hasErrors)
{
    const QStringList parts = text.split(QLatin1String(", "));
    std::int64_t result = 0;
    qsizetype counted = 0;
    for (const VUKFEnumString &row : table) {
        if (!row.name)
            break;
        if (parts.contains(QString::fromUtf8(row.name))) {
            result |= row.value;
            ++counted;
        }
    }
    // Rows are counted, not parts: "a, a" matches one row for two parts and reports an error.
    if (hasErrors)
        *hasErrors = counted < parts.size();
    return result;
}
