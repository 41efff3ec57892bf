/*
 * Reduces journaled request bodies to operation names and field texts, matches call names against
 * an expected order, and builds a feedback command from fixed sample values.
 */
#include "VUKRoadJournal.h"

#include <QJsonObject>
#include <QXmlStreamReader>

QList<VUKRoadCall> vukRoadSoapCalls(const QJsonArray &requests, const QString &operation)
{
    QList<VUKRoadCall> calls;
    for (const QJsonValue &request : requests) {
        QXmlStreamReader reader(request.toObject().value("body").toString());
        VUKRoadCall call;
        bool inBody = false;
        QString current;
        // Malformed XML also ends the loop, so a broken or empty body yields whatever was read
        // before the error.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                if (reader.name() == u"Body")
                    inBody = true;
                else if (inBody && call.operation.isEmpty())
                    call.operation = reader.name().toString();
                else if (inBody)
                    current = reader.name().toString();
            } else if (reader.isCharacters() && !current.isEmpty() && !call.fields.contains(current)) {
                // An element without text gets no entry, so looking it up gives an empty string.
                call.fields.insert(current, reader.text().toString());
            } else if (reader.isEndElement()) {
                // Without this, whitespace after a closing tag could be stored under the closed
                // element's name.
                current.clear();
            }
        }
        if (call.operation == operation)
            calls.append(call);
    }
    return calls;
}

bool vukRoadInOrder(const QStringList &expected, const QStringList &calls)
{
    qsizetype at = 0;
    for (const QString &call : calls) {
        // Each call matches at most one expected entry, so a repeated name needs repeated calls.
        // For A, B against A, C, B, `at` goes 1, 1, 2 and the check holds; against B, A it stops
        // at 1.
        if (at < expected.size() && call == expected[at])
            ++at;
    }
    return at == expected.size();
}

QJsonObject vukRoadAddFeedbackCommand(qint64 keyerSet, const QString &setName, qint64 reviewerSet)
{
    const QJsonObject review{{"projectName", "Parish registers"}, {"imageSetName", setName}, {"imageCount", 2},
        {"difficulty", 2}, {"language", "en"}, {"keyerBatchInstanceId", keyerSet},
        {"submitDate", "2026-12-15T04:00:00Z"}, {"reviewerBatchInstanceId", reviewerSet},
        {"reviewDate", "2026-12-15T05:00:00Z"}, {"reviewerNote", "Well read"}};
    return QJsonObject{{"command", "feedback"}, {"add", QJsonArray{review}}};
}
