#pragma once

#include <QByteArray>

#include <ctime>

// Sets the process time zone (TZ) for the lifetime of the guard, as a user
// would by changing the computer's zone, and restores it afterwards.
class VUKSTimeZoneGuard {
public:
    explicit VUKSTimeZoneGuard(const char *zone) : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_zone(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~VUKSTimeZoneGuard()
    {
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    VUKSTimeZoneGuard(const VUKSTimeZoneGuard &) = delete;
    VUKSTimeZoneGuard &operator=(const VUKSTimeZoneGuard &) = delete;

private:
    bool m_hadZone;
    QByteArray m_zone;
};
