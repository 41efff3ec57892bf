#pragma once

#include <QString>

// One localized string of the statistics service, as GetLocalizedStrings
// lists it (the application makes them too). An immutable value: copies are
// independent objects with the same values; there is no equality of its own.
// Texts are null where the service sent none.
class VUKWLocalizedStrings {
public:
    VUKWLocalizedStrings(qint64 stringId, QString code, QString text);

    qint64 stringId() const { return m_stringId; }
    const QString &code() const { return m_code; }
    const QString &text() const { return m_text; }

    QString debugDescription() const;

private:
    qint64 m_stringId;
    QString m_code;
    QString m_text;
};
