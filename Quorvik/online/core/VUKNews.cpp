/*
 * Builds the small XML document in memory; this can change the object, since asking for an unset
 * language fills it in.
 */
#include "VUKNews.h"

#include "VUKFPreferences.h"

#include <QXmlStreamWriter>

QString VUKNews::language()
{
    if (m_language.isEmpty())
        m_language = VUKFPreferences::systemLanguage();
    return m_language;
}

QByteArray VUKNews::xmlDocument()
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    writer.writeStartElement(QStringLiteral("news"));
    writer.writeAttribute(QStringLiteral("language"), language());
    // The writer escapes markup characters in attribute values.
    writer.writeAttribute(QStringLiteral("date"), date);
    writer.writeEndElement();
    writer.writeEndDocument();
    return document;
}
