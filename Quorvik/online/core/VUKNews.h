#pragma once

#include <QByteArray>
#include <QString>

// What the "News" stylesheet reads for the offline news page: one standalone
// document whose root element "news" has no children and the attributes
// language and date, in this order.
class VUKNews {
public:
    QString date; // a medium date

    // Read while empty, it becomes the system language and keeps it.
    QString language();
    void setLanguage(const QString &language) { m_language = language; }

    QByteArray xmlDocument();

private:
    QString m_language;
};
