#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Reads one dictionary of a schema property list. Each accessor takes a value
// only when it has the expected property-list type; anything else reads as
// absent, so a garbled schema falls back to the documented defaults.
class VUKDDescription {
public:
    explicit VUKDDescription(const QVariant &value);

    bool isDictionary() const { return m_isDictionary; }

    // A null text when the key is absent or does not hold a string.
    QString string(const QString &key) const;
    // A boolean, or an integer read as "non-zero is YES"; `fallback` otherwise.
    bool flag(const QString &key, bool fallback = false) const;
    QVariant value(const QString &key) const { return m_map.value(key); }
    bool holdsList(const QString &key) const;
    QVariantList list(const QString &key) const;
    QVariantMap dictionary(const QString &key) const;

private:
    QVariantMap m_map;
    bool m_isDictionary = false;
};
