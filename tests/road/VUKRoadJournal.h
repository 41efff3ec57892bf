#pragma once

// Reading the test service's journal of requests, for the road's checks.
#include <QHash>
#include <QJsonArray>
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
