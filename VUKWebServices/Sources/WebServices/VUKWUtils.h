#pragma once

#include <QDateTime>

class VUKSoapDateTime;

// Conversions between the engine's values and the platform's.
class VUKWUtils {
public:
    // The instant of an engine date-time: its fields in UTC when it is flagged
    // so (the engine converts every written offset to UTC), else in the local
    // time zone; the result keeps that zone. Null for no date-time.
    static QDateTime dateFromAxisDate(const VUKSoapDateTime *date);
};
