#pragma once

#include <QByteArray>

class VUKSStatistics;

// Prints a statistics record as the text of its file: the root "Statistics",
// then "Batch" with the attributes "class" and "name", then "SessionList" with
// one "Session" per session. No declaration, no namespaces, UTF-8 without a
// byte-order mark, one element per line. The service reads this text as it
// stands, so names, order and text forms are fixed. Dates are written in the
// computer's current time zone.
class VUKSStatisticsXmlWriter {
public:
    static QByteArray document(const VUKSStatistics &statistics);
};
