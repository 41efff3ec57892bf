/*
 * Pairs two keyers' records by list position, compares them column by column and keeps the outcome
 * as matched sections in the batch info. Lists come from the archived sections when they could be
 * read, otherwise from the keyers' data, and both ways end in
 * updateDataSourcesAndSaveDifferences(), which evens out the lists, drops empty pairs, compares
 * and emits listsChanged(). Edits change the same two lists through flat row indexes and then take
 * that path with a rebuild, which writes the archive. setSources() has to come first, since
 * loading and editing do nothing without a batch info.
 */
#include "VUKMatchRecordsModel.h"

#include "VUKBatchConstants.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKDataManager.h"
#include "VUKDiff.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKLine.h"
#include "VUKMatchedSectionArchive.h"
#include "VUKTable.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// Key for a place-holder cell when the keyer has no detail table or no expected columns, so that
// such a row still carries its marker cell.
const QString PlaceholderColumn = QStringLiteral("placeholder");

} // namespace

// Searches all cells rather than the head column alone, so the answer does not depend on which
// column name the marker was stored under.
bool VUKMatchRow::hasNoEntry() const
{
    return std::any_of(cells.cbegin(), cells.cend(),
        [](const VUKMatchCell &cell) { return cell.kind == VUKMatchCell::Kind::NoEntry; });
}

VUKMatchRecordsModel::Texts VUKMatchRecordsModel::defaultTexts()
{
    Texts texts;
    // The bare word is fetched first because the bracketed form is built from it; isRowDifferent()
    // needs the bare one too.
    texts.noEntryWord = VUKBundle::text("NoEntry");
    texts.noEntry = QStringLiteral("<%1>").arg(texts.noEntryWord);
    texts.userAdded = QStringLiteral("<%1>").arg(VUKBundle::text("UserAdded"));
    texts.blank = VUKBundle::text("Blank");
    texts.illegible = VUKBundle::text("Illegible");
    return texts;
}

// The texts are fetched once here, so cells made later and the comparison in isRowDifferent() work
// with the same strings.
VUKMatchRecordsModel::VUKMatchRecordsModel(QObject *parent) : QObject(parent), m_texts(defaultTexts())
{
}

// Only stores the pointers; the lists keep their old content until displayContent() or reset() is
// called.
void VUKMatchRecordsModel::setSources(
    VUKBatchInfo *batchInfo, VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData)
{
    m_batchInfo = batchInfo;
    m_data[0] = batchDataA;
    m_data[1] = batchDataB;
    m_config = configData;
}

VUKDataManager *VUKMatchRecordsModel::data(VUKKeyerSide keyer) const
{
    return m_data[index(keyer)];
}

// Asks the keyer's own data manager, so the two keyers may yield different types for the same
// document. The result is empty without a manager or batch info.
QString VUKMatchRecordsModel::keyerDocType(VUKKeyerSide keyer) const
{
    VUKDataManager *manager = data(keyer);
    return manager && m_batchInfo ? manager->docTypeForDocIndex(m_batchInfo->currentDocIndex()) : QString();
}

// ---- Showing ---------------------------------------------------------------------

void VUKMatchRecordsModel::displayContent()
{
    if (!m_batchInfo)
        return;
    m_lastReadError = VUKError();
    // Records of the document shown before must go first: loadRecordLists() takes any record it
    // finds as the saved matching of the current one.
    m_batchInfo->clearArbitrationRecords();
    const QString path
        = VUKMatchedSectionArchive::pathForDocument(m_batchInfo->filePath(), m_batchInfo->currentDocIndex());
    if (!m_batchInfo->filePath().isEmpty() && QFileInfo::exists(path)) {
        // A damaged archive is not trusted in part: the matching is rebuilt
        // from the keyers' data and the archive written anew.
        if (const std::optional<VUKMatchedSections> sections = VUKMatchedSectionArchive::read(path, &m_lastReadError)) {
            for (const VUKMatchedSectionPtr &section : *sections)
                m_batchInfo->addArbitrationRecord(section);
        }
    }
    loadRecordLists();
}

void VUKMatchRecordsModel::reset()
{
    if (!m_batchInfo)
        return;
    // With no records left, loadRecordLists() takes the branch that reads the keyers' data, and
    // the rebuild then writes a new archive.
    m_batchInfo->clearArbitrationRecords();
    loadRecordLists();
}

void VUKMatchRecordsModel::loadRecordLists()
{
    const QList<VUKMatchedSectionPtr> records = m_batchInfo->arbitrationRecords();
    // Whether there are records picks the source. An archive that held no sections therefore leads
    // to a rebuild, just as an unreadable one does.
    if (!records.isEmpty()) {
        // loadSavedSection() appends one section per call, so the lists are emptied here;
        // loadSectionsForKeyer() clears its own list.
        m_lists[0].clear();
        m_lists[1].clear();
        for (const VUKMatchedSectionPtr &section : records) {
            loadSavedSection(*section, VUKKeyerSide::A);
            loadSavedSection(*section, VUKKeyerSide::B);
        }
        // No rebuild here: the restored sections and pairs are kept and refreshed, and the archive
        // is not written.
        updateDataSourcesAndSaveDifferences(false);
    } else {
        loadSectionsForKeyer(VUKKeyerSide::A);
        loadSectionsForKeyer(VUKKeyerSide::B);
        updateDataSourcesAndSaveDifferences(true);
    }
}

// Turns a field into a cell. A mark wins over a keyed value, and a field with neither gives no
// cell, which isRowDifferent() later reads as empty text.
std::optional<VUKMatchCell> VUKMatchRecordsModel::cellForField(const VUKFieldPtr &field) const
{
    if (!field)
        return std::nullopt;
    const QString marked = field->markedState();
    if (!marked.isEmpty() && marked == VUKField::stringValueForMarkedState(2))
        return VUKMatchCell{VUKMatchCell::Kind::Illegible, m_texts.illegible};
    if (!marked.isEmpty() && marked == VUKField::stringValueForMarkedState(1))
        return VUKMatchCell{VUKMatchCell::Kind::Blank, m_texts.blank};
    if (field->value().isEmpty())
        return std::nullopt;
    return VUKMatchCell{VUKMatchCell::Kind::Keyed, field->value()};
}

QList<QPair<QString, VUKMatchCell>> VUKMatchRecordsModel::headerFields(const VUKLineList &lines) const
{
    QList<QPair<QString, VUKMatchCell>> fields;
    // The first field of a header line is the label and the second the value. Lines with fewer
    // than two fields, or with a value that gives no cell, are left out.
    for (const VUKLinePtr &line : lines) {
        const VUKFieldList lineFields = line->fields();
        if (lineFields.size() < 2)
            continue;
        if (const std::optional<VUKMatchCell> cell = cellForField(lineFields.at(1)))
            fields.append({lineFields.at(0)->value(), *cell});
    }
    return fields;
}

VUKMatchRow VUKMatchRecordsModel::rowForLine(const VUKLinePtr &line) const
{
    VUKMatchRow row;
    row.lineId = line->lineId();
    for (const VUKFieldPtr &field : line->fields()) {
        const VUKExpectedColumnPtr column = field->expectedColumn();
        // The expected column's name is preferred and the field's own name is the fallback.
        // Comparison looks cells up by this name, so a cell stored under another name would count
        // as missing there.
        const QString name = column ? column->dataPropertyName() : field->dataPropertyName();
        if (const std::optional<VUKMatchCell> cell = cellForField(field))
            row.cells.insert(name, *cell);
    }
    return row;
}

// Reads one keyer's sections in their stored order, numbering them from 0. Without a data manager
// the list stays empty, and normalizeDataRecords() fills that side with fillers and no-entry rows.
void VUKMatchRecordsModel::loadSectionsForKeyer(VUKKeyerSide keyer)
{
    VUKMatchList &list = m_lists[index(keyer)];
    list.clear();
    VUKDataManager *manager = data(keyer);
    if (!manager)
        return;
    const qint64 docIndex = m_batchInfo->currentDocIndex();
    const qint64 count = manager->countOfSectionsWithDocIndex(docIndex, keyerDocType(keyer));
    for (qint64 s = 0; s < count; ++s) {
        VUKMatchSectionItem section;
        section.sectionId = s;
        const VUKLineList headerLines = manager->headerLinesWithDocIndex(docIndex, s);
        section.fields = headerFields(headerLines);
        const VUKLineList detailLines = manager->detailLinesWithDocIndex(docIndex, s);
        for (const VUKLinePtr &line : detailLines)
            section.rows.append(rowForLine(line));
        // The table ids come from the first line of each kind and stay unset when there are no
        // such lines. An unset header id later lets the section's userCreated flag into the
        // matched section.
        if (!detailLines.isEmpty())
            section.tableId = detailLines.first()->tableId();
        if (!headerLines.isEmpty())
            section.headerId = headerLines.first()->tableId();
        list.append(section);
    }
}

// Rebuilds one keyer's side of an archived section. Only line ids and flags are taken from it; the
// cell values are read again from the keyer's data.
void VUKMatchRecordsModel::loadSavedSection(const VUKMatchedSection &saved, VUKKeyerSide keyer)
{
    VUKDataManager *manager = data(keyer);
    const bool isA = keyer == VUKKeyerSide::A;
    VUKMatchSectionItem section;
    if (saved.sectionId >= 0)
        section.sectionId = saved.sectionId;
    // A section the arbitrator added has no header table on this side, so none is looked up.
    if (isA ? saved.arbitratorACreated : saved.arbitratorBCreated) {
        section.userCreated = true;
    } else if (manager) {
        const VUKTablePtr header = manager->tableForDocIndex(
            m_batchInfo->currentDocIndex(), keyerDocType(keyer), kVUKSingleTableType, saved.sectionId);
        if (header) {
            section.fields
                = headerFields(manager->headerLinesWithDocIndex(m_batchInfo->currentDocIndex(), saved.sectionId));
            section.headerId = header->tableId();
        }
    }
    bool first = true;
    for (const VUKMatchRecordPairPtr &pair : saved.matchedRecords) {
        const std::optional<qint64> lineId = isA ? pair->left : pair->right;
        const bool created = isA ? pair->isLeftArbitratorCreated : pair->isRightArbitratorCreated;
        const VUKLinePtr line = manager && lineId ? manager->lineWithLineId(*lineId) : nullptr;
        // The first pair alone decides the table id: -1 when it has no line id here or no table is
        // found. A section without pairs leaves the id unset.
        if (first) {
            const VUKTablePtr table = manager && lineId ? manager->tableForLineId(*lineId) : nullptr;
            section.tableId = table ? table->tableId() : -1;
            first = false;
        }
        // The created flag is tested first. A line id that no longer leads to a line falls through
        // to a no-entry row, so the row keeps its place beside the other keyer's.
        if (created)
            section.rows.append(userAddedRow(keyer));
        else if (line)
            section.rows.append(rowForLine(line));
        else
            section.rows.append(noEntryRow(keyer));
    }
    m_lists[index(keyer)].append(section);
}

// The head column is the first expected column of the detail table in section 0, and its name is
// used for place-holder rows in the other sections too.
QString VUKMatchRecordsModel::headColumnIdentifierForKeyer(VUKKeyerSide keyer) const
{
    VUKDataManager *manager = data(keyer);
    if (!manager || !m_batchInfo)
        return PlaceholderColumn;
    const VUKTablePtr table
        = manager->tableForDocIndex(m_batchInfo->currentDocIndex(), keyerDocType(keyer), kVUKDetailTableType, 0);
    if (!table)
        return PlaceholderColumn;
    const VUKExpectedColumnList columns = manager->expectedColumnsForTableId(table->tableId());
    return columns.isEmpty() ? PlaceholderColumn : columns.first()->dataPropertyName();
}

// The row has no line id and a single marker cell; hasNoEntry() recognises it by the cell's kind,
// not by its text.
VUKMatchRow VUKMatchRecordsModel::noEntryRow(VUKKeyerSide keyer) const
{
    VUKMatchRow row;
    row.cells.insert(headColumnIdentifierForKeyer(keyer), {VUKMatchCell::Kind::NoEntry, m_texts.noEntry});
    return row;
}

// Differs from a no-entry row in its flag and cell kind, so removeBlankRecords() keeps it even
// when the other side has no entry.
VUKMatchRow VUKMatchRecordsModel::userAddedRow(VUKKeyerSide keyer) const
{
    VUKMatchRow row;
    row.userCreated = true;
    row.cells.insert(headColumnIdentifierForKeyer(keyer), {VUKMatchCell::Kind::UserAdded, m_texts.userAdded});
    return row;
}

VUKMatchSectionItem VUKMatchRecordsModel::userCreatedSection() const
{
    VUKMatchSectionItem section;
    section.userCreated = true;
    return section;
}

// ---- Pairing and comparing --------------------------------------------------------

void VUKMatchRecordsModel::normalizeDataRecords()
{
    VUKMatchList &a = m_lists[0];
    VUKMatchList &b = m_lists[1];
    VUKMatchSectionItem filler;
    filler.isFiller = true;
    // Evens out the section counts first, because the row loop below indexes both lists with the
    // same number. With 2 sections in A and 3 in B, A gets one filler, which then receives as many
    // no-entry rows as B's third section has rows.
    while (a.size() < b.size())
        a.append(filler);
    while (b.size() < a.size())
        b.append(filler);
    for (qsizetype s = 0; s < a.size(); ++s) {
        while (a[s].rows.size() < b[s].rows.size())
            a[s].rows.append(noEntryRow(VUKKeyerSide::A));
        while (b[s].rows.size() < a[s].rows.size())
            b[s].rows.append(noEntryRow(VUKKeyerSide::B));
    }
}

// Removes pairs in which both sides are no-entry rows. Earlier edits can leave them behind, since
// no-entry rows stay in the lists from one update to the next. It relies on normalizeDataRecords()
// having given both lists the same number of sections.
void VUKMatchRecordsModel::removeBlankRecords()
{
    for (qsizetype s = 0; s < m_lists[0].size(); ++s) {
        QList<VUKMatchRow> &rowsA = m_lists[0][s].rows;
        QList<VUKMatchRow> &rowsB = m_lists[1][s].rows;
        // Runs from the end so that a removal does not shift the rows still to be visited. Both
        // sides lose the row together, which keeps the remaining pairs aligned.
        for (qsizetype r = std::min(rowsA.size(), rowsB.size()) - 1; r >= 0; --r) {
            if (rowsA.at(r).hasNoEntry() && rowsB.at(r).hasNoEntry()) {
                rowsA.removeAt(r);
                rowsB.removeAt(r);
            }
        }
    }
}

// Takes the columns from the project configuration for the current document type. Without
// configuration rows the list is empty, and then no row pair counts as different.
QStringList VUKMatchRecordsModel::comparedColumns() const
{
    QStringList columns;
    if (!m_config || !m_batchInfo)
        return columns;
    const std::optional<VUKCConfigRowList> rows = m_config->configRowsForDocType(
        m_batchInfo->currentDocType(), VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn);
    if (rows) {
        for (const VUKCConfigRowPtr &row : *rows)
            columns.append(row->dataPropertyName());
    }
    return columns;
}

// Compares one row pair and stores the result on both rows, replacing that of the last comparison.
// A null row is read as empty text in each column.
bool VUKMatchRecordsModel::isRowDifferent(VUKMatchRow *rowA, VUKMatchRow *rowB, const QStringList &columns) const
{
    const auto comparedText = [this](const VUKMatchRow *row, const QString &column) {
        if (!row)
            return QString();
        const auto found = row->cells.constFind(column);
        if (found == row->cells.cend())
            return QString();
        const QString &text = found->text;
        // Decided by the cell's text, not its kind: a field marked blank or illegible compares as
        // equal to one that has no cell.
        if (text == m_texts.noEntryWord || text == m_texts.blank || text == m_texts.illegible)
            return QString();
        return text;
    };
    QMap<QString, VUKDiffItems> differences;
    qint64 changesA = 0;
    qint64 changesB = 0;
    qint64 lengthA = 0;
    qint64 lengthB = 0;
    for (const QString &column : columns) {
        const QString textA = comparedText(rowA, column);
        const QString textB = comparedText(rowB, column);
        const VUKDiffItems items = VUKDiff::diffTextForText(textA, textB);
        if (!items.isEmpty()) {
            differences.insert(column, items);
            changesA += VUKDiff::changesA(items);
            changesB += VUKDiff::changesB(items);
        }
        // Lengths are added for matching columns too, so the ratio is measured against the whole
        // row and one small difference in a long record weighs little.
        lengthA += textA.size();
        lengthB += textB.size();
    }
    // A side whose compared values are all empty has no changes of its own to
    // weigh: its ratio is 0, and the pair's is the other side's.
    const double ratioA = lengthA > 0 ? double(changesA) / double(lengthA) : 0.0;
    const double ratioB = lengthB > 0 ? double(changesB) / double(lengthB) : 0.0;
    // The worse side decides. With 2 changes in 10 characters for A and 3 in 10 for B, the ratios
    // are 0.2 and 0.3, so the pair gets 0.3, which is above MismatchThreshold.
    const float threshold = float(std::max(ratioA, ratioB));
    for (VUKMatchRow *row : {rowA, rowB}) {
        if (row) {
            row->differences = differences;
            row->threshold = threshold;
        }
    }
    return !differences.isEmpty();
}

// Writes the paired lists into the batch info's matched sections. With rebuild set, sections and
// pairs are made anew, so arbiterLineID and normalizedValues start empty, and the archive is
// written. Without it, existing pairs are updated in place and keep those values.
void VUKMatchRecordsModel::buildDifferencesAndSave(bool rebuild)
{
    if (rebuild) {
        // The sections are shared pointers, so emptying them first also takes the outdated pairs
        // away from any other holder of the same section.
        for (const VUKMatchedSectionPtr &section : m_batchInfo->arbitrationRecords())
            section->matchedRecords.clear();
        m_batchInfo->clearArbitrationRecords();
    }
    const QStringList columns = comparedColumns();
    for (qsizetype i = 0; i < m_lists[0].size(); ++i) {
        VUKMatchSectionItem &sectionA = m_lists[0][i];
        VUKMatchSectionItem &sectionB = m_lists[1][i];
        // Fetched again on each turn, because the previous turn may have added a record. On a
        // rebuild index i is past the end, so a new section is made.
        const QList<VUKMatchedSectionPtr> records = m_batchInfo->arbitrationRecords();
        VUKMatchedSectionPtr matched;
        if (i < records.size()) {
            matched = records.at(i);
        } else {
            matched = std::make_shared<VUKMatchedSection>();
            // The section number comes from A's side alone; a filler or an added section there
            // leaves the default.
            if (sectionA.sectionId)
                matched->sectionId = *sectionA.sectionId;
            // A header id and the created flag exclude each other per side: the flag is copied
            // only where there is no header table. A filler has neither.
            matched->headerA = sectionA.headerId;
            if (!sectionA.headerId)
                matched->arbitratorACreated = sectionA.userCreated;
            matched->headerB = sectionB.headerId;
            if (!sectionB.headerId)
                matched->arbitratorBCreated = sectionB.userCreated;
            matched->hasDifferences = true;
            m_batchInfo->addArbitrationRecord(matched);
        }
        const qsizetype count = std::max(sectionA.rows.size(), sectionB.rows.size());
        for (qsizetype j = 0; j < count; ++j) {
            VUKMatchRow *rowA = j < sectionA.rows.size() ? &sectionA.rows[j] : nullptr;
            VUKMatchRow *rowB = j < sectionB.rows.size() ? &sectionB.rows[j] : nullptr;
            const bool differs = isRowDifferent(rowA, rowB, columns);
            VUKMatchRecordPairPtr pair;
            // Reusing the pair at this position is what preserves the arbitrator's line id and
            // values when an archived matching is shown.
            if (!rebuild && j < matched->matchedRecords.size())
                pair = matched->matchedRecords.at(j);
            if (!pair) {
                pair = std::make_shared<VUKMatchRecordPair>();
                matched->matchedRecords.append(pair);
            }
            pair->left = rowA ? rowA->lineId : std::nullopt;
            // A keyed line takes precedence: the flag is set only for a row without a line id.
            pair->isLeftArbitratorCreated = !pair->left && rowA && rowA->userCreated;
            pair->right = rowB ? rowB->lineId : std::nullopt;
            pair->isRightArbitratorCreated = !pair->right && rowB && rowB->userCreated;
            pair->hasDifferences = differs;
        }
        // Pairs past the rows (both sides gone since the archive was
        // written) would stand for records that exist on neither side.
        if (matched->matchedRecords.size() > count)
            matched->matchedRecords.resize(count);
    }
    if (rebuild) {
        const QString path
            = VUKMatchedSectionArchive::pathForDocument(m_batchInfo->filePath(), m_batchInfo->currentDocIndex());
        // A failed write leaves the matching in memory; the next edit or visit
        // tries again.
        m_lastWriteError = VUKError();
        if (m_batchInfo->filePath().isEmpty())
            m_lastWriteError = VUKError::withDescription(VUKMatchedSectionArchive::ErrorDomain,
                VUKMatchedSectionArchive::WriteFailed, QStringLiteral("The set has no batch folder."));
        else
            VUKMatchedSectionArchive::write(path, m_batchInfo->arbitrationRecords(), &m_lastWriteError);
    }
}

// The order matters: removal and comparison index both lists alike and need the evened-out shape,
// and the signal comes last so that its receivers find finished lists, differences and records.
void VUKMatchRecordsModel::updateDataSourcesAndSaveDifferences(bool rebuild)
{
    normalizeDataRecords();
    removeBlankRecords();
    buildDifferencesAndSave(rebuild);
    Q_EMIT listsChanged();
}

bool VUKMatchRecordsModel::shouldShowMismatchWarning() const
{
    // Looking at A's list is enough, since isRowDifferent() gives both rows of a pair the same
    // ratio. A ratio of exactly 0.25 does not warn.
    for (const VUKMatchSectionItem &section : m_lists[0]) {
        for (const VUKMatchRow &row : section.rows) {
            if (row.threshold > MismatchThreshold)
                return true;
        }
    }
    return false;
}

// ---- Flat rows ----------------------------------------------------------------------

VUKMatchPosition VUKMatchRecordsModel::positionOfRow(const VUKMatchList &list, qint64 row)
{
    if (row < 0)
        return {};
    // Counts one flat row for each section and one for each of its records. With sections of 2 and
    // 1 rows, flat rows 0 and 3 are the sections, 1 and 2 the first section's records, 4 the
    // second's record, and 5 points nowhere.
    qint64 flat = 0;
    for (qsizetype s = 0; s < list.size(); ++s) {
        if (flat == row)
            return {s, -1};
        ++flat;
        const qsizetype rows = list.at(s).rows.size();
        if (row < flat + rows)
            return {s, qsizetype(row - flat)};
        flat += rows;
    }
    return {};
}

// The inverse of positionOfRow(). A negative row stands for the section itself; a section or row
// outside the list gives NoRow. With sections of 2 and 1 rows, section 1, row 0 gives 3 + 1 + 0 =
// 4.
qint64 VUKMatchRecordsModel::rowOfPosition(const VUKMatchList &list, qsizetype section, qsizetype row)
{
    if (section < 0 || section >= list.size() || row >= list.at(section).rows.size())
        return NoRow;
    qint64 flat = 0;
    for (qsizetype s = 0; s < section; ++s)
        flat += 1 + list.at(s).rows.size();
    return row < 0 ? flat : flat + 1 + row;
}

// ---- Edits ----------------------------------------------------------------------------

qint64 VUKMatchRecordsModel::addSectionTo(VUKMatchList &list, qint64 row) const
{
    const VUKMatchPosition at = positionOfRow(list, row);
    VUKMatchSectionItem section = userCreatedSection();
    if (at.isNone()) {
        list.append(section);
        return rowOfPosition(list, list.size() - 1);
    }
    // A selected record splits its section: with r0, r1, r2 and r0 selected, r0 stays and the new
    // section takes r1 and r2. A selected section keeps its rows, and the new one after it is
    // empty.
    if (at.isRow()) {
        QList<VUKMatchRow> &rows = list[at.section].rows;
        section.rows = rows.mid(at.row + 1);
        rows.resize(at.row + 1);
    }
    list.insert(at.section + 1, section);
    return rowOfPosition(list, at.section + 1);
}

void VUKMatchRecordsModel::addSection(VUKKeyerSide keyer, qint64 selectedRow)
{
    if (!m_batchInfo)
        return;
    // Both lists are split at the same flat row, which is the same place in each because an update
    // leaves them with the same shape. Only the edited list's result becomes the selection.
    m_selectedRow = addSectionTo(m_lists[index(keyer)], selectedRow);
    addSectionTo(m_lists[index(other(keyer))], selectedRow);
    updateDataSourcesAndSaveDifferences(true);
}

void VUKMatchRecordsModel::addRecord(VUKKeyerSide keyer, qint64 selectedRow)
{
    if (!m_batchInfo)
        return;
    VUKMatchList &list = m_lists[index(keyer)];
    const VUKMatchPosition at = positionOfRow(list, selectedRow);
    if (at.isSection()) {
        list[at.section].rows.prepend(userAddedRow(keyer));
        m_selectedRow = rowOfPosition(list, at.section, 0);
    } else if (at.isRow()) {
        // Only this keyer's list grows, so its later records move down against the other's. Adding
        // after r0 turns r0, r1 beside s0, s1 into r0, added, r1 beside s0, s1, no entry.
        list[at.section].rows.insert(at.row + 1, userAddedRow(keyer));
        m_selectedRow = rowOfPosition(list, at.section, at.row + 1);
    } else if (list.isEmpty()) {
        // A record needs a section: both lists get one, and the record waits
        // for the next add.
        m_selectedRow = addSectionTo(list, NoRow);
        addSectionTo(m_lists[index(other(keyer))], NoRow);
    } else {
        // Nothing is selected although there are sections, so the place is unknown and no update
        // or archive write follows.
        return;
    }
    updateDataSourcesAndSaveDifferences(true);
}

// Removing a section drops only its header, and its rows join the section before. Removing a
// record takes it out of this list, so later records of the section move up against the other
// keyer's.
qint64 VUKMatchRecordsModel::removeFrom(VUKMatchList &list, qint64 row) const
{
    const VUKMatchPosition at = positionOfRow(list, row);
    if (at.isSection()) {
        if (at.section == 0)
            return row; // the first section has nowhere to give its rows
        // Taken out before the reference to the previous rows is formed, because changing the list
        // could invalidate such a reference.
        VUKMatchSectionItem removed = list.takeAt(at.section);
        QList<VUKMatchRow> &previous = list[at.section - 1].rows;
        const qsizetype firstMoved = previous.size();
        previous.append(removed.rows);
        // The selection goes to the first row that moved, otherwise to the section now at this
        // index, otherwise to the section before.
        if (!removed.rows.isEmpty())
            return rowOfPosition(list, at.section - 1, firstMoved);
        if (at.section < list.size())
            return rowOfPosition(list, at.section);
        return rowOfPosition(list, at.section - 1);
    }
    if (at.isRow()) {
        QList<VUKMatchRow> &rows = list[at.section].rows;
        rows.removeAt(at.row);
        // After the removal the same index names the next record; failing that the one before is
        // selected, and for an emptied section the section itself.
        if (at.row < rows.size())
            return rowOfPosition(list, at.section, at.row);
        if (at.row > 0)
            return rowOfPosition(list, at.section, at.row - 1);
        return rowOfPosition(list, at.section);
    }
    return row;
}

// Moves the selected item up by one flat row, across section borders too. At the top of the list
// it returns the row unchanged.
qint64 VUKMatchRecordsModel::moveUpIn(VUKMatchList &list, qint64 row) const
{
    const VUKMatchPosition at = positionOfRow(list, row);
    if (at.isSection()) {
        if (at.section == 0)
            return row;
        QList<VUKMatchRow> &previous = list[at.section - 1].rows;
        // A section passes the record above it: P, p1, S becomes P, S, p1, so p1 now belongs to S.
        if (!previous.isEmpty()) {
            list[at.section].rows.prepend(previous.takeLast());
            return rowOfPosition(list, at.section);
        }
        // Two section rows meet here, and only they change places: P, S, r1 becomes S, P, r1. The
        // records are handed to P before the swap so that they stay where they are in the flat
        // order.
        previous.append(list[at.section].rows);
        list[at.section].rows.clear();
        list.swapItemsAt(at.section - 1, at.section);
        return rowOfPosition(list, at.section - 1);
    }
    if (at.isRow()) {
        QList<VUKMatchRow> &rows = list[at.section].rows;
        if (at.row > 0) {
            rows.swapItemsAt(at.row, at.row - 1);
            return rowOfPosition(list, at.section, at.row - 1);
        }
        if (at.section == 0)
            return row;
        QList<VUKMatchRow> &previous = list[at.section - 1].rows;
        // The first record of a section passes the section row above it and so becomes the last
        // record of the section before.
        previous.append(rows.takeFirst());
        return rowOfPosition(list, at.section - 1, previous.size() - 1);
    }
    return row;
}

// The mirror of moveUpIn(): a successful move raises the flat row by one.
qint64 VUKMatchRecordsModel::moveDownIn(VUKMatchList &list, qint64 row) const
{
    const VUKMatchPosition at = positionOfRow(list, row);
    if (at.isSection()) {
        QList<VUKMatchRow> &rows = list[at.section].rows;
        // Moving a section down hands its first record to the section before, so the first section
        // cannot do this while it has records.
        if (!rows.isEmpty()) {
            if (at.section == 0)
                return row;
            list[at.section - 1].rows.append(rows.takeFirst());
            return rowOfPosition(list, at.section);
        }
        if (at.section + 1 >= list.size())
            return row;
        // An empty section passes the next one and takes over its records: S, N, n1 becomes N, S,
        // n1.
        rows = std::exchange(list[at.section + 1].rows, {});
        list.swapItemsAt(at.section, at.section + 1);
        return rowOfPosition(list, at.section + 1);
    }
    if (at.isRow()) {
        QList<VUKMatchRow> &rows = list[at.section].rows;
        if (at.row + 1 < rows.size()) {
            rows.swapItemsAt(at.row, at.row + 1);
            return rowOfPosition(list, at.section, at.row + 1);
        }
        if (at.section + 1 >= list.size())
            return row;
        // The last record of a section passes the next section row and becomes that section's
        // first record.
        list[at.section + 1].rows.prepend(rows.takeLast());
        return rowOfPosition(list, at.section + 1, 0);
    }
    return row;
}

void VUKMatchRecordsModel::edit(VUKKeyerSide keyer, qint64 selectedRow, Edit edit)
{
    // The position is taken before the edit, because afterwards the same flat row may name another
    // item, and the section test below needs the original one.
    const VUKMatchPosition at = positionOfRow(m_lists[index(keyer)], selectedRow);
    if (!m_batchInfo || at.isNone())
        return;
    // A record is moved or removed in this keyer's list only, which is how it comes to stand
    // beside a different record of the other keyer.
    m_selectedRow = (this->*edit)(m_lists[index(keyer)], selectedRow);
    // A section moves or goes in both lists; the selections are in step, so
    // the other list's section sits at the same flat row.
    if (at.isSection())
        (this->*edit)(m_lists[index(other(keyer))], selectedRow);
    updateDataSourcesAndSaveDifferences(true);
}

void VUKMatchRecordsModel::remove(VUKKeyerSide keyer, qint64 selectedRow)
{
    edit(keyer, selectedRow, &VUKMatchRecordsModel::removeFrom);
}

void VUKMatchRecordsModel::moveUp(VUKKeyerSide keyer, qint64 selectedRow)
{
    edit(keyer, selectedRow, &VUKMatchRecordsModel::moveUpIn);
}

void VUKMatchRecordsModel::moveDown(VUKKeyerSide keyer, qint64 selectedRow)
{
    edit(keyer, selectedRow, &VUKMatchRecordsModel::moveDownIn);
}
