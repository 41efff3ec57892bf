#pragma once

#include "VUKStats.h"
#include "VUKWUserInfo.h"

#include <QDateTime>
#include <QString>

#include <optional>

class VUKBundle;
class VUKWOstrelStatsWebService;

// The statistics page and the offline news page of the image-set mode,
// made from our small XML documents by the bundle's stylesheets "Stats" and
// "News".
//
// Statistics: "VUK_stats.html" in the user's HTML folder, beside a copy of
// every top-level entry of the bundle's folder "Stats". Offline news:
// "VUK_news.html" in the temporary folder with "images/button_arrow_l.gif",
// "images/button_arrow_r.gif" and "css/news.css" beside it, made once per
// run. Everything here may run on a worker thread; the service calls block.
class VUKStatsPage {
public:
    // What the statistics service answers for a user; none for a call that failed.
    struct Figures {
        bool arbiter = false;
        std::optional<VUKWUserInfo> all;
        std::optional<VUKWUserInfo> recent;
        std::optional<VUKWUserInfo> arbitrationAll; // arbitrators only
        std::optional<VUKWUserInfo> arbitrationRecent; // arbitrators only
        bool qualifies = false;
        std::int64_t badgeThreshold = 0;

        // The service answered with the user's figures of all time, the
        // ones the page is about; without them it has nothing to show.
        bool answered() const { return all.has_value(); }
    };

    // The first day counted: an earlier start date counts from 1 June 2008.
    static QDate firstCountedDay() { return QDate(2008, 6, 1); }

    // The service's answers, one synchronous call after another.
    static Figures figuresForUser(VUKWOstrelStatsWebService &service, const QString &userId, bool isArbiter);
    // The page's figures: failed calls give 0 counts, an empty since date and
    // "0.00" records per day. `now` is local time; `role` the localized word.
    static VUKStats statsFromFigures(
        const Figures &figures, const QDateTime &now, const QString &language, const QString &role);
    // "%.2f" of records over the whole days from `since` (not before
    // firstCountedDay()) to `now`; "0.00" for no whole day.
    static QString recordsPerDay(std::int64_t records, const QDate &since, const QDate &now);

    // Writes the page and copies the "Stats" folder's entries beside it (an
    // entry there already is replaced; copy failures are ignored). The page's
    // path, or none when the stylesheet is missing or the page cannot be
    // written.
    static std::optional<QString> writeStatsHTML(VUKStats &stats, const VUKBundle &bundle, const QString &htmlFolder);
    // The offline news page, written when the temporary folder does not hold
    // it yet; none when it cannot be made.
    static std::optional<QString> writeOfflineNewsHTML(
        const VUKBundle &bundle, const QString &temporaryFolder, const QDate &today, const QString &language);

    // Copies a file or a whole folder to `target`, replacing what is there.
    static bool copyEntry(const QString &source, const QString &target);
};
