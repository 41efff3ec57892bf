/*
 * Builds the text of a statistics file by appending to one string, which is encoded as UTF-8 at
 * the end. The batch comes first, then each session in list order, its fields in the order of the
 * shared element table. Names and values are escaped on the way in, while element names are
 * written as the table gives them.
 */
#include "VUKSStatisticsXmlWriter.h"

#include "VUKSDateText.h"
#include "VUKSSessionElements.h"
#include "VUKSStatistics.h"
#include "VUKSXmlText.h"

namespace {

// The record type's own name, which the service expects whatever the batch's
// class is.
const QLatin1String BatchRecordName("VUKSBatch");

// The table holds pointers to getters, so a value is written as its getter reads it: an unset date
// comes out as the time of writing.
QString sessionValue(const VUKSSession &session, const VUKSSessionElement &element)
{
    switch (element.kind) {
    case VUKSSessionElement::Kind::Text: return (session.*element.text)();
    case VUKSSessionElement::Kind::Date: return VUKSDateText::format(session.lastDocDate());
    case VUKSSessionElement::Kind::Counter: return QString::number((session.*element.counter)());
    }
    return {};
}

void appendSession(QString &out, const VUKSSession &session)
{
    out += QLatin1String("    <Session>\n");
    for (const VUKSSessionElement &element : VUKSSessionElements::all()) {
        const QLatin1String name(element.name);
        out += QLatin1String("      <") + name + QLatin1Char('>')
            + VUKSXmlText::escapedText(sessionValue(session, element)) + QLatin1String("</") + name
            + QLatin1String(">\n");
    }
    out += QLatin1String("    </Session>\n");
}

} // namespace

QByteArray VUKSStatisticsXmlWriter::document(const VUKSStatistics &statistics)
{
    // A record without a batch still gets its "Batch" element, with an empty name.
    const auto batch = statistics.batch();
    const QString batchName = batch ? batch->name() : QString();

    QString out = QLatin1String("<Statistics>\n  <Batch class=\"") + BatchRecordName + QLatin1String("\" name=\"")
        + VUKSXmlText::escapedAttribute(batchName) + QLatin1String("\"/>\n");
    if (statistics.sessionList().isEmpty()) {
        out += QLatin1String("  <SessionList/>\n");
    } else {
        out += QLatin1String("  <SessionList>\n");
        // Each pointer is dereferenced unchecked, so the list must hold no null session.
        for (const auto &session : statistics.sessionList())
            appendSession(out, *session);
        out += QLatin1String("  </SessionList>\n");
    }
    out += QLatin1String("</Statistics>\n");
    return out.toUtf8();
}
