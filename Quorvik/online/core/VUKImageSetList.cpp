/*
 * Builds the grouped list of downloaded image sets from the catalogues on disk and works out what
 * the window shows for it. rebuildAfterCleanUp cleans the disk under a lock and then calls
 * loadAloneBatches, which turns catalogue rows into items, files them under four fixed groups by
 * progress and role, and packs the non-empty groups into a Result. A Position is a pair of indexes
 * into that packed form, so it holds only for the Result it came from. The functions are static
 * and work on their arguments; the rebuild's mutex is the only mutable state they share.
 */
#include "VUKImageSetList.h"

#include "VUKBatchProgressCounter.h"
#include "VUKBundle.h"
#include "VUKConfigProject.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetFolder.h"
#include "VUKImageSetPanes.h"
#include "VUKLocalBatchCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QSet>

#include <array>

const QString VUKImageSetList::ImageSetNameKey = QStringLiteral("imageSetName");
const QString VUKImageSetList::ProjectKey = QStringLiteral("project");
const QString VUKImageSetList::DifficultyKey = QStringLiteral("difficulty");
const QString VUKImageSetList::ProgressKey = QStringLiteral("progress");
const QString VUKImageSetList::LanguageKey = QStringLiteral("language");
const QString VUKImageSetList::ImagesKey = QStringLiteral("images");
const QString VUKImageSetList::ExpirationDateKey = QStringLiteral("expirationDate");
const QString VUKImageSetList::TypeKey = QStringLiteral("type");

namespace {

// The order matters twice: groupKey picks by index, and loadAloneBatches lists the groups in this
// order. Finished groups come first, and review precedes keying in each pair. The texts are also
// localization keys, and controlsState spells out the two review ones again, so a rename must
// reach it too.
const std::array<QString, 4> GroupKeys = {QStringLiteral("CompleteArbitration"), QStringLiteral("CompleteDataEntry"),
    QStringLiteral("IncompleteArbitrationAndReview"), QStringLiteral("IncompleteDataEntry")};

// What a catalogue's project row adds to the batch rows of that project.
struct ProjectFacts {
    QString languageCode;
    qint64 difficulty = 0;
};

} // namespace

// A key without a text gives an empty string, which is why callers check that the "Done" text is
// not empty before comparing progress with it.
QString VUKImageSetList::localized(const QString &key)
{
    return VUKBundle::text(key, VUKBundle::MissingKey::EmptyText);
}

// Null for a position outside the list, the default {-1, -1} included. The pointer leads into this
// Result's own lists, so it must not outlive them.
const VUKImageSetList::Item *VUKImageSetList::Result::itemAt(const Position &position) const
{
    if (position.group < 0 || position.group >= groups.size())
        return nullptr;
    const QList<Item> &items = groups.at(position.group).items;
    if (position.row < 0 || position.row >= items.size())
        return nullptr;
    return &items.at(position.row);
}

std::optional<VUKImageSetList::Position> VUKImageSetList::Result::positionOf(const VUKImageSetKey &key) const
{
    for (int group = 0; group < groups.size(); ++group) {
        const QList<Item> &items = groups.at(group).items;
        for (int row = 0; row < items.size(); ++row) {
            if (items.at(row).key() == key)
                return Position{group, row};
        }
    }
    return std::nullopt;
}

// Keeps fractions of a day: 36 hours are 129,600,000 ms, then 129,600 s, then 1.5 days. An invalid
// date makes msecsTo give 0, hence 0 days; loadAloneBatches drops undated rows before it asks.
double VUKImageSetList::daysLeft(const QDateTime &expiration, const QDateTime &now)
{
    return static_cast<double>(now.msecsTo(expiration)) / 1000.0 / SecondsPerDay;
}

bool VUKImageSetList::expiresSoon(const QDateTime &expiration, const QDateTime &now)
{
    // The limit itself counts: exactly 3.0 days left is soon, three days and an hour is not.
    return daysLeft(expiration, now) <= SoonDays;
}

QString VUKImageSetList::difficultyText(qint64 difficulty)
{
    static const std::array<QString, 5> Keys = {QStringLiteral("VeryEasy"), QStringLiteral("Easy"),
        QStringLiteral("Normal"), QStringLiteral("Hard"), QStringLiteral("VeryHard")};
    // The range is tested before the cast to size_t, which would turn a negative value into a huge
    // index.
    if (difficulty < 0 || difficulty >= static_cast<qint64>(Keys.size()))
        return localized(QStringLiteral("Normal"));
    return localized(Keys.at(static_cast<size_t>(difficulty)));
}

QString VUKImageSetList::languageName(const QString &languageCode)
{
    if (languageCode.isEmpty())
        return QString();
    if (languageCode == QLatin1String("XX"))
        return localized(QStringLiteral("Other"));
    // QLocale falls back to the C locale for a code it does not know, and that is how an unknown
    // language is recognized below. "DE" is looked up as "de" and gives "Deutsch".
    const QLocale locale(languageCode.toLower());
    if (locale.language() == QLocale::C)
        return languageCode;
    return locale.nativeLanguageName();
}

QString VUKImageSetList::groupKey(bool isDone, qint32 keyerType)
{
    // Every keyer type other than the reviewer's is filed as keying.
    const bool review = keyerType == VUKConfigBatch::KeyerTypeReviewer;
    if (isDone)
        return review ? GroupKeys[0] : GroupKeys[1];
    return review ? GroupKeys[2] : GroupKeys[3];
}

// The text is more than display: loadAloneBatches and controlsState compare it with the localized
// "Done" to tell whether a set is finished.
QString VUKImageSetList::progressForConfigBatch(const QString &userName, const VUKConfigBatchPtr &batch)
{
    const VUKImageSetFolder set(userName, batch->projectId(), batch->batchId());
    if (!set.isValid())
        return localized(QStringLiteral("NotStarted"));
    return VUKBatchProgressCounter::progressForBatchFile(set.batchFile(), batch);
}

VUKImageSetList::Result VUKImageSetList::rebuildAfterCleanUp(const QString &userName, const VUKImageSetKey &select,
    bool isBatchLoaded, const QDateTime &now, const std::function<void()> &removeOtherLeftovers)
{
    // Serializes the rebuilds: each removes from the disk what the one
    // before may still be reading.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    QList<VUKExternalBatchUtils::KeptSet> keptAside;
    // Without a user only this clean-up is skipped; removeOtherLeftovers still runs.
    if (!userName.isEmpty())
        keptAside = VUKExternalBatchUtils::deleteOrphanFilesForUser(userName);
    if (removeOtherLeftovers)
        removeOtherLeftovers();
    Result result = loadAloneBatches(userName, select, isBatchLoaded, now);
    // loadAloneBatches starts a fresh Result, so what the clean-up kept aside has to be joined to
    // it here or it would go unreported.
    result.keptAside = keptAside + result.keptAside;
    return result;
}

VUKImageSetList::Result VUKImageSetList::loadAloneBatches(
    const QString &userName, const VUKImageSetKey &select, bool isBatchLoaded, const QDateTime &now)
{
    Result result;
    // The user name becomes a folder name in the paths below, so one that cannot be a single path
    // component ends in an empty list before any folder is read.
    if (!VUKFPathProvider::isValidPathComponent(userName))
        return result;

    const QString done = localized(QStringLiteral("Done"));
    const QString keying = localized(QStringLiteral("Keying"));
    const QString review = localized(QStringLiteral("Review"));
    // Indexed like GroupKeys. `selected` holds such an index and a row, since the final group
    // number is unknown until the empty groups are dropped.
    std::array<QList<Item>, 4> groups;
    std::optional<std::pair<size_t, int>> selected;

    const QDir root(VUKFPathProvider::projectsRootPath());
    const QStringList projectIds = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &projectId : projectIds) {
        if (!VUKFPathProvider::isValidPathComponent(projectId))
            continue;
        // Built here rather than asked of the path provider, which makes the
        // folder: a project the user never downloaded from must not get one.
        const QString folder = root.filePath(projectId) + QLatin1Char('/') + userName;
        if (!QFileInfo::exists(folder + QLatin1Char('/') + VUKLocalBatchCatalog::fileNameForProject(projectId)))
            continue;
        VUKError error;
        const auto rows = VUKLocalBatchCatalog(userName, projectId).read(&error);
        // An unreadable catalogue costs only its own project's rows; the other projects are still
        // listed.
        if (!rows) {
            qWarning("The catalogue of project %s cannot be read: %s", qUtf8Printable(projectId),
                qUtf8Printable(error.localizedDescription()));
            continue;
        }
        QHash<QString, ProjectFacts> projects;
        for (const VUKConfigProjectPtr &project : rows->projects)
            projects.insert(project->projectId(), ProjectFacts{project->languageCode(), project->difficulty()});

        // An undated row counts as expired even while a set is open; a dated one only once its
        // time has passed and no set is open. A row expiring exactly at `now` stays.
        const auto isExpired = [&](const VUKConfigBatchPtr &batch) {
            const QDateTime expiration = batch->expirationDate();
            return !expiration.isValid() || (expiration < now && !isBatchLoaded);
        };
        // A set is listed once, whatever other rows of it the catalogue holds.
        QSet<qint64> listed;
        for (const VUKConfigBatchPtr &batch : rows->batches) {
            const QDateTime expiration = batch->expirationDate();
            // Tested before the duplicate check, so an expired row does not use up its set's id: a
            // later row of the same set that is still valid gets listed.
            if (isExpired(batch)) {
                // The row goes; its set only when no other row names it,
                // and what was keyed in it is kept aside.
                const auto removal = VUKExternalBatchUtils::cleanExternalBatchRowForUser(
                    userName, projectId, *batch, &result.keptAside);
                if (removal == VUKExternalBatchUtils::RowRemoval::SetRemoved)
                    result.expired.append(batch);
                continue;
            }
            // The first unexpired row wins. `listed` starts empty for each catalogue, so equal ids
            // in two projects do not hide each other.
            if (listed.contains(batch->batchId()))
                continue;
            listed.insert(batch->batchId());
            const qint32 keyerType = VUKConfigBatch::keyerTypeFromString(batch->role());
            const auto facts = projects.constFind(batch->projectId());
            Item item;
            item.batch = batch;
            item.expiresSoon = expiresSoon(expiration, now);
            const QString progress = progressForConfigBatch(userName, batch);
            item.values.insert(ImageSetNameKey, batch->batchName());
            item.values.insert(ProjectKey, batch->projectName());
            // Without a project row the difficulty is taken as 0, which reads "VeryEasy", and the
            // language value is left out.
            item.values.insert(DifficultyKey, difficultyText(facts == projects.constEnd() ? 0 : facts->difficulty));
            item.values.insert(ProgressKey, progress);
            if (facts != projects.constEnd())
                item.values.insert(LanguageKey, languageName(facts->languageCode));
            item.values.insert(ImagesKey, QString::number(batch->documentCount()));
            // Stored as a date, unlike the other values, which are text.
            item.values.insert(ExpirationDateKey, expiration);
            item.values.insert(TypeKey, keyerType == VUKConfigBatch::KeyerTypeReviewer ? review : keying);
            result.anyExpiresSoon = result.anyExpiresSoon || item.expiresSoon;

            // If "Done" had no text, an empty progress would equal it and the set would be filed
            // as finished; the emptiness check prevents that.
            const QString key = groupKey(!done.isEmpty() && progress == done, keyerType);
            // The search cannot fail, as groupKey returns an element of this same array, so the
            // index is 0 to 3.
            const auto groupIndex
                = static_cast<size_t>(std::find(GroupKeys.begin(), GroupKeys.end(), key) - GroupKeys.begin());
            // The size before the append below is the row this item is about to get.
            if (!select.isNull() && item.key() == select)
                selected = std::make_pair(groupIndex, static_cast<int>(groups[groupIndex].size()));
            result.loadedBatches.insert(item.key(), batch);
            groups[groupIndex].append(item);
        }
    }

    // Turns array indexes into positions in the packed list. With groups 0 and 2 empty and row 1
    // of group 3 selected, group 1 becomes 0 and group 3 becomes 1, so the selection is {1, 1}.
    // The size must be read before the append.
    for (size_t index = 0; index < groups.size(); ++index) {
        if (groups[index].isEmpty())
            continue;
        if (selected && selected->first == index)
            result.selected = Position{static_cast<int>(result.groups.size()), selected->second};
        result.groups.append(Group{GroupKeys[index], localized(GroupKeys[index]), groups[index]});
    }
    return result;
}

VUKImageSetList::Controls VUKImageSetList::controlsState(
    const Selection &selection, bool isOffline, bool anyExpiresSoon, bool hasItems)
{
    Controls controls;
    controls.openTitle = localized(QStringLiteral("OpenBatchEdit"));
    // A group row has no values, so with only that selected, opening, submitting and returning all
    // stay off.
    if (selection.selectedRows > 0 && !selection.values.isEmpty()) {
        controls.open = selection.selectedRows == 1;
        const QString done = localized(QStringLiteral("Done"));
        controls.submit = !done.isEmpty() && selection.values.value(ProgressKey).toString() == done;
        // Compares titles, not keys, ignoring case. It works because loadAloneBatches makes the
        // group titles with the same localized() call.
        const auto isGroup = [&](const char *key) {
            return QString::localeAwareCompare(
                       selection.groupTitle.toCaseFolded(), localized(QLatin1String(key)).toCaseFolded())
                == 0;
        };
        if (isGroup("IncompleteArbitrationAndReview") || isGroup("CompleteArbitration"))
            controls.openTitle = localized(QStringLiteral("OpenBatchReview"));
        controls.returnSets = !isOffline;
    }
    // These depend on the whole list, not on the selection.
    controls.showExpirationPane = anyExpiresSoon;
    controls.showList = hasItems;
    controls.label
        = localized(hasItems ? QStringLiteral("SelectImageSetProjects") : QStringLiteral("SelectImageSetNoProjects"));
    return controls;
}

VUKImageSetList::DownloadDecision VUKImageSetList::decideDownload(std::uint64_t allowance, std::uint64_t listed)
{
    DownloadDecision decision;
    // The test also keeps the unsigned subtraction from wrapping. An allowance of 10 with 7 listed
    // leaves 3; with 10 listed the notice is shown instead, naming the allowance of 10.
    if (allowance > listed) {
        decision.showDialog = true;
        decision.remaining = allowance - listed;
        return decision;
    }
    decision.noticeTitle = localized(QStringLiteral("Information"));
    decision.noticeText
        = VUKImageSetPanes::fillFormat(localized(QStringLiteral("DownloadLimit")), {QString::number(allowance)});
    return decision;
}
