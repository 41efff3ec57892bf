#pragma once

#include "VUKConfigBatch.h"
#include "VUKExternalBatchUtils.h"
#include "VUKImageSetKey.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

// The list of the image-set mode: every set the signed-in user has downloaded
// and not yet sent back, read from the local batch catalogues of all
// projects, grouped by kind (keying or review) and state (finished or not).
// No widgets: `loadAloneBatches` runs on a worker thread and answers a value
// that the mode installs on the main thread as a whole, so the window never
// sees a half-built list.
//
// A rebuild, project folder by project folder (in the order the folder lists
// them): the user's catalogue "<project>_config_local.xml" is read (a missing
// or unreadable one is passed over); each Batch row without an expiration
// date, or expired while no set is open, is removed from the catalogue, and
// its set from the computer and reported in `expired` only when no other row
// of the catalogue still names the set: a set nobody keyed is deleted, the
// keyed work of any other is kept aside whole and reported in `keptAside`
// (VUKExternalBatchUtils::cleanExternalBatchRowForUser), never deleted;
// every other row becomes an item of its group, one item per set. A set's progress is counted on a
// copy of its batch file (VUKBatchProgressCounter), so a batch file being
// replaced is never parsed half-written.
//
// Sets are found by project and id (VUKImageSetKey), never by name: the
// service's names may repeat, and two sets named alike are two rows that act
// on two sets.
class VUKImageSetList {
public:
    // Keys of an item's values; also the identifiers of the list's columns.
    static const QString ImageSetNameKey; // "imageSetName"
    static const QString ProjectKey; // "project"
    static const QString DifficultyKey; // "difficulty"
    static const QString ProgressKey; // "progress"
    static const QString LanguageKey; // "language"
    static const QString ImagesKey; // "images"
    static const QString ExpirationDateKey; // "expirationDate"
    static const QString TypeKey; // "type"

    // One day in seconds; a set expires soon when its days left are at most
    // `SoonDays` (an expired set included).
    static constexpr double SecondsPerDay = 86400.0;
    static constexpr double SoonDays = 3.0;

    struct Item {
        VUKConfigBatchPtr batch;
        QVariantMap values;
        bool expiresSoon = false;
        // The set this row stands for.
        VUKImageSetKey key() const { return batch ? VUKImageSetKey::of(*batch) : VUKImageSetKey(); }
    };
    struct Group {
        QString titleKey; // "CompleteArbitration", "CompleteDataEntry", ...
        QString title; // its localized text
        QList<Item> items;
    };
    struct Position {
        int group = -1;
        int row = -1;
    };
    struct Result {
        // Non-empty groups, in the order CompleteArbitration,
        // CompleteDataEntry, IncompleteArbitrationAndReview, IncompleteDataEntry.
        QList<Group> groups;
        // Every listed set's catalogue row by its project and id.
        QHash<VUKImageSetKey, VUKConfigBatchPtr> loadedBatches;
        // Rows whose sets left the list because they were undated or expired.
        QList<VUKConfigBatchPtr> expired;
        // Keyed work moved aside: the clean-up's before the rebuild
        // (rebuildAfterCleanUp, VUKExternalBatchUtils::deleteOrphanFilesForUser),
        // then that of the sets in `expired`.
        QList<VUKExternalBatchUtils::KeptSet> keptAside;
        // The item of the rebuild's set to select, if it is listed.
        std::optional<Position> selected;
        bool isEmpty() const { return groups.isEmpty(); }
        const Item *itemAt(const Position &position) const;
        // Where the set is listed; none when it is not.
        std::optional<Position> positionOf(const VUKImageSetKey &key) const;
        // Whether any listed set expires soon (the expiry warning).
        bool anyExpiresSoon = false;
    };

    // The rebuild (any thread). `select`: the set to select afterwards (a
    // null key: none). `isBatchLoaded`: a set is open, so expired sets stay.
    static Result loadAloneBatches(
        const QString &userName, const VUKImageSetKey &select, bool isBatchLoaded, const QDateTime &now);
    // The rebuild as the mode runs it (any thread), one at a time, since
    // each removes from the disk: first the clean-ups -- for a signed-in
    // user the catalogue rows whose folders are gone, the folders no row
    // claims and the leftovers of interrupted saves
    // (VUKExternalBatchUtils::deleteOrphanFilesForUser), then
    // `removeOtherLeftovers` (those of the program's other files; may be
    // empty) -- then loadAloneBatches(), whose result names the keyed work
    // kept aside.
    static Result rebuildAfterCleanUp(const QString &userName, const VUKImageSetKey &select, bool isBatchLoaded,
        const QDateTime &now, const std::function<void()> &removeOtherLeftovers);

    // The progress text of a listed set: the localized "NotStarted" without a
    // batch file, else the counter's text.
    static QString progressForConfigBatch(const QString &userName, const VUKConfigBatchPtr &batch);

    // Days from `now` to `expiration`; expired sets give negative values.
    static double daysLeft(const QDateTime &expiration, const QDateTime &now);
    static bool expiresSoon(const QDateTime &expiration, const QDateTime &now);

    // The localized difficulty: "VeryEasy" … "VeryHard" for 0 to 4; a value
    // outside the table shows "Normal".
    static QString difficultyText(qint64 difficulty);
    // "Other" for "XX"; else the language's name in that language; the code
    // itself when no language has it; null for no code.
    static QString languageName(const QString &languageCode);

    // The key of the group a set belongs to.
    static QString groupKey(bool isDone, qint32 keyerType);

    // ---- What the mode's controls show --------------------------------------

    struct Selection {
        int selectedRows = 0;
        // The values of the selected item (empty for none or for a group row).
        QVariantMap values;
        // The title of the group the selected item belongs to.
        QString groupTitle;
    };
    struct Controls {
        bool download = true;
        bool open = false;
        bool submit = false;
        bool returnSets = false;
        QString openTitle; // "OpenBatchReview" or "OpenBatchEdit", localized
        bool showExpirationPane = false;
        bool showList = false; // else the getting-started page
        QString label; // "SelectImageSetProjects" or "SelectImageSetNoProjects", localized
    };
    static Controls controlsState(const Selection &selection, bool isOffline, bool anyExpiresSoon, bool hasItems);

    // ---- The Download button ------------------------------------------------

    struct DownloadDecision {
        bool showDialog = false;
        std::uint64_t remaining = 0; // sets still allowed (dialog)
        QString noticeTitle; // "Information" (notice)
        QString noticeText; // "DownloadLimit" filled with the allowance
    };
    // The allowance against the sets already listed.
    static DownloadDecision decideDownload(std::uint64_t allowance, std::uint64_t listed);

    static QString localized(const QString &key);
};
