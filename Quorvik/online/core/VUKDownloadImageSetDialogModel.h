#pragma once

#include "VUKDownloadImagesSetFilter.h"
#include "VUKError.h"
#include "VUKImageSetDownload.h"
#include "VUKWProjectRecord.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class VUKUserDefaults;

// What the download dialog decides, without widgets: the lists of projects
// of its tabs (keying; review and arbitration for a reviewer) with their
// column filters and sort orders kept in the preferences, the values of
// their cells, the selected project and the count limits, the language the
// projects are asked in, the description page, and what the dialog does when
// a download run ends. The dialog's widgets show it and hand it the user's
// clicks.
//
// Preferences it keeps (VUKUserDefaults): the six filter selections
// ("KeyingDifficultyFilter", "KeyingLanguageFilter", "KeyingLocationFilter",
// "ArbitrateDifficultyFilter", ...; a missing selection removes its key), the
// sort order of each list ("KeyingSortDescriptorKey", "...OrderAsk",
// "...Selector", and "Arbitration..."), the default tab
// ("DownloadDefaultTab": "Keying" or "Arbitration") and the window size
// ("DownloadDefaultSize", "{w, h}").
class VUKDownloadImageSetDialogModel {
public:
    enum class Tab { Keying = 0, Arbitration = 1 };
    static constexpr std::array<Tab, 2> Tabs{Tab::Keying, Tab::Arbitration};
    // "ImageSetsForKeying", "ImageSetsForArbitration".
    static QString tabIdentifier(Tab tab);

    // The columns of the lists, and the three that have filters.
    static QStringList columnIdentifiers();
    static QStringList filterColumns();

    // A list's order: the key of a project field, ascending or not, and the
    // comparison ("caseInsensitiveCompare:", "compare:",
    // "languageLocalizedCompare:", "locationLocalizedCompare:").
    struct SortDescriptor {
        QString key;
        bool ascending = true;
        QString selector;
        bool operator==(const SortDescriptor &) const = default;
    };

    // The text of a strings-table key (the application's default table).
    using TextLookup = std::function<QString(const QString &key)>;

    explicit VUKDownloadImageSetDialogModel(VUKUserDefaults &preferences, TextLookup text = {});

    // ---- What the service said ---------------------------------------------

    // 0 none, 1 keyer, 2 reviewer; the review tab exists only for 2.
    int role() const { return m_role; }
    void setRole(int role) { m_role = role; }
    bool hasArbitrationTab() const { return m_role == 2; }
    const QList<VUKWProjectRecord> &projects() const { return m_projects; }
    void setProjects(const QList<VUKWProjectRecord> &projects) { m_projects = projects; }
    // The code the projects are asked in: the first preferred language,
    // upper-cased, when it is one of the language list's codes other than
    // "*"; "EN" otherwise.
    static QString languageForPreferredLanguages(const QStringList &preferredLanguages);

    // ---- The lists -----------------------------------------------------------

    // Clears every filter to its one value "" (all projects) and selects it.
    void resetFilters();
    VUKDownloadImagesSetFilter &filter(Tab tab, const QString &column);
    // Restores the saved selections; saves the current ones.
    void restoreFilterSelections();
    void saveFilterSelections();
    // Selects "" in every filter.
    void clearAllFilters();

    // Projects of the tab (sets to key; sets to review or arbitrate) that
    // pass its filters, sorted; every project of the tab adds its values to
    // the filters. Also sets the tab's title.
    void buildList(Tab tab);
    const QList<VUKWProjectRecord> &rows(Tab tab) const { return m_rows[index(tab)]; }
    QString tabTitle(Tab tab) const { return m_titles[index(tab)]; }
    bool passesFilters(Tab tab, const VUKWProjectRecord &project) const;

    // The default order (project name, case-insensitive), or the saved one.
    void restoreSortDescriptors();
    SortDescriptor sortDescriptor(Tab tab) const { return m_sort[index(tab)]; }
    // The column that carries the list's order (its header shows the
    // direction): the column last clicked, or the column of the restored or
    // default order's key; empty when no column sorts by that key.
    QString sortColumn(Tab tab) const { return m_sortColumn[index(tab)]; }
    // The column whose header click sorts by `key` in the tab's list.
    static QString columnForSortKey(Tab tab, const QString &key);
    // A click on the column's header: the other direction of that column
    // (descending first), saved in the preferences; rebuilds the list.
    void sortByColumn(Tab tab, const QString &column);

    // The value shown in a cell: text, a number ("ImageSets"), or a bool
    // ("ImageSetType": whether the project has sets to arbitrate).
    QVariant cellValue(Tab tab, int row, const QString &column) const;
    QString projectLanguage(const QString &code) const;
    QString projectDifficulty(qint64 difficulty) const;
    QString projectLocation(const QString &code) const;
    QString locationNames(const QString &codes) const;
    // The tip of a row: the format "DownloadImageSetTooltip" filled with the
    // row's project name, count, difficulty, language, location and progress
    // texts; several locations are listed one a line. Empty for no row.
    QString rowToolTip(Tab tab, int row) const;
    // The number of sets the tab's list counts for the project.
    static qint64 availableSets(Tab tab, const VUKWProjectRecord &project);

    // ---- Selection, limits, the download action ----------------------------

    Tab selectedTab() const { return m_selectedTab; }
    // Another tab: its selected row (-1 none) gives the current project.
    void selectTab(Tab tab, int selectedRow);
    // A row of the selected tab (-1: none).
    void selectRow(int row);
    const std::optional<VUKWProjectRecord> &currentProject() const { return m_currentProject; }

    std::uint64_t maxDownload() const { return m_maxDownload; }
    void setMaxDownload(std::uint64_t allowance);
    std::uint64_t maxDownloadForSelectedBatch() const { return m_maxDownloadForSelectedBatch; }
    std::uint64_t numBatchesValue() const { return m_numBatchesValue; }
    void setNumBatchesValue(std::uint64_t value) { m_numBatchesValue = value; }
    void updateLimits(qint64 available);

    // The download button's title: for a reviewer, who has two tabs, it names
    // the kind of set the shown tab asks for.
    QString downloadButtonTitle() const;
    // The download button: a row is selected in the shown tab.
    bool isDownloadEnabled() const { return m_currentProject.has_value() && m_selectedRow >= 0; }
    // The action's check: a project, and 1 <= count <= the allowance.
    bool canStartDownload() const;
    // 1 when the review tab is shown, else 0.
    std::uint32_t operationKey() const { return m_selectedTab == Tab::Arbitration ? 1 : 0; }

    // The page shown for a project's description ("ProjectOverview.htm").
    static QByteArray descriptionPage(const VUKWProjectRecord &project);

    // ---- The end ---------------------------------------------------------------

    // The saved size, when one was saved and is not empty.
    std::optional<QSize> savedSize() const;
    // The window's size, from its opening on (while the service is asked, so
    // that it does not jump when the lists come): the saved size, else the
    // size it was made with, bounded by the space `available` on its screen
    // (when that is known).
    QSize listsSize(const QSize &startSize, const QSize &available) const;
    // A frame of `size` with the top edge and the horizontal centre of `frame`.
    static QRect frameKeepingTopAndCentre(const QRect &frame, const QSize &size);
    bool savedTabIsArbitration() const;
    // Saves the default tab and, when the lists had been shown, the size.
    void saveDefaultTabAndSize(const QSize &size, bool listsShown);

    // What the dialog does when a download run ended.
    struct RunEnd {
        // Shows the success notice for this many sets (0: none).
        int successCount = 0;
        // Presents this error (none: nothing).
        VUKError error;
        // Ends the dialog with code 0 (the user is no longer signed in).
        bool closeDialog = false;
        // Tells the user that the service had no set to give (then no error).
        bool noSetAvailable = false;
        // How many sets failed and were removed from this computer.
        int removed = 0;
        // Tells the user that these sets (their names), handed out again,
        // were already on this computer and were left as they are.
        QStringList alreadyHere;
    };
    static RunEnd runEnd(const VUKImageSetDownload::Result &result);
    // The error as the dialog presents it: the daily quota and a set that
    // cannot be downloaded get the texts of the "Alerts" table; any other
    // error is itself.
    static VUKError willPresentError(const VUKError &error);
    // The error a run's end presents (willPresentError's), which says that
    // sets were removed from this computer only when some were, and why sets
    // failed when the user can act on it: the disk was full (or would not
    // be written), with its folder and the system's reason, or the
    // connection to the service was lost.
    VUKError presentedRunError(const RunEnd &end) const;
    // The message of the notice that the service has no set of the tab's kind.
    QString noSetAvailableExplanation(Tab tab) const;
    // The success notice's message.
    QString successExplanation(int count) const;
    // The message of the notice on sets already on this computer.
    QString alreadyHereExplanation(const QStringList &names) const;

private:
    static int index(Tab tab) { return int(tab); }
    QString text(const QString &key) const;
    QString prefix(Tab tab, bool filters) const;
    void addLocationListToFilter(VUKDownloadImagesSetFilter &filter, const QString &codes) const;
    void sortRows(Tab tab);

    VUKUserDefaults &m_preferences;
    TextLookup m_text;
    int m_role = 1;
    QList<VUKWProjectRecord> m_projects;
    std::array<QList<VUKWProjectRecord>, 2> m_rows;
    std::array<QString, 2> m_titles;
    std::array<QMap<QString, VUKDownloadImagesSetFilter>, 2> m_filters;
    std::array<SortDescriptor, 2> m_sort;
    std::array<QString, 2> m_sortColumn;
    Tab m_selectedTab = Tab::Keying;
    int m_selectedRow = -1;
    std::optional<VUKWProjectRecord> m_currentProject;
    std::uint64_t m_maxDownload = 0;
    std::uint64_t m_maxDownloadForSelectedBatch = 0;
    std::uint64_t m_numBatchesValue = 1;
};
