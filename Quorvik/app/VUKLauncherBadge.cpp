/*
 * Sends the count as a one-way D-Bus signal, with no reply awaited.
 */
#include "VUKLauncherBadge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace VUKLauncherBadge {

void setCount(int count)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/quorvik/Quorvik"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // A count of 3 is sent with count-visible true; 0 or less sends false, asking the launcher to
    // hide the badge.
    signal << QStringLiteral("application://quorvik.desktop")
           << QVariantMap{{QStringLiteral("count"), qint64(count)}, {QStringLiteral("count-visible"), count > 0}};
    bus.send(signal);
}

} // namespace VUKLauncherBadge
