#pragma once

#include "VUKArbitrationHelp.h"

#include <QStringList>

// The HTML a help page address holds (the data address the help view loads).
inline QString helpPageHtml(const QUrl &page)
{
    const QString prefix = QStringLiteral("data:text/html;charset=utf-8;base64,");
    const QString text = page.toString();
    if (!text.startsWith(prefix))
        return QStringLiteral("<not a help page: %1>").arg(text);
    return QString::fromUtf8(QByteArray::fromBase64(text.mid(prefix.size()).toLatin1()));
}

// A wiki address source that writes down what it was asked and answers
// "https://wiki.test/<docName>".
struct RecordingWiki {
    QList<QStringList> asked;
    VUKWikiAddress address()
    {
        return [this](const QString &project, const QString &doc, const QString &lang) {
            asked.append({project, doc, lang});
            return QStringLiteral("https://wiki.test/") + doc;
        };
    }
};
