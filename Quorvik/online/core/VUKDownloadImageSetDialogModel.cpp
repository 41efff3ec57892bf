/*
 * Holds the state behind a project list with a keying and an arbitration tab, and turns the end of
 * a download run into what is shown to the user. For each tab `buildList` takes the projects
 * through the filters into rows, sorts them, sets the title and, on the selected tab, picks the
 * first row. Selecting a row keeps a copy of its project and adjusts the download limits. Filter
 * choices, sort order, tab and window size are kept in the preferences, and the filter choices
 * come back only when `restoreFilterSelections` is called.
 */
#include "VUKDownloadImageSetDialogModel.h"

#include "VUKBundle.h"
#include "VUKErrorPresentationAdditions.h"
#include "VUKFPreferences.h"
#include "VUKImageSetPanes.h"
#include "VUKSafeSave.h"
#include "VUKStringExtensions.h"
#include "VUKUserDefaults.h"
#include "VUKWTransportFailure.h"
#include "VUKWebServicesError.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// The value of the "AllProjects" entry that `resetFilters` puts into each filter. `passesFilters`
// takes an empty choice as no restriction.
const QString kAllValue = QStringLiteral("");
// These four names are stored in the preferences as part of a sort order and compared again in
// `compareValues`, so changing one breaks the orders already saved.
const QString kCaseInsensitive = QStringLiteral("caseInsensitiveCompare:");
const QString kPlain = QStringLiteral("compare:");
const QString kLanguageCompare = QStringLiteral("languageLocalizedCompare:");
const QString kLocationCompare = QStringLiteral("locationLocalizedCompare:");

// The first "%d", "%ld", "%lu", "%qu", "%u" or "%@" of a strings-table format
// replaced by the number.
QString withNumber(const QString &format, qint64 number)
{
    // Only the first match is replaced: "%lu sets" with 12 becomes "12 sets". A format without a
    // conversion comes back unchanged. The pattern is compiled once, at the first call.
    static const QRegularExpression conversion(QStringLiteral("%(?:l{0,2}|q)[dui]|%@"));
    QString text = format;
    const QRegularExpressionMatch match = conversion.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), QString::number(number));
    return text;
}

// A project's value for a sort key.
QVariant sortValue(const VUKWProjectRecord &project, const QString &key)
{
    // The keys are the ones `sortByColumn` sets and stores. A new sortable field needs an entry
    // here, in `sortByColumn` and in `columnForSortKey`.
    if (key == QLatin1String("projectName"))
        return project.projectName();
    if (key == QLatin1String("difficulty"))
        return project.difficulty();
    if (key == QLatin1String("documentLanguage"))
        return project.documentLanguage();
    if (key == QLatin1String("locationCodes"))
        return project.locationCodes();
    if (key == QLatin1String("percentComplete"))
        return project.percentComplete();
    if (key == QLatin1String("numberOfBatchesToKey"))
        return project.numberOfBatchesToKey();
    if (key == QLatin1String("numberOfBatchesToReviewAndArbitrate"))
        return project.numberOfBatchesToReviewAndArbitrate();
    // A key without a field gives an invalid value for both rows. These compare as equal, so the
    // stable sort leaves the rows in the order they had.
    return QVariant();
}

// Gives -1, 0 or 1 for the order of two values. The selector decides how texts are compared, and
// numbers go by their size whatever plain selector is set.
int compareValues(const QVariant &a, const QVariant &b, const QString &selector)
{
    if (selector == kLanguageCompare)
        return std::is_lt(VUKStringExtensions::languageLocalizedCompare(a.toString(), b.toString()))
            ? -1
            : (std::is_gt(VUKStringExtensions::languageLocalizedCompare(a.toString(), b.toString())) ? 1 : 0);
    if (selector == kLocationCompare)
        return std::is_lt(VUKStringExtensions::locationLocalizedCompare(a.toString(), b.toString()))
            ? -1
            : (std::is_gt(VUKStringExtensions::locationLocalizedCompare(a.toString(), b.toString())) ? 1 : 0);
    // One text is enough for both sides to be compared as text. Only the case-insensitive selector
    // ignores case; an unknown selector read from the preferences behaves like the plain one.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        return QString::compare(
            a.toString(), b.toString(), selector == kCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    // Counts, difficulty and progress meet here as doubles, so one comparison serves whole numbers
    // and fractions.
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

// The text lookup has to be in place before the body runs, because `resetFilters` already asks
// `text` for the label of the "all" entry.
VUKDownloadImageSetDialogModel::VUKDownloadImageSetDialogModel(VUKUserDefaults &preferences, TextLookup text)
    : m_preferences(preferences), m_text(std::move(text))
{
    resetFilters();
    restoreSortDescriptors();
}

QString VUKDownloadImageSetDialogModel::tabIdentifier(Tab tab)
{
    return tab == Tab::Arbitration ? QStringLiteral("ImageSetsForArbitration") : QStringLiteral("ImageSetsForKeying");
}

QStringList VUKDownloadImageSetDialogModel::columnIdentifiers()
{
    return {QStringLiteral("ProjectName"), QStringLiteral("ImageSetType"), QStringLiteral("ImageSets"),
        QStringLiteral("Difficulty"), QStringLiteral("Language"), QStringLiteral("Location"),
        QStringLiteral("Progress")};
}

// These names serve twice: as keys into `m_filters` and as the middle of the preference keys, such
// as "KeyingLanguageFilter". Renaming one loses the choice saved under it.
QStringList VUKDownloadImageSetDialogModel::filterColumns()
{
    return {QStringLiteral("Language"), QStringLiteral("Difficulty"), QStringLiteral("Location")};
}

QString VUKDownloadImageSetDialogModel::text(const QString &key) const
{
    // A lookup given to the constructor takes the place of the bundle's table entirely; there is
    // no falling back from one to the other for a single key.
    if (m_text)
        return m_text(key);
    return VUKBundle::text(key);
}

QString VUKDownloadImageSetDialogModel::languageForPreferredLanguages(const QStringList &preferredLanguages)
{
    // Only the first preferred language counts. In upper case it has to be in the list and not at
    // its first place, otherwise the second entry is returned. So "fr" gives "FR" if that stands
    // at the second place or later. With fewer than two entries the fallback is an empty string.
    const QStringList languages = VUKFPreferences::langList();
    const QString first = preferredLanguages.isEmpty() ? QString() : preferredLanguages.first().toUpper();
    if (first.isEmpty() || !languages.contains(first) || first == languages.value(0))
        return languages.value(1);
    return first;
}

// ---- Filters ------------------------------------------------------------------------------

void VUKDownloadImageSetDialogModel::resetFilters()
{
    for (Tab tab : Tabs) {
        for (const QString &column : filterColumns()) {
            VUKDownloadImagesSetFilter &cell = m_filters[index(tab)][column];
            // The delegate is set aside while the cell is replaced by a fresh one holding just the
            // "all" entry, and is put back last. Without this the assignment would lose it, and
            // with it attached it could be called on a half-filled cell.
            VUKDownloadImagesSetFilterCellDelegate *delegate = cell.delegate();
            cell = VUKDownloadImagesSetFilter();
            cell.setDelegate(nullptr);
            cell.addFilter(kAllValue, text(QStringLiteral("AllProjects")));
            cell.setSelected(kAllValue);
            cell.setDelegate(delegate);
        }
    }
}

VUKDownloadImagesSetFilter &VUKDownloadImageSetDialogModel::filter(Tab tab, const QString &column)
{
    // Lends the cell itself, not a copy, so changes made through it take effect here. A column not
    // yet in the map gets a new cell without the "all" entry.
    return m_filters[index(tab)][column];
}

QString VUKDownloadImageSetDialogModel::prefix(Tab tab, bool filters) const
{
    // The arbitration tab has two spellings in the preferences: "ArbitrateLanguageFilter" for a
    // filter, but "ArbitrationSortDescriptorKey" for a sort order. Making them the same would
    // orphan the saved values of one kind.
    if (tab == Tab::Arbitration)
        return filters ? QStringLiteral("Arbitrate") : QStringLiteral("Arbitration");
    return QStringLiteral("Keying");
}

void VUKDownloadImageSetDialogModel::restoreFilterSelections()
{
    for (Tab tab : Tabs) {
        for (const QString &column : filterColumns()) {
            const QString key = prefix(tab, true) + column + QStringLiteral("Filter");
            // A filter that was never saved keeps its present choice. This method sets choices
            // only and builds no list itself.
            if (m_preferences.objectForKey(key).isValid())
                filter(tab, column).setSelected(m_preferences.stringForKey(key));
        }
    }
}

void VUKDownloadImageSetDialogModel::saveFilterSelections()
{
    for (Tab tab : Tabs) {
        for (const QString &column : filterColumns()) {
            const QString key = prefix(tab, true) + column + QStringLiteral("Filter");
            const QString selected = filter(tab, column).selected();
            // A null choice removes the key, so the next restore leaves that filter alone. A
            // choice that is empty but not null is stored like any other.
            if (selected.isNull())
                m_preferences.removeObjectForKey(key);
            else
                m_preferences.setObject(key, selected);
        }
    }
    m_preferences.synchronize();
}

void VUKDownloadImageSetDialogModel::clearAllFilters()
{
    for (Tab tab : Tabs) {
        for (const QString &column : filterColumns())
            filter(tab, column).setSelected(kAllValue);
    }
    // The lists hold rows that were filtered earlier, so both are built again. Only the build of
    // the selected tab moves the selection.
    const Tab other = m_selectedTab == Tab::Keying ? Tab::Arbitration : Tab::Keying;
    buildList(other);
    buildList(m_selectedTab);
}

bool VUKDownloadImageSetDialogModel::passesFilters(Tab tab, const VUKWProjectRecord &project) const
{
    // Read through `value`, which gives a default cell for a missing column and inserts nothing,
    // as a const method requires.
    const auto &filters = m_filters[index(tab)];
    const QString difficulty = filters.value(QStringLiteral("Difficulty")).selected();
    const QString language = filters.value(QStringLiteral("Language")).selected();
    const QString location = filters.value(QStringLiteral("Location")).selected();
    // All three choices have to agree, and an empty one lets every project through. Difficulty is
    // compared as text because `buildList` adds its entries as decimal numbers in text form.
    // Location is a search within the project's code list, so choosing the country "ABC" also
    // keeps a project whose only code is "ABCDE".
    return (difficulty.isEmpty() || difficulty == QString::number(project.difficulty()))
        && (language.isEmpty() || language == project.documentLanguage())
        && (location.isEmpty() || project.locationCodes().contains(location));
}

void VUKDownloadImageSetDialogModel::addLocationListToFilter(
    VUKDownloadImagesSetFilter &filter, const QString &codes) const
{
    if (codes.isEmpty())
        return;
    // The first three characters of a code are its country. "ABC;DEFGH" adds "ABC", then "DEF",
    // and then "DEFGH" with " - " before its name, so that it reads as a part of the country. The
    // country is added first to stand above its parts.
    for (const QString &code : codes.split(u';', Qt::SkipEmptyParts)) {
        const QString country = code.left(3);
        filter.addFilter(country, projectLocation(country));
        if (code.size() > 3)
            filter.addFilter(code, QStringLiteral(" - ") + projectLocation(code));
    }
}

// ---- Lists ------------------------------------------------------------------------------------

qint64 VUKDownloadImageSetDialogModel::availableSets(Tab tab, const VUKWProjectRecord &project)
{
    // This count decides whether a project is listed on the tab, what the "ImageSets" column shows
    // and how far a selection narrows the download limit.
    return tab == Tab::Arbitration ? project.numberOfBatchesToReviewAndArbitrate() : project.numberOfBatchesToKey();
}

void VUKDownloadImageSetDialogModel::buildList(Tab tab)
{
    QList<VUKWProjectRecord> kept;
    auto &filters = m_filters[index(tab)];
    for (const VUKWProjectRecord &project : std::as_const(m_projects)) {
        // A project with nothing to download on this tab is left out before its values reach the
        // filters, so it offers no choice that would lead to an empty list.
        if (availableSets(tab, project) <= 0)
            continue;
        if (passesFilters(tab, project))
            kept.append(project);
        // The choices are added for projects the filters hide as well. Otherwise choosing one
        // language would leave the others out of the menu. Nothing is taken away here; only
        // `resetFilters` empties the menus.
        filters[QStringLiteral("Language")].addFilter(
            project.documentLanguage(), projectLanguage(project.documentLanguage()));
        filters[QStringLiteral("Difficulty")].addFilter(
            QString::number(project.difficulty()), projectDifficulty(project.difficulty()));
        addLocationListToFilter(filters[QStringLiteral("Location")], project.locationCodes());
    }
    // The rows are stored first because `sortRows` works on `m_rows`, and sorted before a row is
    // selected, so that row 0 is the top of the sorted list.
    m_rows[index(tab)] = kept;
    sortRows(tab);
    // The number in the tab title counts the rows that passed the filters, not all the projects
    // with sets.
    m_titles[index(tab)] = withNumber(
        text(tab == Tab::Arbitration ? QStringLiteral("TabPageReviewing") : QStringLiteral("TabPageKeying")),
        kept.size());
    // With no rows, -1 clears the selection and the current project. Building the tab in the
    // background leaves both untouched.
    if (tab == m_selectedTab)
        selectRow(kept.isEmpty() ? -1 : 0);
}

void VUKDownloadImageSetDialogModel::sortRows(Tab tab)
{
    const SortDescriptor sort = m_sort[index(tab)];
    if (sort.key.isEmpty())
        return;
    auto &rows = m_rows[index(tab)];
    // Descending order asks for `order > 0` instead of reversing the result, so equal rows keep
    // their earlier order in both directions. Sorting by name and then by difficulty therefore
    // leaves the names in order within each difficulty.
    std::stable_sort(rows.begin(), rows.end(), [&](const VUKWProjectRecord &a, const VUKWProjectRecord &b) {
        const int order = compareValues(sortValue(a, sort.key), sortValue(b, sort.key), sort.selector);
        return sort.ascending ? order < 0 : order > 0;
    });
}

void VUKDownloadImageSetDialogModel::restoreSortDescriptors()
{
    for (Tab tab : Tabs) {
        // Without a saved order the list goes by project name, ascending, whatever the case.
        SortDescriptor sort{QStringLiteral("projectName"), true, kCaseInsensitive};
        const QString base = prefix(tab, false) + QStringLiteral("SortDescriptor");
        // The key decides whether an order was saved at all. If it is there but the selector is
        // missing, the plain comparison is used rather than the default's case-insensitive one.
        if (m_preferences.objectForKey(base + QStringLiteral("Key")).isValid()) {
            sort.key = m_preferences.stringForKey(base + QStringLiteral("Key"));
            sort.ascending = m_preferences.boolForKey(base + QStringLiteral("OrderAsk"));
            const QVariant selector = m_preferences.objectForKey(base + QStringLiteral("Selector"));
            sort.selector = selector.isValid() ? selector.toString() : kPlain;
        }
        m_sort[index(tab)] = sort;
        // The column is not saved, so it is worked out from the key. `sortByColumn` needs it to
        // tell a second click on the same column from a first one.
        m_sortColumn[index(tab)] = columnForSortKey(tab, sort.key);
    }
}

// Undoes the mapping from column to key in `sortByColumn`; the two have to be changed together.
QString VUKDownloadImageSetDialogModel::columnForSortKey(Tab tab, const QString &key)
{
    if (key == QLatin1String("projectName"))
        return QStringLiteral("ProjectName");
    if (key == QLatin1String("difficulty"))
        return QStringLiteral("Difficulty");
    if (key == QLatin1String("documentLanguage"))
        return QStringLiteral("Language");
    if (key == QLatin1String("locationCodes"))
        return QStringLiteral("Location");
    if (key == QLatin1String("percentComplete"))
        return QStringLiteral("Progress");
    // The field behind "ImageSets" depends on the tab, so the key of the other tab does not count
    // as this column.
    if (key
        == (tab == Tab::Arbitration ? QLatin1String("numberOfBatchesToReviewAndArbitrate")
                                    : QLatin1String("numberOfBatchesToKey")))
        return QStringLiteral("ImageSets");
    // A column sorts by its own identifier when no field is named for it.
    return columnIdentifiers().contains(key) ? key : QString();
}

void VUKDownloadImageSetDialogModel::sortByColumn(Tab tab, const QString &column)
{
    // A newly chosen column starts descending, and choosing it again turns the order round. From
    // the default, ascending by name, a click on "ProjectName" gives descending; a click on
    // "Difficulty" gives descending, and a second one ascending.
    const bool ascending = m_sortColumn[index(tab)] == column ? !m_sort[index(tab)].ascending : false;
    // A column that none of the branches below names keeps its own identifier as the key, which
    // `columnForSortKey` accepts on the way back.
    SortDescriptor sort{column, ascending, kPlain};
    if (column == QLatin1String("ProjectName"))
        sort = {QStringLiteral("projectName"), ascending, kCaseInsensitive};
    else if (column == QLatin1String("Difficulty"))
        sort.key = QStringLiteral("difficulty");
    else if (column == QLatin1String("Language"))
        sort = {QStringLiteral("documentLanguage"), ascending, kLanguageCompare};
    else if (column == QLatin1String("Location"))
        sort = {QStringLiteral("locationCodes"), ascending, kLocationCompare};
    else if (column == QLatin1String("Progress"))
        sort.key = QStringLiteral("percentComplete");
    else if (column == QLatin1String("ImageSets"))
        sort.key = tab == Tab::Arbitration ? QStringLiteral("numberOfBatchesToReviewAndArbitrate")
                                           : QStringLiteral("numberOfBatchesToKey");
    m_sort[index(tab)] = sort;
    m_sortColumn[index(tab)] = column;
    // The three parts are stored at once but not synchronized here; `saveFilterSelections` and
    // `saveDefaultTabAndSize` do that.
    const QString base = prefix(tab, false) + QStringLiteral("SortDescriptor");
    m_preferences.setObject(base + QStringLiteral("Key"), sort.key);
    m_preferences.setObject(base + QStringLiteral("OrderAsk"), sort.ascending);
    m_preferences.setObject(base + QStringLiteral("Selector"), sort.selector);

    // Sorting moves the rows, so the selected project is remembered by its record and found again
    // by its id instead of its row number.
    const std::optional<VUKWProjectRecord> current = m_currentProject;
    sortRows(tab);
    if (tab != m_selectedTab)
        return;
    // The first row is taken when no project was selected or the selected one is not in the list.
    int row = 0;
    const auto &rows = m_rows[index(tab)];
    for (int i = 0; current && i < rows.size(); ++i) {
        if (rows[i].projectId() == current->projectId())
            row = i;
    }
    selectRow(rows.isEmpty() ? -1 : row);
}

// ---- Cells -------------------------------------------------------------------------------------

QString VUKDownloadImageSetDialogModel::projectLanguage(const QString &code) const
{
    return VUKStringExtensions::languageDisplayName(code);
}

QString VUKDownloadImageSetDialogModel::projectDifficulty(qint64 difficulty) const
{
    // The position in the table is the difficulty, 0 to 4. A value outside that range, such as 7,
    // is shown as "Normal" and never reads past the table.
    static const char *const keys[] = {"VeryEasy", "Easy", "Normal", "Hard", "VeryHard"};
    return text(QLatin1String(difficulty >= 0 && difficulty <= 4 ? keys[difficulty] : keys[2]));
}

QString VUKDownloadImageSetDialogModel::projectLocation(const QString &code) const
{
    const QMap<QString, QString> locations = VUKFPreferences::locationDictinary();
    // A code the table does not know is shown as an unknown location, so the result is a readable
    // text instead of an empty one.
    return locations.value(code, text(QStringLiteral("UnknownLocation")));
}

QString VUKDownloadImageSetDialogModel::locationNames(const QString &codes) const
{
    QStringList names;
    for (const QString &code : codes.split(u';', Qt::SkipEmptyParts)) {
        const QString name = projectLocation(code);
        // Duplicates are judged by the displayed name, so two codes that are both unknown give one
        // entry.
        if (!names.contains(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // A single name stands alone, and no codes at all give an empty string.
    if (names.size() <= 1)
        return names.value(0);
    // `rowToolTip` takes this text apart again, at the commas and at the heading with " - ", so
    // the form has to stay the same in both places.
    return text(QStringLiteral("Location_Multiple")) + QStringLiteral(" - ") + names.join(QStringLiteral(", "));
}

QVariant VUKDownloadImageSetDialogModel::cellValue(Tab tab, int row, const QString &column) const
{
    const auto &rows = m_rows[index(tab)];
    // A row outside the list gives an invalid value, so a view may still ask for a row that a
    // rebuild has removed.
    if (row < 0 || row >= rows.size())
        return QVariant();
    const VUKWProjectRecord &project = rows[row];
    if (column == QLatin1String("ProjectName"))
        return project.projectName();
    // A yes or no, taken from the sets to arbitrate alone, whereas the count in "ImageSets" on the
    // arbitration tab includes those to review.
    if (column == QLatin1String("ImageSetType"))
        return project.numberOfBatchesToArbitrate() > 0;
    if (column == QLatin1String("ImageSets"))
        return availableSets(tab, project);
    if (column == QLatin1String("Difficulty"))
        return projectDifficulty(project.difficulty());
    if (column == QLatin1String("Language"))
        return projectLanguage(project.documentLanguage());
    if (column == QLatin1String("Location"))
        return locationNames(project.locationCodes());
    // The record holds a fraction: 0.4567 is shown as "45.67 %".
    if (column == QLatin1String("Progress"))
        return QString::asprintf("%.2f %%", project.percentComplete() * 100.0);
    return QVariant();
}

QString VUKDownloadImageSetDialogModel::rowToolTip(Tab tab, int row) const
{
    if (row < 0 || row >= m_rows[index(tab)].size())
        return QString();
    QString location = cellValue(tab, row, QStringLiteral("Location")).toString();
    // Only a list of several names contains the ", " that `locationNames` puts between them;
    // without a comma the text goes into the tooltip unchanged.
    const QStringList parts = location.split(u',');
    if (parts.size() > 1) {
        // "Multiple - A, B, C" becomes A and, one a line below it, B and C.
        // The localized texts are matched as they stand, never as patterns.
        location = QString(parts.first())
                       .remove(QRegularExpression(QRegularExpression::escape(
                           text(QStringLiteral("Location_Multiple")) + QStringLiteral(" - "))));
        // In the lines after the first, the localized country name with its hyphen is replaced by
        // a tab, so those places are indented without repeating the country.
        const QRegularExpression country(
            QRegularExpression::escape(text(QStringLiteral("Location_USA")) + QStringLiteral("-")));
        for (qsizetype i = 1; i < parts.size(); ++i)
            location += QStringLiteral("\n\t\t\t\t\t") + QString(parts.at(i)).replace(country, QStringLiteral("\t"));
    }
    return VUKImageSetPanes::fillFormat(text(QStringLiteral("DownloadImageSetTooltip")),
        {cellValue(tab, row, QStringLiteral("ProjectName")).toString(),
            QString::number(cellValue(tab, row, QStringLiteral("ImageSets")).toLongLong()),
            cellValue(tab, row, QStringLiteral("Difficulty")).toString(),
            cellValue(tab, row, QStringLiteral("Language")).toString(), location,
            cellValue(tab, row, QStringLiteral("Progress")).toString()});
}

// ---- Selection and limits -------------------------------------------------------------

void VUKDownloadImageSetDialogModel::selectTab(Tab tab, int selectedRow)
{
    m_selectedTab = tab;
    // The row refers to the list as last built for this tab; switching tabs neither filters nor
    // sorts anything again.
    const auto &rows = m_rows[index(tab)];
    if (selectedRow >= 0 && selectedRow < rows.size()) {
        m_selectedRow = selectedRow;
        m_currentProject = rows[selectedRow];
        // The two tabs count different sets for the same project, so the limit has to be worked
        // out anew when the tab changes.
        updateLimits(availableSets(tab, rows[selectedRow]));
    } else {
        m_selectedRow = -1;
        updateLimits(qint64(m_numBatchesValue));
    }
}

void VUKDownloadImageSetDialogModel::selectRow(int row)
{
    const auto &rows = m_rows[index(m_selectedTab)];
    // Any row outside the list, -1 included, clears the selection. Without a current project
    // `canStartDownload` answers false. The limits stay as they were.
    if (row < 0 || row >= rows.size()) {
        m_selectedRow = -1;
        m_currentProject.reset();
        return;
    }
    m_selectedRow = row;
    // The project is kept as a record of its own, so it remains valid when the rows are rebuilt or
    // sorted.
    m_currentProject = rows[row];
    updateLimits(availableSets(m_selectedTab, rows[row]));
}

void VUKDownloadImageSetDialogModel::setMaxDownload(std::uint64_t allowance)
{
    m_maxDownload = allowance;
    // The narrower limit of a selected project is dropped here and holds again from the next
    // selection.
    m_maxDownloadForSelectedBatch = allowance;
}

void VUKDownloadImageSetDialogModel::updateLimits(qint64 available)
{
    // With an allowance of 10 and 7 sets asked for, a project with 4 sets lowers both the limit
    // and the number to 4. One with 12 leaves the 7 and sets the limit to 10. The sign is tested
    // before the cast, because a negative count would turn into a huge unsigned one.
    if (available >= 0 && std::uint64_t(available) < m_maxDownload) {
        m_maxDownloadForSelectedBatch = std::uint64_t(available);
        // For a project with no sets the limit becomes 0 but the number stays, since 0 would block
        // the download even after another project is selected. The number is only ever lowered
        // here, never raised.
        if (available > 0 && std::uint64_t(available) < m_numBatchesValue)
            m_numBatchesValue = std::uint64_t(available);
    } else {
        m_maxDownloadForSelectedBatch = m_maxDownload;
    }
}

QString VUKDownloadImageSetDialogModel::downloadButtonTitle() const
{
    // The dialog reopens on the tab of the last download: Return, which
    // presses this button, says what it asks for.
    if (!hasArbitrationTab())
        return text(QStringLiteral("DownloadButton"));
    return text(m_selectedTab == Tab::Arbitration ? QStringLiteral("DownloadReviewButton")
                                                  : QStringLiteral("DownloadKeyingButton"));
}

bool VUKDownloadImageSetDialogModel::canStartDownload() const
{
    // Needs a selected project and a number from 1 up to the whole allowance. An allowance of 0
    // therefore blocks every download.
    return m_currentProject.has_value() && m_numBatchesValue != 0 && m_numBatchesValue <= m_maxDownload;
}

QByteArray VUKDownloadImageSetDialogModel::descriptionPage(const VUKWProjectRecord &project)
{
    static const QString head = QStringLiteral(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/><html><body leftmargin =\"5\" "
        "topmargin=\"5\" marginwidth=\"5\" marginheight=\"5\" style=\"font-family:Microsoft Sans "
        "Serif;font-size:9.5pt;background-color:#ffffe1\">");
    // The bytes have to be UTF-8 because the head declares that charset; the two must change
    // together. Entities in the description are resolved first, so its markup takes effect in the
    // page.
    return (head + VUKStringExtensions::stringByUnescapingXMLEntities(project.projectDescription())
        + QStringLiteral("</body></html>"))
        .toUtf8();
}

// ---- The end ---------------------------------------------------------------------------------

std::optional<QSize> VUKDownloadImageSetDialogModel::savedSize() const
{
    // Accepts the "{800, 600}" that `saveDefaultTabAndSize` writes, and decimals too, whose
    // fraction is cut off: "{640.5, 480}" gives 640 by 480. Negative numbers do not match.
    static const QRegularExpression form(
        QStringLiteral("^\\{\\s*(\\d+(?:\\.\\d+)?)\\s*,\\s*(\\d+(?:\\.\\d+)?)\\s*\\}$"));
    const QRegularExpressionMatch match = form.match(m_preferences.stringForKey(QStringLiteral("DownloadDefaultSize")));
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(int(match.captured(1).toDouble()), int(match.captured(2).toDouble()));
    // "{0, 0}" counts as no saved size, so the caller falls back on its own.
    if (size.width() == 0 && size.height() == 0)
        return std::nullopt;
    return size;
}

QSize VUKDownloadImageSetDialogModel::listsSize(const QSize &startSize, const QSize &available) const
{
    // Width and height are bounded separately: a saved 1600 by 900 on a screen area of 1280 by
    // 1024 becomes 1280 by 900. An invalid area sets no bound.
    QSize size = savedSize().value_or(startSize);
    // A size saved on a larger screen: the window still fits this one.
    if (available.isValid())
        size = size.boundedTo(available);
    return size;
}

QRect VUKDownloadImageSetDialogModel::frameKeepingTopAndCentre(const QRect &frame, const QSize &size)
{
    // Half the difference in width moves the left edge, and the top stays. A frame at x 100, 600
    // wide, that grows to 800 starts at 100 + (600 - 800) / 2 = 0.
    return QRect(QPoint(frame.x() + (frame.width() - size.width()) / 2, frame.y()), size);
}

bool VUKDownloadImageSetDialogModel::savedTabIsArbitration() const
{
    // Looks for the word anywhere in the text, so the full identifier "ImageSetsForArbitration" is
    // understood as well as the "Arbitration" saved below. Anything else means the keying tab.
    return m_preferences.stringForKey(QStringLiteral("DownloadDefaultTab")).contains(QLatin1String("Arbitration"));
}

void VUKDownloadImageSetDialogModel::saveDefaultTabAndSize(const QSize &size, bool listsShown)
{
    // The size is stored only while the lists are shown, so the size of another state does not
    // replace it. The tab is saved either way.
    if (listsShown) {
        m_preferences.setObject(
            QStringLiteral("DownloadDefaultSize"), QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height()));
    }
    m_preferences.setObject(QStringLiteral("DownloadDefaultTab"),
        m_selectedTab == Tab::Arbitration ? QStringLiteral("Arbitration") : QStringLiteral("Keying"));
    m_preferences.synchronize();
}

VUKDownloadImageSetDialogModel::RunEnd VUKDownloadImageSetDialogModel::runEnd(const VUKImageSetDownload::Result &result)
{
    RunEnd end;
    // A cancelled run reports nothing, not even sets that had already arrived: the result is a
    // fresh `RunEnd`.
    if (result.cancelled)
        return end;
    end.successCount = int(result.records.size());
    end.error = result.error;
    end.removed = result.removed;
    // The dialog closes only when nothing came and the service refused the user. If at least one
    // set arrived before the refusal, it stays open.
    end.closeDialog
        = result.records.isEmpty() && result.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized);
    // A set without a name is listed by its id, so the message has no gap.
    for (const VUKWBatchRecord &set : result.alreadyHere)
        end.alreadyHere.append(set.batchName().isEmpty() ? QString::number(set.batchId()) : set.batchName());
    // The service's answer that it has no set is no failure: nothing came,
    // nothing was removed, and another project or a later try may serve.
    end.noSetAvailable = result.records.isEmpty() && result.alreadyHere.isEmpty()
        && (result.noSetLeft || (!result.error && result.reserved == 0));
    // The error is cleared last, after the decisions above have read it from the result. If two
    // sets came before the service ran out, the end has a count of 2, no error, and
    // `noSetAvailable` false.
    if (result.noSetLeft)
        end.error = VUKError();
    return end;
}

VUKError VUKDownloadImageSetDialogModel::willPresentError(const VUKError &error)
{
    // Only these two errors get their wording from the "Alerts" table; any other is returned as it
    // came.
    if (error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch)
        || error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorBatchDailyQuotaExceeded))
        return VUKErrorPresentationAdditions::presentationError(
            VUKBundle::mainBundle(), error, QStringLiteral("Alerts"));
    return error;
}

VUKError VUKDownloadImageSetDialogModel::presentedRunError(const RunEnd &end) const
{
    // Only the copy to be shown is reworded. The decisions below go by `end.error`, which still
    // carries the original code and cause.
    VUKError shown = willPresentError(end.error);
    if (!end.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch))
        return shown;
    // Why the sets did not come, when it is something the user can act on:
    // a disk that would not take them, or a connection that went away.
    const VUKError *cause = end.error.underlyingError();
    // The wording from the table is the starting point. It stays when there is no underlying cause
    // or the cause is of neither kind tested below.
    QString suggestion = shown.localizedRecoverySuggestion();
    if (cause && VUKSafeSave::isFileSystemFailure(*cause)) {
        // The error names the file that failed, and the message names the folder that holds it:
        // for "/data/sets/a.zip" that is "/data/sets".
        const QString folder = QFileInfo(cause->userInfo().value(VUKError::FilePathKey).toString()).absolutePath();
        const bool full = VUKSafeSave::isDiskFull(*cause);
        shown.setUserInfoValue(VUKError::LocalizedDescriptionKey,
            VUKImageSetPanes::fillFormat(
                text(full ? QStringLiteral("DownloadDiskFull") : QStringLiteral("DownloadNotWritten")),
                {folder, cause->localizedFailureReason()}));
        suggestion = text(
            full ? QStringLiteral("DownloadDiskFullSuggestion") : QStringLiteral("DownloadNotWrittenSuggestion"));
    } else if (cause && VUKWTransportFailure::isServiceUnreachable(*cause) && end.removed > 0) {
        // A set was cut off on its way; a reservation that could not be made
        // lost nothing.
        suggestion = text(QStringLiteral("DownloadConnectionLost"));
    }
    // The note about removed sets is added to whichever suggestion was chosen, with a space
    // between. Trimming takes that space away again when the suggestion was empty.
    if (end.removed > 0)
        suggestion = QStringList{suggestion, text(QStringLiteral("IncompleteImageSetsRemoved"))}.join(u' ').trimmed();
    shown.setUserInfoValue(VUKError::LocalizedRecoverySuggestionKey, suggestion);
    return shown;
}

QString VUKDownloadImageSetDialogModel::noSetAvailableExplanation(Tab tab) const
{
    return text(
        tab == Tab::Arbitration ? QStringLiteral("NoReviewSetAvailable") : QStringLiteral("NoImageSetAvailable"));
}

QString VUKDownloadImageSetDialogModel::alreadyHereExplanation(const QStringList &names) const
{
    // The names come from `RunEnd::alreadyHere` and are joined into a single value, so the format
    // needs just one place for them however many there are.
    return VUKImageSetPanes::fillFormat(
        text(QStringLiteral("ImageSetAlreadyHere")), {names.join(QStringLiteral(", "))});
}

// Every count other than 1, 0 included, takes the general form. `withNumber` then puts the count
// into the text, and a form without a conversion is shown as it stands.
QString VUKDownloadImageSetDialogModel::successExplanation(int count) const
{
    // One set is "1 image set is", not "1 image sets are": the table holds both forms.
    return withNumber(text(count == 1 ? QStringLiteral("DownloadSuccessExplanationOne")
                                      : QStringLiteral("DownloadSuccessExplanation")),
        count);
}
