/*
 * Makes two local HTML pages by running small XML documents through the bundle's stylesheets. For
 * statistics, figuresForUser() gathers the service's answers, statsFromFigures() turns them into a
 * VUKStats, and writeStatsHTML() renders that and copies the resources beside the page. The
 * offline news page has its own path, with a fixed list of companion files, and is reused once it
 * exists. Both use copyEntry(), whose failures do not change the path they return.
 */
#include "VUKStatsPage.h"

#include "VUKBundle.h"
#include "VUKNews.h"
#include "VUKPrivateFolder.h"
#include "VUKSafeSave.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKXSLTransform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// A failed call counts as 0 here; -1 is kept for figures that do not apply to the user, as
// statsFromFigures() sets them for a keyer.
std::int64_t countOf(const std::optional<VUKWUserInfo> &info)
{
    return info ? info->recordCount() : 0;
}

std::int64_t accuracyOf(const std::optional<VUKWUserInfo> &info)
{
    return info ? info->accuracyRate() : 0;
}

QString mediumDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

VUKStatsPage::Figures VUKStatsPage::figuresForUser(
    VUKWOstrelStatsWebService &service, const QString &userId, bool isArbiter)
{
    Figures figures;
    figures.arbiter = isArbiter;
    figures.all = service.userInfoForId(userId, false);
    figures.recent = service.userInfoRecentForId(userId, false);
    // The last argument selects the arbitration figures. For a keyer these stay empty, and only a
    // keyer is asked about qualifying.
    if (isArbiter) {
        figures.arbitrationAll = service.userInfoForId(userId, true);
        figures.arbitrationRecent = service.userInfoRecentForId(userId, true);
        figures.qualifies = false;
    } else {
        figures.qualifies = service.doesUserQualifyAsArbitratorForId(userId);
    }
    figures.badgeThreshold = service.activityBadgeThreshold();
    return figures;
}

VUKStats VUKStatsPage::statsFromFigures(
    const Figures &figures, const QDateTime &now, const QString &language, const QString &role)
{
    VUKStats stats;
    stats.totalKeyed = countOf(figures.all);
    stats.totalAccuracy = accuracyOf(figures.all);
    stats.totalArbitrated = figures.arbiter ? countOf(figures.arbitrationAll) : -1;
    stats.last90 = countOf(figures.recent);
    stats.last90Accuracy = accuracyOf(figures.recent);
    stats.last90Arbiter = figures.arbiter ? countOf(figures.arbitrationRecent) : -1;
    stats.qualifies = figures.qualifies;
    stats.showActive = true;
    stats.badgeThreshold = figures.badgeThreshold;
    stats.setLanguage(language);
    stats.role = role;
    const QDateTime start = figures.all ? figures.all->startDate() : QDateTime();
    if (start.isValid()) {
        // The service's start is turned into a local day to agree with `now`, and an early one is
        // raised to the first counted day, so the date shown is the one the average uses.
        const QDate since = std::max(start.toLocalTime().date(), firstCountedDay());
        stats.sinceDate = mediumDate(since);
        // Keyed and arbitrated records are added together; for a keyer the second count is 0.
        stats.recordsPerDay = recordsPerDay(countOf(figures.all) + countOf(figures.arbitrationAll), since, now.date());
    } else {
        // Invalid dates give no days, so the text becomes "0.00" while the since date stays empty.
        stats.recordsPerDay = recordsPerDay(0, QDate(), QDate());
    }
    return stats;
}

QString VUKStatsPage::recordsPerDay(std::int64_t records, const QDate &since, const QDate &now)
{
    // 25 records from 1 to 11 June are 10 days apart and give "2.50". On the first day itself the
    // difference is 0, which the next line must not divide by.
    const qint64 days = since.isValid() && now.isValid() ? std::max(since, firstCountedDay()).daysTo(now) : 0;
    return QString::asprintf("%.02f", days != 0 ? double(records) / double(days) : 0.0);
}

bool VUKStatsPage::copyEntry(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    const QFileInfo existing(target);
    // exists() follows links and is false for a dangling one, hence the second test. The target
    // has to go first because QFile::copy() does not overwrite.
    if (existing.exists() || existing.isSymLink()) {
        // A link to a folder is removed as a link, so that the contents of the folder it points to
        // are left alone.
        if (existing.isDir() && !existing.isSymLink())
            QDir(target).removeRecursively();
        else
            QFile::remove(target);
    }
    if (!info.isDir())
        return QFile::copy(source, target);
    if (!VUKPrivateFolder::make(target))
        return false;
    bool copied = true;
    const QDir folder(source);
    // The recursive call stands before the "&&", so one failed entry does not keep the rest from
    // being copied.
    for (const QString &name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        copied = copyEntry(folder.filePath(name), QDir(target).filePath(name)) && copied;
    return copied;
}

std::optional<QString> VUKStatsPage::writeStatsHTML(VUKStats &stats, const VUKBundle &bundle, const QString &htmlFolder)
{
    // An empty path would make QDir mean the current directory, and the page would land there.
    if (htmlFolder.isEmpty())
        return std::nullopt;
    const QString page = QDir(htmlFolder).filePath(QStringLiteral("VUK_stats.html"));
    const std::optional<QByteArray> html = VUKXSLTransform::apply(
        bundle.pathForResource(QStringLiteral("Stats"), QStringLiteral("xslt")), stats.xmlDocument());
    // The order matters: no folder is made when the stylesheet gave nothing, and the folder must
    // exist before the page is written into it.
    if (!html || !VUKPrivateFolder::make(htmlFolder) || !VUKSafeSave::write(page, *html))
        return std::nullopt;
    const QDir resources(QDir(bundle.resourcePath()).filePath(QStringLiteral("Stats")));
    if (resources.exists()) {
        for (const QString &name : resources.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            copyEntry(resources.filePath(name), QDir(htmlFolder).filePath(name));
    }
    return page;
}

std::optional<QString> VUKStatsPage::writeOfflineNewsHTML(
    const VUKBundle &bundle, const QString &temporaryFolder, const QDate &today, const QString &language)
{
    if (temporaryFolder.isEmpty())
        return std::nullopt;
    const QDir folder(temporaryFolder);
    const QString page = folder.filePath(QStringLiteral("VUK_news.html"));
    // A page already there is returned unchanged, even if `today` or `language` differ from those
    // it was made with.
    if (QFileInfo::exists(page))
        return page;
    VUKNews news;
    news.date = mediumDate(today);
    news.setLanguage(language);
    const std::optional<QByteArray> html = VUKXSLTransform::apply(
        bundle.pathForResource(QStringLiteral("News"), QStringLiteral("xslt")), news.xmlDocument());
    // The result is only noted here; the companion files are still copied when the page failed,
    // and `written` decides the return value at the end.
    const bool written = html && VUKPrivateFolder::make(temporaryFolder) && VUKSafeSave::write(page, *html);
    const struct {
        const char *folder, *name, *type;
    } copies[] = {{"images", "button_arrow_l", "gif"}, {"images", "button_arrow_r", "gif"}, {"css", "news", "css"}};
    for (const auto &copy : copies) {
        const QString source = bundle.pathForResource(QString::fromLatin1(copy.name), QString::fromLatin1(copy.type));
        // The subfolder is made before the copy, since QFile::copy() creates no folders. A
        // resource the bundle lacks is skipped without failing the page.
        if (source.isEmpty() || !VUKPrivateFolder::make(folder.filePath(QString::fromLatin1(copy.folder))))
            continue;
        copyEntry(source,
            folder.filePath(QStringLiteral("%1/%2.%3")
                                .arg(QLatin1String(copy.folder), QLatin1String(copy.name), QLatin1String(copy.type))));
    }
    if (!written)
        return std::nullopt;
    return page;
}
