#pragma once

#include "VUKDDataObject.h"

#include <QDateTime>
#include <QString>

// The base of the local batch catalogue's two record classes: typed reading
// and setting of their column values by mapping name. Unset values read as
// none: a null text, 0, or an invalid date. Setting a null text or an invalid
// date stores none.
class VUKConfigRecord : public VUKDDataObject {
protected:
    VUKConfigRecord() = default;

    QString text(const QString &key) const { return valueForKey(key).toString(); }
    void setText(const QString &key, const QString &value);
    qint64 integer(const QString &key) const { return valueForKey(key).toLongLong(); }
    void setInteger(const QString &key, qint64 value) { setValue(value, key); }
    // In UTC.
    QDateTime date(const QString &key) const;
    void setDate(const QString &key, const QDateTime &value);
};
