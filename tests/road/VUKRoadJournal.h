#pragma once

// The road's dealings with the test service: reading its journal of requests
// for the checks, and the control commands that change what it serves.
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One SOAP request as the service saw it: its operation and the text of each
// element under it, by local name (the first of each name).
struct VUKRoadCall {
    QString operation;
    QHash<QString, QString> fields;
};

// The journal's SOAP requests of `operation`, in the order they came.
QList<VUKRoadCall> vukRoadSoapCalls(const QJsonArray &requests, const QString &operation);

// Whether `expected` appears in `calls` in this order (other calls between them allowed).
bool vukRoadInOrder(const QStringList &expected, const QStringList &calls);

// The control command that adds a reviewer's feedback on the keyer's set
// `keyerSet` (named `setName`) to the service's feedback list; its file is
// "<keyerSet>_<reviewerSet>.json".
QJsonObject vukRoadAddFeedbackCommand(qint64 keyerSet, const QString &setName, qint64 reviewerSet);
