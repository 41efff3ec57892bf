/*
 * Writes the statistics as a single XML element, with every figure as an attribute. xmlDocument()
 * takes the public fields as they stand at the call, so they must be filled in before it. It is
 * not const because language() may settle and store the language on the way.
 */
#include "VUKStats.h"

#include "VUKFPreferences.h"

#include <QXmlStreamWriter>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Gives plain digits without the locale's grouping; a count that is still unknown goes out as
// "-1".
QString number(std::int64_t value)
{
    return QString::number(value);
}

} // namespace

QString VUKStats::language()
{
    if (m_language.isEmpty())
        m_language = VUKFPreferences::systemLanguage();
    return m_language;
}

QByteArray VUKStats::xmlDocument()
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    // The second argument marks the document as standalone.
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    writer.writeStartElement(QStringLiteral("stats"));
    writer.writeAttribute(QStringLiteral("language"), language());
    writer.writeAttribute(QStringLiteral("showactive"), boolText(showActive));
    writer.writeAttribute(QStringLiteral("qualifies"), boolText(qualifies));
    writer.writeAttribute(QStringLiteral("last90"), number(last90));
    writer.writeAttribute(QStringLiteral("last90Accuracy"), number(last90Accuracy));
    writer.writeAttribute(QStringLiteral("last90Arb"), number(last90Arbiter));
    writer.writeAttribute(QStringLiteral("totalKeyed"), number(totalKeyed));
    writer.writeAttribute(QStringLiteral("totalAccuracy"), number(totalAccuracy));
    writer.writeAttribute(QStringLiteral("totalArbitrated"), number(totalArbitrated));
    writer.writeAttribute(QStringLiteral("badgeThreshold"), number(badgeThreshold));
    // The writer escapes attribute text, so quotes or ampersands in these strings cannot break the
    // document.
    writer.writeAttribute(QStringLiteral("sinceDate"), sinceDate);
    writer.writeAttribute(QStringLiteral("recsPerDay"), recordsPerDay);
    writer.writeAttribute(QStringLiteral("role"), role);
    writer.writeEndElement();
    writer.writeEndDocument();
    return document;
}
