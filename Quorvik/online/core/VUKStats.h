#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The signed-in user's statistics as the "Stats" stylesheet reads them: one
// standalone document whose root element "stats" has no children and the
// attributes language, showactive, qualifies, last90, last90Accuracy,
// last90Arb, totalKeyed, totalAccuracy, totalArbitrated, badgeThreshold,
// sinceDate, recsPerDay and role, in this order. Counts are -1 until known
// (the arbitration counts stay -1 for a keyer).
class VUKStats {
public:
    bool qualifies = false;
    bool showActive = false;
    std::int64_t last90 = -1;
    std::int64_t last90Arbiter = -1;
    std::int64_t totalKeyed = -1;
    std::int64_t totalArbitrated = -1;
    std::int64_t last90Accuracy = -1;
    std::int64_t totalAccuracy = -1;
    std::int64_t badgeThreshold = -1;
    QString sinceDate; // a medium date
    QString recordsPerDay; // two decimals
    QString role; // the localized "Arbitrator" or "Keyer"

    // Read while empty, it becomes the system language and keeps it.
    QString language();
    void setLanguage(const QString &language) { m_language = language; }

    QByteArray xmlDocument();

private:
    QString m_language;
};
