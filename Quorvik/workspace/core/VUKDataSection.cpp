/*
 * Holds one section of a document as two grids, a single header row and a list of detail records,
 * and keeps them in step with the batch file. reload() reads the configured columns first, then
 * the rows, and ends the detail list with an empty row for new records. An edit finds its entry
 * with mutableEntry(), validates it, writes it with storeEntry() and recounts the errors; a move
 * goes through select() to setSelection(), which may fill a sticky field or pass a field in
 * review. Cells count data columns from 1, while the column lists and entries count from 0. The
 * table ids are cached, so reload() has to run whenever the batch moves to another document.
 */
#include "VUKDataSection.h"

#include "VUKAutoIncrement.h"
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKDataManager.h"
#include "VUKDataSectionActions.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKFieldAjuster.h"
#include "VUKFieldDecision.h"
#include "VUKKeyboardEntry.h"
#include "VUKLine.h"
#include "VUKStringExtensions.h"
#include "VUKTable.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(vukDataSectionLog, "vuk.keying.section")

namespace {

// The integer value of a configuration number ("maxLength" ...); the default
// when it is missing, not a whole number, 0 or negative.
std::int64_t positiveSetting(const QString &text, std::int64_t defaultValue)
{
    // Text is trimmed before it is parsed, so " 25 " gives 25, while "0", "-3", "abc" and an empty
    // text all give the default.
    std::int64_t value = 0;
    if (!VUKStringExtensions::tryParseInteger(text.trimmed(), value) || value <= 0)
        return defaultValue;
    return value;
}

bool isTrue(const QString &text)
{
    // Only the word itself counts, in any case: "TRUE" is true, while "1", "yes" and an empty text
    // are false.
    return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// A dictionary is named by a plain file name; anything that could lead
// elsewhere names none.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

// A value compared with keyer A's: without surrounding or inner white space
// and without full stops.
QString normalisedForReview(const QString &value)
{
    // Both patterns are static, so they are compiled once and not again for each value compared.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"));
    static const QRegularExpression fullStop(QStringLiteral("\\."));
    // For example " 1.250 kg" becomes "1250kg". Only the comparison in decideReview() uses this
    // form; the stored values keep their spaces and full stops.
    QString text = value.trimmed();
    text.remove(whiteSpace);
    text.remove(fullStop);
    return text;
}

// Turns a null string into one that is empty but not null, so a value never set is stored as empty
// text. cutCurrentField() and currentFieldValue() rely on the difference: null means there was no
// field, empty means the field had no text.
QString valueOrEmpty(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QString columnKey(qint64 dataColumn)
{
    return QString::number(dataColumn);
}

} // namespace

VUKDataSection::VUKDataSection(VUKDataManager &dataManager, VUKCConfigManager &config, VUKBatchInfo &batchInfo,
    VUKFieldAjuster *fieldAjuster, qint64 sectionIndex, QPointF offset, QObject *parent)
    : QObject(parent),
      m_data(dataManager),
      m_config(config),
      m_batchInfo(batchInfo),
      m_fieldAjuster(fieldAjuster),
      m_sectionIndex(sectionIndex),
      m_offset(offset)
{
    // Signals such as currentCellMoved carry a Cell, and Qt can pass it through a queued
    // connection only when the type is registered.
    qRegisterMetaType<VUKDataSection::Cell>();
}

VUKDataSection::~VUKDataSection() = default;

// Renumbers the section and takes its tables in the batch file along. The tables are looked up
// under the old index, so m_sectionIndex may change only after both have been moved; a negative
// old index has no tables to move.
void VUKDataSection::setSectionIndex(qint64 sectionIndex)
{
    if (m_sectionIndex >= 0) {
        if (const qint64 id = headerTableId(); id >= 0)
            m_data.setSection(sectionIndex, id);
        if (const qint64 id = detailTableId(); id >= 0)
            m_data.setSection(sectionIndex, id);
    }
    m_sectionIndex = sectionIndex;
}

VUKBatchNotifier &VUKDataSection::notifier() const
{
    return m_data.notifier();
}

// A null validator switches validation off: validate() then leaves each entry's state as it is.
// Entries already loaded are not checked again here, only at the next reload or edit.
void VUKDataSection::setValidator(VUKValidator *validator)
{
    m_validator = validator;
    m_validation = validator ? std::make_unique<VUKFieldValidation>(m_config, *validator) : nullptr;
}

// ---- Loading -----------------------------------------------------------------------

QList<VUKDataSection::Column> VUKDataSection::readColumns(qint32 tableType, qint32 rowType) const
{
    const auto table = VUKCConfigTableTypes(tableType);
    const auto type = VUKCConfigRowTypes(rowType);
    // No configuration for this form type gives an empty list, and the section then has no such
    // grid. The order of the rows matters: the position k becomes the data column that entries,
    // sticky keys and rectangles are addressed by.
    const std::optional<VUKCConfigRowList> rows = m_config.configRowsForDocType(m_docType, table, type);
    QList<Column> columns;
    if (!rows)
        return columns;
    for (qsizetype k = 0; k < rows->size(); ++k) {
        const qint64 id = rows->at(k)->oid();
        Column column;
        column.configRowId = id;
        column.dataType = m_config.singlePropertyWithConfigRowId(id, QStringLiteral("dataType"), k);
        column.headerText
            = m_config.configRowAttributeWithConfigRowId(id, QStringLiteral("headerText"), QString()).toString();
        column.toolTip
            = m_config.configRowAttributeWithConfigRowId(id, QStringLiteral("ToolTip"), QString()).toString();
        column.contextHelp = VUKStringExtensions::stringByUnescapingXMLEntities(
            m_config.configRowAttributeWithConfigRowId(id, QStringLiteral("ContextHelp"), QString()).toString());
        // A column of the type "fieldName" can be selected but not cut or pasted into, and the
        // search for the first or last editable column passes over it.
        column.editable = column.dataType != QStringLiteral("fieldName");
        column.sticky = m_config.singleBoolPropertyWithConfigRowId(id, QStringLiteral("sticky"));
        column.autoIncrement = m_config.singleBoolPropertyWithConfigRowId(id, QStringLiteral("autoIncrement"));

        VUKEntryControlSettings &settings = column.settings;
        // The pick list is looked up by form type and position, not by the row's id as most other
        // settings are. A missing one becomes an empty dictionary, so the look-ups below simply
        // find nothing.
        const VUKCPropertyDictionary picklist
            = m_config.propertyForDocType(m_docType, table, k, type, QStringLiteral("picklist"))
                  .value_or(VUKCPropertyDictionary());
        const QString dictionary = picklist.value(QStringLiteral("dictionary"));
        if (isPlainFileName(dictionary))
            settings.dictionaries.append(dictionary);
        else if (!dictionary.isEmpty())
            qCWarning(vukDataSectionLog).noquote()
                << "A dictionary name that is not a plain file name is passed over:" << dictionary;
        settings.multiwordPicklist = isTrue(picklist.value(QStringLiteral("multiword")));
        settings.dropDownList = isTrue(picklist.value(QStringLiteral("dropdownlist")));
        auto single = [&](const char *name) {
            return m_config.singlePropertyWithConfigRowId(id, QString::fromLatin1(name), k);
        };
        // A missing or unusable number falls back to 32000 characters, 10 list items and 10 recent
        // words, so a limit is never 0 or negative.
        settings.maxTextLen = positiveSetting(single("maxLength"), 32000);
        settings.maxListItems = positiveSetting(single("maxItems"), 10);
        settings.maxMruWords = positiveSetting(single("maxMruWords"), 10);
        settings.useMRU = m_config.singleBoolPropertyWithConfigRowId(id, QStringLiteral("useMru"));
        settings.useQuickKeys = m_config.singleBoolPropertyWithConfigRowId(id, QStringLiteral("useQuickKeys"));
        settings.noSpaces = m_config.singleBoolPropertyWithConfigRowId(id, QStringLiteral("noSpacesMode"));
        settings.showMore = true;
        const QString casing = single("casing");
        if (casing.compare(QStringLiteral("AUTO"), Qt::CaseInsensitive) == 0)
            settings.controlCase = VUKEntryControlSettings::AutomaticCapitals;
        else if (casing.compare(QStringLiteral("LOWER"), Qt::CaseInsensitive) == 0)
            settings.controlCase = VUKEntryControlSettings::LowerCase;
        else if (casing.compare(QStringLiteral("UPPER"), Qt::CaseInsensitive) == 0)
            settings.controlCase = VUKEntryControlSettings::UpperCase;
        else
            settings.controlCase = VUKEntryControlSettings::AsTyped;
        columns.append(column);
    }
    return columns;
}

// Loads the batch's current document anew. The cached table ids are dropped first because they
// belong to the document shown before, and the failure flag is cleared so that one more message
// can appear. The document is brought in line with the configuration before anything is read, and
// the columns are read before the rows, which are cut or filled up to the number of columns.
void VUKDataSection::reload()
{
    m_docIndex = m_batchInfo.currentDocIndex();
    m_docType = m_batchInfo.currentDocType();
    m_headerTableId = -1;
    m_detailTableId = -1;
    m_storeFailureShown = false;
    if (!m_docType.isEmpty())
        m_data.syncDocumentWithConfigForDocIndex(m_docIndex, m_docType, m_sectionIndex, m_config);
    m_headerColumns = readColumns(VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine);
    m_detailColumns = readColumns(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn);
    m_headerRow.clear();
    m_detailRows.clear();
    if (hasHeaderFields())
        reloadHeaderData();
    if (hasDetailsFields())
        reloadDetailsData();
    // The selected cell survives a reload only when its row still exists. With 5 rows before and 3
    // now, a cell in row 4 is given up, while one in row 2 stays.
    if (m_current.grid != NoGrid && m_current.row >= rowCount(m_current.grid))
        m_current = Cell();
    m_selected.clear();
    reloadValidationErrors();
    Q_EMIT reloaded();
}

// The comparison is strict: with 5 as the highest document viewed, document 4 counts as passed,
// but document 5 may still be in work and does not.
bool VUKDataSection::visitedByReviewer()
{
    return m_batchInfo.keyType() == ReviewerType && m_docIndex < m_data.highestViewedDocIndexUsingArbitrating(true);
}

// Builds the grid's entry from what the batch file holds. The data column is kept as the image
// column, which storeEntry() later uses to find the field's place again.
VUKFieldEntry VUKDataSection::entryFromFieldData(const VUKFieldData &data, qint64 column, bool passVisited)
{
    VUKFieldEntry entry;
    entry.setValidationState(data.currentValidationState());
    // A reviewer who has been past this document passed what was left.
    entry.setAuditState(passVisited && data.currentAuditState() == VUKFieldEntry::NotReviewed
            ? VUKFieldEntry::AuditPass
            : data.currentAuditState());
    entry.setMarkedState(data.markedState());
    entry.setFocusRect(data.focusRect());
    entry.setFieldId(data.fieldId());
    entry.setColumnId(data.columnId());
    entry.setImageColumn(column);
    entry.setCoordinate(data.coordinate());
    // Without an original value the loaded one takes its place, so decideReview() has something to
    // compare a later change with. With one, the tool tip shows it only where the value differs in
    // more than case: "Berlin" against "BERLIN" gives no tool tip.
    if (!data.originalValue().isEmpty()) {
        entry.setOriginalValue(data.originalValue());
        if (data.value().compare(data.originalValue(), Qt::CaseInsensitive) != 0)
            entry.setToolTip(data.originalValue());
    } else {
        entry.setOriginalValue(data.value());
    }
    entry.setValue(data.value());
    return entry;
}

// Builds the single header row, one entry per configured column, from the lines of the header
// table, then fills in sticky values and validates.
void VUKDataSection::reloadHeaderData()
{
    qint64 tableId = -1;
    const QList<VUKLineData> lines
        = m_data.displayListForDocIndex(m_docIndex, VUKCConfigTableTypeSingle, m_sectionIndex, m_reviewMode, &tableId);
    const bool passVisited = visitedByReviewer();
    Row row;
    // Each header field has a line of its own and its value is the line's second field, so a line
    // with fewer than two fields has nothing to show.
    for (const VUKLineData &line : lines) {
        if (line.lineId() < 0 || line.fields().size() < 2)
            continue;
        // The row must not grow beyond the configuration: fillHeaderStickyValues() uses a field's
        // index in the row to look up its column.
        if (row.size() >= m_headerColumns.size())
            break;
        const VUKFieldData &data = line.fields().at(1);
        const qint64 column = row.size();
        // A header field not stored yet has the id 0 until its first store.
        VUKFieldEntry entry = entryFromFieldData(data, column, passVisited);
        if (entry.focusRect().isEmpty() && m_fieldAjuster)
            entry.setFocusRect(m_fieldAjuster->rectangeForFieldType(0, column, QPointF(), QPointF()));
        row.append(entry);
    }
    // A header table shorter than the configuration (a batch missing its
    // lines) still shows every field, stored once keyed.
    while (row.size() < m_headerColumns.size()) {
        VUKFieldEntry entry;
        entry.setValue(QStringLiteral(""));
        entry.setImageColumn(row.size());
        if (m_fieldAjuster)
            entry.setFocusRect(m_fieldAjuster->rectangeForFieldType(0, row.size(), QPointF(), QPointF()));
        row.append(entry);
    }
    // The row is put in place first, because the sticky values are written into m_headerRow.
    // Validation comes last, so that it judges the filled-in values and not the empty ones.
    m_headerRow = row;
    fillHeaderStickyValues();
    for (VUKFieldEntry &entry : m_headerRow)
        validate(entry, HeaderGrid, 0);
}

// Fills empty header fields from the values that saveCaches() kept for the document before. The
// values are only put into the grid here; nothing is written to the batch file by this step.
void VUKDataSection::fillHeaderStickyValues()
{
    // Document 1 has none before it to take values from.
    if (m_docIndex < 2)
        return;
    const VUKStickyValuesPtr previous = m_batchInfo.stickyValuesForDocument(m_docIndex - 1);
    if (!previous)
        return;
    for (qsizetype c = 0; c < m_headerRow.size(); ++c) {
        const Column &column = m_headerColumns.at(c);
        VUKFieldEntry &entry = m_headerRow[c];
        if (!column.sticky && !column.autoIncrement)
            continue;
        // A field the keyer has already decided on, by a value, a mark or an override, is left
        // alone.
        if (entry.validationState() == VUKFieldEntry::Overridden || entry.markedState() != VUKFieldEntry::NotMarked
            || !entry.value().isEmpty())
            continue;
        // Only the value kept under this field's own key is taken: a key of
        // another form type's field is never read.
        const QString value = previous->value(QStringLiteral("header%1").arg(c)).toString();
        if (value.isEmpty())
            continue;
        // Sticky wins when a column is both: the value is repeated and not counted on. An
        // auto-increment column takes the next value, and stays empty when there is none.
        if (column.sticky) {
            entry.setValue(value);
        } else {
            const QString next = VUKAutoIncrement::nextValue(value);
            if (!next.isNull())
                entry.setValue(next);
        }
    }
}

// Works out where a detail field lies on the page. With a record above, its rectangle's top left
// corner is the starting point; otherwise the configured place moved by the section's offset is
// used. Without a field adjuster the rectangle is empty.
QRectF VUKDataSection::detailRect(qint64 column, const Row *rowAbove) const
{
    if (!m_fieldAjuster)
        return {};
    QPointF point;
    // The point stays (0, 0) when there is no row above or its field has no place yet, and that is
    // what selects the section's offset below.
    if (rowAbove && column < rowAbove->size())
        point = rowAbove->at(column).focusRect().topLeft();
    // The section's offset moves the configured place; a record placed from
    // the one above has it already.
    const QPointF offset = point.isNull() ? m_offset : QPointF();
    return m_fieldAjuster->rectangeForFieldType(1, column, point, offset);
}

// Appends one row per detail line and then the new row. It expects m_detailRows to be empty, as
// reload() leaves it, because the last row so far is used to place the next.
void VUKDataSection::reloadDetailsData()
{
    qint64 tableId = -1;
    const QList<VUKLineData> lines
        = m_data.displayListForDocIndex(m_docIndex, VUKCConfigTableTypeTable, m_sectionIndex, m_reviewMode, &tableId);
    const bool passVisited = visitedByReviewer();
    for (const VUKLineData &line : lines) {
        Row row;
        // Fields beyond the configured columns are not shown.
        for (qsizetype c = 0; c < line.fields().size() && c < m_detailColumns.size(); ++c) {
            const VUKFieldData &data = line.fields().at(c);
            VUKFieldEntry entry = entryFromFieldData(data, c, passVisited);
            // Every record after the first lies one record distance below the
            // one above it, as the new row does while records are keyed.
            if (entry.focusRect().isEmpty())
                entry.setFocusRect(detailRect(c, m_detailRows.isEmpty() ? nullptr : &m_detailRows.last()));
            row.append(entry);
        }
        // A line with fewer fields than columns is filled up, so that the row has an entry for
        // each configured column.
        while (row.size() < m_detailColumns.size()) {
            VUKFieldEntry entry;
            entry.setValue(QStringLiteral(""));
            entry.setImageColumn(row.size());
            row.append(entry);
        }
        m_detailRows.append(row);
    }
    // isNewRow() knows the new row only by its being last, so nothing may be appended after it.
    m_detailRows.append(emptyDetailRow());
    // Validation is a second pass because the check against other entries needs all the rows in
    // place, the later ones too.
    for (qsizetype i = 0; i < m_detailRows.size(); ++i) {
        for (VUKFieldEntry &entry : m_detailRows[i])
            validate(entry, DetailsGrid, i, true);
    }
}

// Makes the row for the next record, placed one record distance below the current last row. It is
// built before it is appended, so that last row is still the record above.
VUKDataSection::Row VUKDataSection::emptyDetailRow() const
{
    Row row;
    const Row *above = m_detailRows.isEmpty() ? nullptr : &m_detailRows.last();
    for (qint64 c = 0; c < m_detailColumns.size(); ++c) {
        VUKFieldEntry entry;
        entry.setValue(QStringLiteral(""));
        entry.setImageColumn(c);
        entry.setFocusRect(detailRect(c, above));
        row.append(entry);
    }
    return row;
}

// ---- Shape and look-ups ---------------------------------------------------------------

const QList<VUKDataSection::Column> &VUKDataSection::columns(Grid grid) const
{
    // Anything but HeaderGrid, NoGrid included, gives the detail columns, which is why
    // isEditable() and columnCount() test for NoGrid first.
    return grid == HeaderGrid ? m_headerColumns : m_detailColumns;
}

// The count for the details includes the new row, so two records give 3. The header is one row, or
// none when no header fields are configured.
qint64 VUKDataSection::rowCount(Grid grid) const
{
    if (grid == HeaderGrid)
        return hasHeaderFields() ? 1 : 0;
    if (grid == DetailsGrid)
        return m_detailRows.size();
    return 0;
}

// One more than the configured columns, because column 0 holds no entry. Three fields give 4, with
// the data in columns 1 to 3, so loops over data run from 1 to below this count.
qint64 VUKDataSection::columnCount(Grid grid) const
{
    if (grid == NoGrid)
        return 0;
    return columns(grid).size() + 1;
}

// The last detail row is the one for new records: with 4 rows it is row 3. The number moves on by
// one whenever a record is added, so a row number tested before an insertion has to be tested
// again after it.
bool VUKDataSection::isNewRow(Grid grid, qint64 row) const
{
    return grid == DetailsGrid && !m_detailRows.isEmpty() && row == m_detailRows.size() - 1;
}

bool VUKDataSection::isEditable(Grid grid, qint64 column) const
{
    if (grid == NoGrid || column < 1 || column > columns(grid).size())
        return false;
    return columns(grid).at(column - 1).editable;
}

const VUKFieldEntry *VUKDataSection::entry(Grid grid, qint64 row, qint64 column) const
{
    // The look-up itself changes nothing, and the pointer is handed out as const again, so both
    // versions share one set of range checks.
    return const_cast<VUKDataSection *>(this)->mutableEntry(grid, row, column);
}

// Finds the entry of a cell, or null for column 0, NoGrid and anything out of range, so callers
// can pass a cell unchecked. The pointer leads into the row lists and does not outlive an
// insertion or removal of a row: callers that may add a record do that first and look up
// afterwards.
VUKFieldEntry *VUKDataSection::mutableEntry(Grid grid, qint64 row, qint64 column)
{
    if (column < 1)
        return nullptr;
    if (grid == HeaderGrid)
        return row == 0 && column <= m_headerRow.size() ? &m_headerRow[column - 1] : nullptr;
    if (grid == DetailsGrid && row >= 0 && row < m_detailRows.size() && column <= m_detailRows.at(row).size())
        return &m_detailRows[row][column - 1];
    return nullptr;
}

// Looks the table up on first use and keeps its id. A failed look-up leaves -1, so the next call
// tries again, which lets a table added later be found.
qint64 VUKDataSection::headerTableId()
{
    if (m_headerTableId < 0) {
        if (const VUKTablePtr table = m_data.tableForDocIndex(
                m_batchInfo.currentDocIndex(), m_batchInfo.currentDocType(), QStringLiteral("single"), m_sectionIndex))
            m_headerTableId = table->tableId();
    }
    return m_headerTableId;
}

// Works as headerTableId() does, for the table of records. reload() and deleteSection() set the id
// back to -1, as the kept one would name the wrong table.
qint64 VUKDataSection::detailTableId()
{
    if (m_detailTableId < 0) {
        if (const VUKTablePtr table = m_data.tableForDocIndex(
                m_batchInfo.currentDocIndex(), m_batchInfo.currentDocType(), QStringLiteral("table"), m_sectionIndex))
            m_detailTableId = table->tableId();
    }
    return m_detailTableId;
}

// ---- Validation ----------------------------------------------------------------------------

QList<const VUKFieldEntry *> VUKDataSection::headerEntries() const
{
    // The pointers lead into m_headerRow and hold only until that row is next changed or reloaded.
    QList<const VUKFieldEntry *> entries;
    for (const VUKFieldEntry &entry : m_headerRow)
        entries.append(&entry);
    return entries;
}

qsizetype VUKDataSection::detailRowCount() const
{
    return recordCount();
}

// Finds a record's value by the column's header text; the first column with that text counts. No
// value at all means that the column or the row does not exist, which differs from an empty field.
std::optional<QString> VUKDataSection::detailValue(qsizetype row, const QString &title) const
{
    for (qsizetype c = 0; c < m_detailColumns.size(); ++c) {
        if (m_detailColumns.at(c).headerText == title) {
            if (row < 0 || row >= m_detailRows.size() || c >= m_detailRows.at(row).size())
                return std::nullopt;
            return m_detailRows.at(row).at(c).value();
        }
    }
    return std::nullopt;
}

// Sets the entry's validation state, first from the entry alone. The comparison with other entries
// follows only when asked for and only when the first check left the entry valid, so an error
// already found is not replaced.
void VUKDataSection::validate(VUKFieldEntry &entry, Grid grid, qint64 row, bool usingOthers)
{
    if (!m_validation)
        return;
    const auto which = grid == HeaderGrid ? VUKFieldValidation::HeaderGrid : VUKFieldValidation::DetailsGrid;
    m_validation->validateFieldEntry(entry, which, m_docType);
    if (usingOthers && entry.validationState() == VUKFieldEntry::Valid)
        m_validation->validateEntryUsingOthers(entry, which, row, m_docType, *this);
}

// Counts the invalid fields afresh over both grids, so it has to be called after any change of a
// validation state. Overridden fields are not errors. A count above 0 marks the document
// incomplete, but a count of 0 does not mark it complete. The signal is sent even when the number
// has not changed.
void VUKDataSection::reloadValidationErrors()
{
    qint64 count = 0;
    for (const VUKFieldEntry &entry : std::as_const(m_headerRow))
        count += entry.validationState() == VUKFieldEntry::Invalid ? 1 : 0;
    for (qint64 r = 0; r < recordCount(); ++r) {
        for (const VUKFieldEntry &entry : m_detailRows.at(r))
            count += entry.validationState() == VUKFieldEntry::Invalid ? 1 : 0;
    }
    m_validationErrorsCount = count;
    if (count > 0)
        m_data.setDocumentCompleteForDocIndex(m_docIndex, false);
    Q_EMIT validationErrorsCountChanged(count);
}

// ---- Storing ---------------------------------------------------------------------------------

qint64 VUKDataSection::lineIdForLineOrder(qint64 order, Grid grid)
{
    // Lines are found by their order in the section and not by a kept id, since inserting,
    // deleting or swapping records changes which line belongs to a row. No match gives -1.
    const VUKLineList lines = grid == HeaderGrid ? m_data.headerLinesWithDocIndex(m_docIndex, m_sectionIndex)
                                                 : m_data.detailLinesWithDocIndex(m_docIndex, m_sectionIndex);
    for (const VUKLinePtr &line : lines) {
        if (line->lineOrder() == order)
            return line->lineId();
    }
    return -1;
}

// Writes one entry to the batch file as a single decision. It returns false when there is no line
// to write to or the field is refused; the value stays in the grid then, and storeFailedAt() tells
// the user. On success the entry takes over the stored field's id.
bool VUKDataSection::storeEntry(VUKFieldEntry &entry, Grid grid, qint64 row, bool countAndReview)
{
    if (grid == DetailsGrid && isNewRow(grid, row)) {
        // The new row is never stored: its cell is shown as it now is.
        Q_EMIT entriesChanged(grid, row, row);
        return true;
    }
    const qint64 order = grid == HeaderGrid ? entry.imageColumn() : row;
    const qint64 tableId = grid == HeaderGrid ? headerTableId() : detailTableId();
    qint64 lineId = lineIdForLineOrder(order, grid);
    bool newLine = false;
    // A missing line is made on the first store, which is how a header field added to fill up a
    // short table gets its place.
    if (lineId < 0 && tableId >= 0) {
        lineId = m_data.addLineWithTableId(tableId, order);
        newLine = true;
    }
    if (lineId < 0) {
        qCWarning(vukDataSectionLog).noquote() << "A value of section" << m_sectionIndex << "of document" << m_docIndex
                                               << "cannot be stored: the batch file has no table for it.";
        storeFailedAt(grid, row);
        return false;
    }
    VUKFieldDecision decision;
    decision.lineId = lineId;
    decision.columnIndex = grid == HeaderGrid ? HeaderValueColumn : entry.imageColumn();
    decision.tableId = tableId;
    decision.value = valueOrEmpty(entry.value());
    decision.markedState = entry.markedState();
    decision.overridden = entry.validationState() == VUKFieldEntry::Overridden;
    // decideReview() changes the entry's audit state before the store is tried, so the old state
    // is kept to be put back if the store fails.
    const std::int32_t auditBefore = entry.auditState();
    // Callers pass false where only a state changes, such as an override switched on or off: the
    // value is then neither compared with keyer A's nor counted.
    if (countAndReview) {
        if (m_reviewMode)
            decideReview(entry, decision);
        decision.count = VUKFieldDecision::Count{m_docIndex, m_sectionIndex,
            grid == HeaderGrid ? VUKFieldDecision::TableKey::Header : VUKFieldDecision::TableKey::Detail,
            columnKey(entry.imageColumn()), grid == HeaderGrid ? 1 : row};
    }
    // Read only now, because decideReview() may just have changed it.
    decision.auditState = entry.auditState();
    const qint64 fieldId = m_data.decideField(decision, m_batchInfo);
    if (fieldId < 0) {
        entry.setAuditState(auditBefore);
        storeFailedAt(grid, row);
        return false;
    }
    entry.setFieldId(fieldId);
    // The entry was made before its line existed, so the id of its expected column is read back
    // from the field just stored.
    if (newLine && grid == DetailsGrid) {
        if (const VUKFieldPtr field = m_data.fieldWithFieldId(fieldId))
            entry.setColumnId(field->refExpectedColumnId());
    }
    return true;
}

void VUKDataSection::storeFailedAt(Grid grid, qint64 row)
{
    // The value stays in the grid, shown as the keyer left it.
    Q_EMIT entriesChanged(grid, row, row);
    // One message per load is enough: further failures only redraw the cell until reload() clears
    // the flag.
    if (!m_storeFailureShown) {
        m_storeFailureShown = true;
        Q_EMIT storeFailed();
    }
}

// Compares the reviewer's value with keyer A's and fills in the review part of the decision. Case,
// white space and full stops do not count: "Dr. Roe" and "DR ROE" agree. Both entry and decision
// are changed, so the caller must take the audit state from the entry afterwards.
void VUKDataSection::decideReview(VUKFieldEntry &entry, VUKFieldDecision &decision) const
{
    const QString keyerAValue = valueOrEmpty(entry.originalValue());
    const QString a = normalisedForReview(keyerAValue);
    const QString v = normalisedForReview(valueOrEmpty(entry.value()));
    QList<VUKFieldDecision::KeyerValue> kept;
    // Going back to keyer A's value lifts a fail set by an earlier correction. An entry not
    // reviewed yet is left so, since agreeing by itself does not pass it here.
    if (v.compare(a, Qt::CaseInsensitive) == 0) {
        if (entry.auditState() == VUKFieldEntry::AuditFail)
            entry.setAuditState(VUKFieldEntry::AuditPass);
        decision.arbType = VUKFieldDecision::ArbType::None;
    } else {
        // Keyer A's value stays beside the reviewer's correction.
        kept.append({QStringLiteral("A"), keyerAValue, VUKFieldEntry::NotMarked, false});
        decision.arbType = VUKFieldDecision::ArbType::C;
        entry.setAuditState(VUKFieldEntry::AuditFail);
    }
    decision.keyerValues = kept;
    // Keyer A's value is passed on as it was keyed, not in the shortened form used to compare.
    decision.reviewedFrom = keyerAValue;
}

// ---- Keying ---------------------------------------------------------------------------------------

void VUKDataSection::beginEditing(Cell cell)
{
    // Editing in the new row turns it into a record first. With the new row at 2, the record is
    // inserted at 2 and the new row becomes 3, so the cell's row number now means the record.
    if (cell.grid == DetailsGrid && isNewRow(cell.grid, cell.row) && cell.column >= 1)
        addDetailRow();
    VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, cell.column);
    if (!target)
        return;
    // Opening a marked or overridden field for keying takes the mark or the override off and
    // stores that at once. The value is not checked here; setValue() does that when the new one
    // arrives.
    if (target->markedState() != VUKFieldEntry::NotMarked || target->validationState() == VUKFieldEntry::Overridden) {
        target->setMarkedState(VUKFieldEntry::NotMarked);
        if (target->validationState() == VUKFieldEntry::Overridden)
            target->setValidationState(VUKFieldEntry::Valid);
        storeEntry(*target, cell.grid, cell.row, false);
    }
}

// The common way for typed, pasted and cut values: the value is set, validated, stored and the
// errors are counted again. The result is false only when the cell has no entry. A failed store
// still gives true, because the value stays in the grid and storeEntry() reports the failure
// itself.
bool VUKDataSection::setValue(Cell cell, const QString &value)
{
    // A value pasted or typed into the new row is kept: the row becomes a
    // record first, as it does when editing starts there.
    if (cell.grid == DetailsGrid && isNewRow(cell.grid, cell.row) && cell.column >= 1)
        addDetailRow();
    // Looked up after the record was added, as a pointer taken before would no longer lead to this
    // cell.
    VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, cell.column);
    if (!target)
        return false;
    target->setValue(valueOrEmpty(value));
    validate(*target, cell.grid, cell.row, cell.grid == DetailsGrid);
    storeEntry(*target, cell.grid, cell.row);
    reloadValidationErrors();
    return true;
}

void VUKDataSection::clearSelectedFields()
{
    // A copy of the selection is worked on, with the current cell standing in when nothing is
    // selected.
    const QList<Cell> cells = m_selected.isEmpty() ? QList<Cell>{m_current} : m_selected;
    for (const Cell &cell : cells) {
        // The new row is no record, so there is nothing to clear in the batch file.
        if (isNewRow(cell.grid, cell.row))
            continue;
        VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, cell.column);
        if (!target)
            continue;
        target->setValue(QStringLiteral(""));
        target->setMarkedState(VUKFieldEntry::NotMarked);
        // The override was given to the value that has just been removed, so the empty value is
        // checked like any other.
        if (target->validationState() == VUKFieldEntry::Overridden)
            target->setValidationState(VUKFieldEntry::Valid);
        validate(*target, cell.grid, cell.row);
        storeEntry(*target, cell.grid, cell.row);
    }
    reloadValidationErrors();
}

// Empties all the fields of the current row by selecting them and leaving the work to
// clearSelectedFields(). The record itself stays. Afterwards the selection is the one current cell
// again.
void VUKDataSection::clearCurrentRecord()
{
    if (m_current.grid == NoGrid)
        return;
    const Cell current = m_current;
    QList<Cell> cells;
    for (qint64 c = 1; c < columnCount(current.grid); ++c)
        cells.append({current.grid, current.row, c});
    m_selected = cells;
    clearSelectedFields();
    m_selected = {current};
}

// Copies the value, the validation state and the mark of the field one row up, then moves on. The
// state is copied and not worked out anew, so an override above also holds for the copy.
void VUKDataSection::copyFieldAbove()
{
    const Cell cell = m_current;
    if (cell.grid != DetailsGrid || cell.row <= 0)
        return;
    const VUKFieldEntry *sourcePointer = entry(DetailsGrid, cell.row - 1, cell.column);
    if (!sourcePointer)
        return;
    // Copied by value, because inserting a record below may move the rows the pointer leads into.
    const VUKFieldEntry source = *sourcePointer;
    // In the new row an empty record is inserted at the same index, so the cell's row number then
    // names that record and the new row lies below it.
    if (isNewRow(DetailsGrid, cell.row))
        insertDetailRowAtIndex(cell.row);
    VUKFieldEntry *target = mutableEntry(DetailsGrid, cell.row, cell.column);
    if (!target)
        return;
    target->setValue(source.value());
    target->setValidationState(source.validationState());
    target->setMarkedState(source.markedState());
    target->setFocusRect(source.focusRect());
    storeEntry(*target, DetailsGrid, cell.row);
    reloadValidationErrors();
    navigateToNextField();
}

// Marks the selected fields, or the whole record, with the given kind, or takes the marks off
// again when all of them have that kind already. Marking empties a field. The selection then moves
// on: to the next field, to the next row after a detail record, or from the header to the first
// record.
void VUKDataSection::markCurrentField(qint32 kind, bool wholeRecord)
{
    const Cell current = m_current;
    if (!selectedEntry())
        return;
    if (current.grid == DetailsGrid && isNewRow(DetailsGrid, current.row))
        insertDetailRowAtIndex(current.row);
    QList<Cell> cells;
    if (wholeRecord) {
        if (current.grid == DetailsGrid && m_detailRows.size() > 1 && current.row < m_detailRows.size() - 1) {
            for (qint64 c = 1; c <= m_detailRows.at(current.row).size(); ++c)
                cells.append({DetailsGrid, current.row, c});
        } else if (current.grid == HeaderGrid && current.row == 0) {
            for (qint64 c = 1; c <= m_headerRow.size(); ++c)
                cells.append({HeaderGrid, 0, c});
        }
    } else {
        // Only cells in the grid of the current cell are taken, so a selection across both grids
        // marks one of them.
        const QList<Cell> selected = m_selected.isEmpty() ? QList<Cell>{current} : m_selected;
        for (const Cell &cell : selected) {
            if (cell.grid == current.grid && !isNewRow(cell.grid, cell.row))
                cells.append(cell);
        }
    }
    QList<std::pair<Cell, VUKFieldEntry *>> targets;
    for (const Cell &cell : std::as_const(cells)) {
        if (VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, cell.column))
            targets.append({cell, target});
    }
    if (targets.isEmpty())
        return;
    // With two of three fields marked, all three get the mark; a second call finds all three
    // marked and clears them.
    const bool allMarked = std::all_of(
        targets.cbegin(), targets.cend(), [kind](const auto &pair) { return pair.second->markedState() == kind; });
    const qint32 state = allMarked ? VUKFieldEntry::NotMarked : kind;
    for (auto &[cell, target] : targets) {
        target->setMarkedState(state);
        if (state != VUKFieldEntry::NotMarked) {
            // A marked field has no value to judge, so it counts as valid and leaves the error
            // count. Once the mark is off again, the empty field is validated like any other.
            target->setValidationState(VUKFieldEntry::Valid);
            target->setValue(QStringLiteral(""));
        } else {
            validate(*target, cell.grid, cell.row);
        }
        if (m_reviewMode)
            target->setAuditState(VUKFieldEntry::AuditPass);
        storeEntry(*target, cell.grid, cell.row);
    }
    // The current cell was copied at the start, so its grid decides where to go even though
    // storing has sent signals since then.
    if (wholeRecord) {
        if (current.grid == DetailsGrid)
            navigateToNextRow();
        else if (hasDetailsFields())
            select(DetailsGrid, 0, std::max<qint64>(firstEditableColumn(DetailsGrid), 1));
    } else {
        navigateToNextField();
    }
    reloadValidationErrors();
}

void VUKDataSection::toggleOverrideCurrentField()
{
    const Cell cell = m_current;
    VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, cell.column);
    if (!target)
        return;
    if (target->validationState() == VUKFieldEntry::Overridden) {
        // The state is set back to valid before the check, so that the check decides anew, with
        // the other entries taken into account.
        target->setValidationState(VUKFieldEntry::Valid);
        validate(*target, cell.grid, cell.row, true);
    } else {
        target->setValidationState(VUKFieldEntry::Overridden);
        if (cell.grid == DetailsGrid && !target->value().isEmpty()) {
            // Looks for another invalid field in the column with exactly the same value, and
            // offers once to accept them all. The target is overridden already at this point, so
            // acceptSameValue() passes over it if it is called straight from the signal. The
            // signal names the data column, counted from 0.
            for (qint64 r = 0; r < m_detailRows.size(); ++r) {
                const VUKFieldEntry *other = entry(DetailsGrid, r, cell.column);
                if (other && other != target && other->value() == target->value()
                    && other->validationState() == VUKFieldEntry::Invalid) {
                    Q_EMIT acceptSameValueOffered(target->value(), cell.column - 1);
                    break;
                }
            }
        }
    }
    storeEntry(*target, cell.grid, cell.row, false);
    reloadValidationErrors();
    navigateToNextField();
}

void VUKDataSection::acceptSameValue(const QString &value, qint64 dataColumn)
{
    // An empty value is refused, as it would accept all the invalid empty fields of the column at
    // once. The column counts from 0 here, and so one is added for the cell look-up.
    if (value.isEmpty() || dataColumn < 0 || dataColumn >= m_detailColumns.size())
        return;
    for (qint64 r = 0; r < m_detailRows.size(); ++r) {
        VUKFieldEntry *target = mutableEntry(DetailsGrid, r, dataColumn + 1);
        // Only fields that are still invalid are overridden, so it does no harm that some were
        // corrected between the offer and the answer.
        if (!target || target->value() != value || target->validationState() != VUKFieldEntry::Invalid)
            continue;
        target->setValidationState(VUKFieldEntry::Overridden);
        storeEntry(*target, DetailsGrid, r, false);
    }
    reloadValidationErrors();
}

// Puts keyer A's value back during review. The new row is left out, since it is never stored.
void VUKDataSection::revertToOriginalValue()
{
    if (!m_reviewMode)
        return;
    const Cell cell = m_current;
    VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, cell.column);
    if (!target || target->originalValue().isNull() || isNewRow(cell.grid, cell.row))
        return;
    // Keyer A's value is taken as it was: accepted even where it breaks a rule.
    target->setValue(target->originalValue());
    // The check has to run before the override, because only its result shows whether the original
    // value needs one.
    validate(*target, cell.grid, cell.row, cell.grid == DetailsGrid);
    target->setAuditState(VUKFieldEntry::AuditPass);
    if (target->validationState() == VUKFieldEntry::Invalid)
        target->setValidationState(VUKFieldEntry::Overridden);
    storeEntry(*target, cell.grid, cell.row);
    reloadValidationErrors();
}

// ---- Records -----------------------------------------------------------------------------------------

VUKDataSection::Row VUKDataSection::takeRecordFromNewRow(bool keepValues)
{
    Row record;
    if (m_detailRows.isEmpty())
        return record;
    Row &last = m_detailRows.last();
    for (qint64 c = 0; c < last.size(); ++c) {
        VUKFieldEntry &old = last[c];
        VUKFieldEntry entry;
        entry.setImageColumn(c);
        entry.setValue(keepValues ? valueOrEmpty(old.value()) : QStringLiteral(""));
        if (keepValues)
            old.setValue(QStringLiteral(""));
        // The record takes the place the new row had, and the new row's rectangle is then worked
        // out from it, one record distance on.
        entry.setFocusRect(old.focusRect());
        if (m_fieldAjuster)
            old.setFocusRect(m_fieldAjuster->rectangeForFieldType(1, c, entry.focusRect().topLeft(), QPointF()));
        entry.setCoordinate(old.coordinate());
        // The coordinate holds a guide's position in x and the record height in y, so the next
        // guide is one height less: (500, 20) becomes (480, 20). storeCurrentAutoGuidePosition()
        // steps in the same way.
        old.setCoordinate(QPointF(old.coordinate().x() - old.coordinate().y(), old.coordinate().y()));
        validate(entry, DetailsGrid, m_detailRows.size() - 1);
        record.append(entry);
    }
    return record;
}

// Puts a record into the grid and into the batch file at the same index, which is also the order
// of its line. The index may be at most that of the new row, so that the new row stays last.
void VUKDataSection::insertRecord(qint64 index, const Row &record)
{
    QList<VUKFieldData> fields;
    for (const VUKFieldEntry &entry : record) {
        VUKFieldData data;
        data.setValue(valueOrEmpty(entry.value()));
        data.setFocusRect(entry.focusRect());
        fields.append(data);
    }
    // The record is in the grid before the batch file announces its line.
    m_detailRows.insert(index, record);
    // When the store fails the record stays in the grid, and the view is told to draw everything
    // again. A later storeEntry() on one of its fields tries once more to add the line.
    const qint64 tableId = detailTableId();
    if (tableId < 0 || m_data.addDetailForUser(m_batchInfo.batchOperator(), tableId, index, fields) < 0) {
        qCWarning(vukDataSectionLog).noquote() << "A record of section" << m_sectionIndex << "of document" << m_docIndex
                                               << "cannot be stored: the batch file has no table for it.";
        if (!m_storeFailureShown) {
            m_storeFailureShown = true;
            Q_EMIT storeFailed();
        }
        Q_EMIT reloaded();
    }
    reloadValidationErrors();
}

// Turns what stands in the new row into a record directly above it, so the record gets the row
// number the new row had.
void VUKDataSection::addDetailRow()
{
    if (!hasDetailsFields() || m_detailRows.isEmpty())
        return;
    const Row record = takeRecordFromNewRow(true);
    if (record.size() != m_detailColumns.size())
        return;
    insertRecord(m_detailRows.size() - 1, record);
}

void VUKDataSection::insertDetailRowAtIndex(qint64 index)
{
    // The index of the new row itself is allowed and puts the empty record just above it, which is
    // what copyFieldAbove() and markCurrentField() ask for.
    if (!hasDetailsFields() || index < 0 || index > m_detailRows.size() - 1)
        return;
    insertRecord(index, takeRecordFromNewRow(false));
}

void VUKDataSection::deleteDetailRowAtIndex(qint64 index)
{
    if (index < 0 || index >= recordCount())
        return;
    // The line is looked up while the grid and the batch file still agree on the order.
    const qint64 lineId = lineIdForLineOrder(index, DetailsGrid);
    // The record leaves the grid before the batch file announces its line.
    m_detailRows.removeAt(index);
    // A current cell below the end moves up to the last remaining row, so that it keeps naming an
    // existing one.
    if (m_current.grid == DetailsGrid && m_current.row >= m_detailRows.size())
        m_current.row = m_detailRows.size() - 1;
    if (lineId >= 0)
        m_data.deleteDetailWithTableId(detailTableId(), index, lineId);
    else
        Q_EMIT reloaded(); // a record the batch file never held
    reloadValidationErrors();
}

void VUKDataSection::exchangeDetailRows(qint64 first, qint64 second)
{
    if (first == second || first < 0 || second < 0 || first >= recordCount() || second >= recordCount())
        return;
    // Each row's entries are stored on the other row's line.
    m_detailRows.swapItemsAt(first, second);
    // storeEntry() finds the line by the row number, so after the swap each value is written to
    // the other line, and the entry takes over the id of the field it now belongs to.
    for (VUKFieldEntry &entry : m_detailRows[second])
        storeEntry(entry, DetailsGrid, second);
    for (VUKFieldEntry &entry : m_detailRows[first])
        storeEntry(entry, DetailsGrid, first);
}

// Moves the records from firstRow on to the section numbered target in the batch file. The grid is
// not touched: addSection() removes the rows afterwards.
void VUKDataSection::moveDetailsFromRow(qint64 firstRow, qint64 target)
{
    if (!hasDetailsFields() || firstRow < 0 || firstRow >= recordCount())
        return;
    // Each record is stored first, so that keyer A's and the reviewer's values
    // travel with the line they belong to.
    QList<qint64> lineIds;
    // All the line ids are collected before the first line moves, since a look-up by order could
    // find another line once some have gone.
    for (qint64 r = firstRow; r < recordCount(); ++r)
        lineIds.append(lineIdForLineOrder(r, DetailsGrid));
    for (const qint64 lineId : std::as_const(lineIds)) {
        if (lineId >= 0)
            m_data.saveLineWithDocumentIndex(m_docIndex, m_docType, lineId, target);
    }
}

// ---- Selection and sticky detail fields -------------------------------------------------------------

void VUKDataSection::setSelection(Cell current, const QList<Cell> &selected)
{
    m_current = current;
    m_selected = selected.isEmpty() ? QList<Cell>{current} : selected;
    if (current.grid == DetailsGrid && current.column >= 1)
        updateDetailFieldAtRow(current.row, current.column - 1);
    if (m_reviewMode && !isNewRow(current.grid, current.row)) {
        if (VUKFieldEntry *target = mutableEntry(current.grid, current.row, current.column);
            target && target->auditState() == VUKFieldEntry::NotReviewed) {
            target->setAuditState(VUKFieldEntry::AuditPass);
            // Kept with the set, so that the pass outlives a quit.
            m_data.passFieldByVisit(target->fieldId());
            Q_EMIT entriesChanged(current.grid, current.row, current.row);
        }
    }
}

// Fills an empty sticky detail field when it is visited. In row 0 the value comes from the
// document before, in later rows from the record above. Marked fields and fields with a value are
// left alone, and so is any batch not opened by a keyer.
void VUKDataSection::updateDetailFieldAtRow(qint64 row, qint64 dataColumn)
{
    VUKFieldEntry *target = mutableEntry(DetailsGrid, row, dataColumn + 1);
    if (!target || target->markedState() != VUKFieldEntry::NotMarked || !target->value().isEmpty())
        return;
    // Row 0 of document 1 has neither a record above nor a document before it.
    if ((row == 0 && m_docIndex < 2) || m_batchInfo.keyType() != KeyerType)
        return;
    if (dataColumn >= m_detailColumns.size() || !m_detailColumns.at(dataColumn).sticky)
        return;
    if (row > 0) {
        const VUKFieldEntry *above = entry(DetailsGrid, row - 1, dataColumn + 1);
        target->setValue(above ? valueOrEmpty(above->value()) : QStringLiteral(""));
        // An override above is taken over with the value, so the same value does not have to be
        // accepted again in each record.
        if (above && above->validationState() == VUKFieldEntry::Overridden)
            target->setValidationState(VUKFieldEntry::Overridden);
        else
            validate(*target, DetailsGrid, row);
    } else {
        const VUKStickyValuesPtr previous = m_batchInfo.stickyValuesForDocument(m_docIndex - 1);
        // Detail values are kept under the id of the configuration row, header values under their
        // position. The keys must be built as saveCaches() builds them.
        const QString key = QStringLiteral("detail%1").arg(m_detailColumns.at(dataColumn).configRowId);
        if (previous && previous->contains(key))
            target->setValue(previous->value(key).toString());
        validate(*target, DetailsGrid, row);
    }
    // Nothing was found to fill in, so nothing is stored and no empty decision reaches the batch
    // file.
    if (target->value().isEmpty())
        return;
    storeEntry(*target, DetailsGrid, row);
    reloadValidationErrors();
}

// Keeps the sticky and auto-increment values of this document for the next one, which reads them
// in fillHeaderStickyValues() and updateDetailFieldAtRow(). A document without a form type leaves
// just the empty set.
void VUKDataSection::saveCaches()
{
    m_batchInfo.addStickyValuesFromDictionary({}, m_docIndex);
    if (m_docType.isEmpty())
        return;
    VUKStickyValues values;
    for (qsizetype c = 0; c < m_headerRow.size() && c < m_headerColumns.size(); ++c) {
        if (m_headerColumns.at(c).sticky || m_headerColumns.at(c).autoIncrement)
            values.insert(QStringLiteral("header%1").arg(c), valueOrEmpty(m_headerRow.at(c).value()));
    }
    if (m_detailRows.size() > 1) {
        // The last record is the one above the new row: with 3 rows it is row 1. When only the new
        // row exists, no detail values are kept.
        const Row &last = m_detailRows.at(m_detailRows.size() - 2);
        for (qsizetype i = 0; i < m_detailColumns.size(); ++i) {
            const Column &column = m_detailColumns.at(i);
            if (column.sticky || column.autoIncrement)
                values.insert(QStringLiteral("detail%1").arg(column.configRowId),
                    i < last.size() ? valueOrEmpty(last.at(i).value()) : QStringLiteral(""));
        }
    }
    m_batchInfo.addStickyValuesFromDictionary(values, m_docIndex);
}

// Only fields not reviewed hold the review up; a corrected field counts as reviewed although its
// state is a fail. A section without fields is complete.
bool VUKDataSection::isReviewComplete() const
{
    for (const VUKFieldEntry &entry : m_headerRow) {
        if (entry.auditState() == VUKFieldEntry::NotReviewed)
            return false;
    }
    for (qint64 r = 0; r < recordCount(); ++r) {
        for (const VUKFieldEntry &entry : m_detailRows.at(r)) {
            if (entry.auditState() == VUKFieldEntry::NotReviewed)
                return false;
        }
    }
    return true;
}

// ---- Moving between fields ------------------------------------------------------------------------------

void VUKDataSection::select(Grid grid, qint64 row, qint64 column)
{
    if (grid == NoGrid || row < 0 || column < 0)
        return;
    setSelection({grid, row, column});
    Q_EMIT currentCellMoved(m_current);
}

QString VUKDataSection::contextHelpForSelectedCell() const
{
    const QList<Column> &shown = columns(m_current.grid);
    if (m_current.column < 1 || m_current.column > shown.size())
        return {};
    return shown.at(m_current.column - 1).contextHelp;
}

void VUKDataSection::selectCell(Cell cell)
{
    // Adds the upper limits that select() does not check; a cell outside the grid leaves the
    // selection as it is.
    if (cell.row >= rowCount(cell.grid) || cell.column >= columnCount(cell.grid))
        return;
    select(cell.grid, cell.row, cell.column);
}

void VUKDataSection::selectFirstField()
{
    const Grid grid = hasHeaderFields() ? HeaderGrid : hasDetailsFields() ? DetailsGrid : NoGrid;
    if (grid == NoGrid || rowCount(grid) < 1 || columnCount(grid) < 2)
        return;
    // firstEditableColumn() gives 0 when nothing can be edited, and column 1 is taken then.
    select(grid, 0, std::max<qint64>(firstEditableColumn(grid), 1));
}

void VUKDataSection::selectFirstFieldOfRecord(qint64 row)
{
    if (row < 0 || row >= rowCount(DetailsGrid) || columnCount(DetailsGrid) < 2)
        return;
    select(DetailsGrid, row, std::max<qint64>(firstEditableColumn(DetailsGrid), 1));
}

// Lists the fields in keying order, the header first and then the records row by row. The
// functions of VUKKeyboardEntry answer with an index into this list, so the order decides where
// the keyer lands. NoGrid means both grids.
QList<VUKKeyboardEntry::Field> VUKDataSection::keyboardFields(Grid only) const
{
    QList<VUKKeyboardEntry::Field> fields;
    for (const Grid grid : {HeaderGrid, DetailsGrid}) {
        if (only != NoGrid && grid != only)
            continue;
        for (qint64 row = 0; row < rowCount(grid); ++row) {
            for (qint64 column = 1; column < columnCount(grid); ++column) {
                const VUKFieldEntry *field = entry(grid, row, column);
                if (!field)
                    continue;
                // The new row counts as reviewed, or a reviewer would be sent to a row that holds
                // no record.
                const bool reviewed = isNewRow(grid, row) || field->auditState() != VUKFieldEntry::NotReviewed;
                // What the batch file holds: a field stored with a value or a mark.
                const bool keyed = field->fieldId() > 0
                    && (!field->value().isEmpty() || field->markedState() != VUKFieldEntry::NotMarked);
                fields.append({grid, row, column, isEditable(grid, column), reviewed, keyed});
            }
        }
    }
    return fields;
}

// Finds the field that waits for the keyboard, in one grid or in both. A cell without a grid means
// that none does, and waitForKeyboard() tests for that.
VUKDataSection::Cell VUKDataSection::waitingCell(Grid only) const
{
    const QList<VUKKeyboardEntry::Field> fields = keyboardFields(only);
    const qsizetype waiting = VUKKeyboardEntry::waitingField(fields, m_reviewMode);
    if (waiting < 0)
        return {};
    const VUKKeyboardEntry::Field &field = fields.at(waiting);
    return {Grid(field.grid), field.row, field.column};
}

// Goes to the field where keying is taken up again, as a full selection with the sticky filling
// and the signal.
void VUKDataSection::selectResumeField()
{
    const QList<VUKKeyboardEntry::Field> fields = keyboardFields(NoGrid);
    const qsizetype resume = VUKKeyboardEntry::resumeField(fields);
    if (resume < 0)
        return;
    const VUKKeyboardEntry::Field &field = fields.at(resume);
    selectCell({Grid(field.grid), field.row, field.column});
}

// Sets the current cell without setSelection(), so nothing is filled in, passed or stored just
// because the cell waits.
void VUKDataSection::waitIn(Cell cell)
{
    if (cell.grid == NoGrid || cell.row < 0 || cell.row >= rowCount(cell.grid) || cell.column < 0
        || cell.column >= columnCount(cell.grid))
        return;
    m_current = cell;
    m_selected = {cell};
}

void VUKDataSection::waitForKeyboard()
{
    const Cell cell = waitingCell();
    if (cell.grid == NoGrid)
        return;
    waitIn(cell);
    Q_EMIT keyboardWaits(cell);
}

// A section with only one grid gets the same grid back, so moving past its last field starts again
// at its first row.
VUKDataSection::Grid VUKDataSection::otherGrid(Grid grid) const
{
    if (hasHeaderFields() && hasDetailsFields())
        return grid == HeaderGrid ? DetailsGrid : HeaderGrid;
    return grid;
}

qint64 VUKDataSection::firstEditableColumn(Grid grid) const
{
    for (qint64 c = 1; c < columnCount(grid); ++c) {
        if (isEditable(grid, c))
            return c;
    }
    // No editable column gives 0 here, while lastEditableColumn() gives -1. Callers treat the two
    // differently: navigateToNextField() can select column 0, and navigateToPrevField() stays
    // where it is.
    return 0;
}

qint64 VUKDataSection::lastEditableColumn(Grid grid) const
{
    // Stops at column 1: a grid without an editable column keeps it.
    for (qint64 c = columnCount(grid) - 1; c >= 1; --c) {
        if (isEditable(grid, c))
            return c;
    }
    return -1;
}

// Goes to the next column, editable or not. Only at the end of a row does it look for an editable
// one: in the next row, or in row 0 of the other grid after the last row. From the last header
// field that leads to the first record.
void VUKDataSection::navigateToNextField()
{
    const Cell cell = m_current;
    if (cell.grid == NoGrid)
        return;
    if (cell.column + 1 < columnCount(cell.grid)) {
        select(cell.grid, cell.row, cell.column + 1);
        return;
    }
    Grid grid = cell.grid;
    qint64 row = cell.row + 1;
    if (row >= rowCount(grid)) {
        grid = otherGrid(grid);
        row = 0;
    }
    select(grid, row, firstEditableColumn(grid));
}

// The way back: one column to the left, then the last editable column of the row above. Above row
// 0 it goes on to the last row of the other grid, which for the details is the new row.
void VUKDataSection::navigateToPrevField()
{
    const Cell cell = m_current;
    if (cell.grid == NoGrid)
        return;
    if (cell.column > 1) {
        select(cell.grid, cell.row, cell.column - 1);
        return;
    }
    Grid grid = cell.grid;
    qint64 row = cell.row - 1;
    if (cell.row <= 0) {
        grid = otherGrid(grid);
        row = std::max<qint64>(rowCount(grid) - 1, 0);
    }
    const qint64 column = lastEditableColumn(grid);
    if (column < 0)
        return;
    select(grid, row, column);
}

void VUKDataSection::navigateToNextRow()
{
    const Cell cell = m_current;
    if (cell.grid == NoGrid || rowCount(cell.grid) == 0)
        return;
    // The last row is not left: from there the move ends in the same row.
    const qint64 row = std::min(cell.row + 1, rowCount(cell.grid) - 1);
    // A grid without a data column has no cell to go to.
    const qint64 column = std::clamp<qint64>(cell.column, 1, columnCount(cell.grid) - 1);
    if (columnCount(cell.grid) < 2)
        return;
    select(cell.grid, row, column);
}

bool VUKDataSection::invalidAt(Grid grid, qint64 row, qint64 column) const
{
    const VUKFieldEntry *found = entry(grid, row, column);
    return found && found->validationState() == VUKFieldEntry::Invalid;
}

// Searches the header from the given column to the right, selects the first invalid field and
// reports whether it found one. With inclusive the given column itself counts; without it the
// search starts one further on, so that the current field is not found again.
bool VUKDataSection::invalidHeaderNext(qint64 column, bool inclusive)
{
    for (qint64 c = inclusive ? column : column + 1; c < columnCount(HeaderGrid); ++c) {
        if (invalidAt(HeaderGrid, 0, c)) {
            select(HeaderGrid, 0, c);
            return true;
        }
    }
    return false;
}

bool VUKDataSection::invalidHeaderPrev(qint64 column, bool inclusive)
{
    // Column 0 has no entry and never counts as invalid, so running down to it does no harm.
    for (qint64 c = inclusive ? column : column - 1; c >= 0; --c) {
        if (invalidAt(HeaderGrid, 0, c)) {
            select(HeaderGrid, 0, c);
            return true;
        }
    }
    return false;
}

bool VUKDataSection::invalidDetailNext(qint64 row, qint64 column, bool inclusive)
{
    if (row < 0 || row >= recordCount())
        return false;
    for (qint64 r = row; r < recordCount(); ++r) {
        // Only the first row starts at the given column; the rows after it are searched from
        // column 1.
        const qint64 start = r == row ? (inclusive ? column : column + 1) : 1;
        for (qint64 c = start; c < columnCount(DetailsGrid); ++c) {
            if (invalidAt(DetailsGrid, r, c)) {
                select(DetailsGrid, r, c);
                return true;
            }
        }
    }
    return false;
}

bool VUKDataSection::invalidDetailPrev(qint64 row, qint64 column, bool inclusive)
{
    qint64 startColumn = inclusive ? column : column - 1;
    qint64 startRow = row;
    // The new row is not searched. From there the search begins at the last field of the last
    // record, whatever column was given.
    if (isNewRow(DetailsGrid, row) || row >= recordCount()) {
        startRow = recordCount() - 1;
        startColumn = columnCount(DetailsGrid) - 1;
    }
    for (qint64 r = startRow; r >= 0; --r) {
        for (qint64 c = r == startRow ? startColumn : columnCount(DetailsGrid) - 1; c >= 1; --c) {
            if (invalidAt(DetailsGrid, r, c)) {
                select(DetailsGrid, r, c);
                return true;
            }
        }
    }
    return false;
}

// Searches on from the current cell, from the header into the details but not from the details
// back to the header. False at the end lets goToNextInvalidField() ask for the next section.
bool VUKDataSection::navigateToNextInvalidField()
{
    const Cell cell = m_current;
    if (cell.grid == HeaderGrid) {
        if (invalidHeaderNext(cell.column, false))
            return true;
        return hasDetailsFields() && invalidDetailNext(0, 1, true);
    }
    if (cell.grid == DetailsGrid)
        return invalidDetailNext(cell.row, cell.column, false);
    return false;
}

// The mirror of the search forward: from the details back into the header, where it ends.
bool VUKDataSection::navigateToPrevInvalidField()
{
    const Cell cell = m_current;
    if (cell.grid == HeaderGrid)
        return invalidHeaderPrev(cell.column, false);
    if (cell.grid == DetailsGrid) {
        if (invalidDetailPrev(cell.row, cell.column, false))
            return true;
        return hasHeaderFields() && invalidHeaderPrev(columnCount(HeaderGrid) - 1, true);
    }
    return false;
}

bool VUKDataSection::navigateToFirstInvalidField()
{
    if (hasHeaderFields() && invalidHeaderNext(0, true))
        return true;
    return hasDetailsFields() && invalidDetailNext(0, 1, true);
}

bool VUKDataSection::navigateToLastInvalidField()
{
    if (hasHeaderFields() && invalidHeaderPrev(columnCount(HeaderGrid) - 1, true))
        return true;
    // The search starts in the new row, which invalidDetailPrev() turns into the last field of the
    // last record.
    return hasDetailsFields() && invalidDetailPrev(rowCount(DetailsGrid) - 1, columnCount(DetailsGrid) - 1, true);
}

// The section knows only its own fields, so when no invalid one is left it asks, by a signal, for
// the next section.
void VUKDataSection::goToNextInvalidField()
{
    if (!navigateToNextInvalidField())
        Q_EMIT wantsNextSection();
}

void VUKDataSection::goToPrevInvalidField()
{
    if (!navigateToPrevInvalidField())
        Q_EMIT wantsPrevSection();
}

// ---- Clipboard and sections ---------------------------------------------------------------------------

QString VUKDataSection::currentFieldValue() const
{
    const VUKFieldEntry *current = selectedEntry();
    return current ? valueOrEmpty(current->value()) : QString();
}

// Empties the current field and returns its text for the clipboard. A field that cannot be cut
// gives a null string, an empty field an empty one.
QString VUKDataSection::cutCurrentField()
{
    const Cell cell = m_current;
    VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, cell.column);
    if (!target || !isEditable(cell.grid, cell.column))
        return {};
    const QString old = valueOrEmpty(target->value());
    // setValue() does not touch a mark, so the mark has to be taken off before it is called.
    target->setMarkedState(VUKFieldEntry::NotMarked);
    target->setValidationState(VUKFieldEntry::Valid);
    if (isNewRow(cell.grid, cell.row)) {
        // Emptying the new row does not make it a record.
        target->setValue(QStringLiteral(""));
        validate(*target, cell.grid, cell.row);
        Q_EMIT entriesChanged(cell.grid, cell.row, cell.row);
        return old;
    }
    setValue(cell, QStringLiteral(""));
    return old;
}

bool VUKDataSection::pasteIntoCurrentField(const QString &text)
{
    const Cell cell = m_current;
    VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, cell.column);
    if (!target || !isEditable(cell.grid, cell.column))
        return false;
    // Pasted text replaces a mark or an override just as typing does, and the text is fitted to
    // the column's configured length before it is set.
    target->setMarkedState(VUKFieldEntry::NotMarked);
    target->setValidationState(VUKFieldEntry::Valid);
    const qint64 maxLength = columns(cell.grid).at(cell.column - 1).settings.maxTextLen;
    return setValue(cell, VUKDataSectionActions::pastedText(text, maxLength));
}

// Makes sure that a section can take records, and has its table made from the configuration when
// it is missing. The look-up runs again after that, as only a table that is really there counts.
// Callers give up their move on false.
bool VUKDataSection::ensureDetailTable(qint64 section)
{
    const auto table
        = [this, section] { return m_data.tableForDocIndex(m_docIndex, m_docType, QStringLiteral("table"), section); };
    if (!table())
        m_data.syncDocumentWithConfigForDocIndex(m_docIndex, m_docType, section, m_config);
    if (table())
        return true;
    qCWarning(vukDataSectionLog).noquote() << "The records of section" << m_sectionIndex << "of document" << m_docIndex
                                           << "stay: section" << section << "has no table for them.";
    if (!m_storeFailureShown) {
        m_storeFailureShown = true;
        Q_EMIT storeFailed();
    }
    return false;
}

// Asks for a section after this one and, when wanted, moves the current record and those below it
// there. The cell is copied before the signal, because whoever handles it may change the
// selection.
void VUKDataSection::addSection(bool takeRecords)
{
    const Cell cell = m_current;
    const qint64 target = m_sectionIndex + 1;
    Q_EMIT wantsNewSection();
    if (!takeRecords || cell.grid != DetailsGrid || cell.row < 0 || cell.row >= recordCount())
        return;
    // The records leave this section only when the new one has a table to
    // take them.
    if (!ensureDetailTable(target))
        return;
    moveDetailsFromRow(cell.row, target);
    // Removed from the bottom up, so that the indexes still to come stay right: for records 2 to 4
    // the order is 4, 3, 2.
    for (qint64 r = recordCount() - 1; r >= cell.row; --r)
        deleteDetailRowAtIndex(r);
    Q_EMIT didChangeSection(target);
}

// Hands the records to the section before this one and then deletes this section's tables. Section
// 0 has none before it and cannot be deleted. The records have to move first, as they would
// otherwise go with their table.
void VUKDataSection::deleteSection()
{
    if (m_sectionIndex <= 0)
        return;
    if (recordCount() > 0) {
        // Nothing is deleted when the previous section cannot take the records.
        if (!ensureDetailTable(m_sectionIndex - 1))
            return;
        moveDetailsFromRow(0, m_sectionIndex - 1);
    }
    for (const qint64 tableId : {headerTableId(), detailTableId()}) {
        if (tableId >= 0)
            m_data.deleteSectionDataForTableId(tableId);
    }
    // The ids name tables that are gone now; -1 makes the next use look them up again.
    m_headerTableId = -1;
    m_detailTableId = -1;
    Q_EMIT wantsDeleteSection();
}

// ---- Rectangles on the page ---------------------------------------------------------------------------

void VUKDataSection::moveAllEntriesByPointOffset(QPointF offset)
{
    for (VUKFieldEntry &entry : m_headerRow)
        entry.setFocusRect(entry.focusRect().translated(offset));
    for (Row &row : m_detailRows) {
        for (VUKFieldEntry &entry : row) {
            entry.setFocusRect(entry.focusRect().translated(offset));
            // An entry not stored yet has no field in the batch file whose rectangle could be
            // changed; it moves only in the grid.
            if (entry.fieldId() > 0)
                m_data.setRectangleByFieldId(entry.fieldId(), entry.focusRect());
        }
    }
}

// Moves the current field and those shown after it in the row. With the display order 0, 2, 1, 3
// and column 2 current, columns 2, 1 and 3 move and column 0 stays. An empty order means the
// columns as they are numbered.
void VUKDataSection::moveCurrentFieldEntryByOffset(QPointF offset, const QList<qint64> &displayOrder)
{
    const Cell cell = m_current;
    if (cell.grid == NoGrid || cell.row < 0 || cell.row >= rowCount(cell.grid))
        return;
    QList<qint64> order = displayOrder;
    if (order.isEmpty()) {
        for (qint64 c = 0; c < columnCount(cell.grid); ++c)
            order.append(c);
    }
    const qsizetype from = order.indexOf(cell.column);
    if (from < 0)
        return;
    for (qsizetype i = from; i < order.size(); ++i) {
        VUKFieldEntry *target = mutableEntry(cell.grid, cell.row, order.at(i));
        if (!target)
            continue;
        target->setFocusRect(target->focusRect().translated(offset));
        if (target->fieldId() > 0)
            m_data.setRectangleByFieldId(target->fieldId(), target->focusRect());
    }
}

QRectF VUKDataSection::headerDetailsBounds() const
{
    QRectF bounds;
    const auto add = [&bounds](const Row &row) {
        for (const VUKFieldEntry &entry : row) {
            // Fields without a place on the page are left out, so they do not stretch the bounds
            // towards the page's corner.
            if (!entry.focusRect().isEmpty())
                bounds = bounds.isEmpty() ? entry.focusRect() : bounds.united(entry.focusRect());
        }
    };
    add(m_headerRow);
    for (const Row &row : m_detailRows)
        add(row);
    return bounds;
}

QRectF VUKDataSection::recordBoundsForRow(qint64 row) const
{
    if (row < 0 || row >= m_detailRows.size())
        return {};
    QList<QRectF> rects;
    for (const VUKFieldEntry &entry : m_detailRows.at(row))
        rects.append(entry.focusRect());
    return VUKFieldAjuster::parentRectangleForRects(rects);
}

QPointF VUKDataSection::offsetPointForNextColumn() const
{
    const VUKFieldEntry *current = selectedEntry();
    // From the header the offset is measured against the first detail row, so without one there is
    // nothing to work out.
    if (!current || (m_current.grid == HeaderGrid && m_detailRows.isEmpty()))
        return {};
    const QRectF bounds = recordBoundsForRow(m_current.grid == HeaderGrid ? 0 : m_current.row);
    const QRectF rect = current->focusRect();
    const QRectF next = m_fieldAjuster
        ? m_fieldAjuster->rectangeForFieldType(1, current->imageColumn() + 1, QPointF(), QPointF())
        : QRectF();
    // For a record 300 wide, a field at (40, 100) and a next column configured at y 130, the
    // result is (380, 30).
    return {bounds.width() + 2 * rect.x(), next.y() - rect.y()};
}

// Sets the guide for the current record and works out those of all the rows after it, the new row
// included, each one record height less. Position 500 with height 20 gives 500, 480, 460 and so
// on.
void VUKDataSection::storeCurrentAutoGuidePosition(double position, double height)
{
    const Cell cell = m_current;
    if (cell.grid != DetailsGrid || cell.row < 0 || cell.row >= m_detailRows.size() || cell.column < 0)
        return;
    // Positions on a page image; anything else is not a guide.
    constexpr double kLimit = 1.0e7;
    // Written as "not below the limit" so that a value that is not a number is refused too; a
    // plain "above the limit" would let it through.
    if (!(std::abs(position) < kLimit) || !(std::abs(height) < kLimit))
        return;
    const qint64 p = std::lround(float(position));
    const qint64 h = std::lround(float(height));
    for (qint64 i = cell.row; i < m_detailRows.size(); ++i) {
        const qint64 k = i - cell.row;
        for (VUKFieldEntry &entry : m_detailRows[i]) {
            // The grid keeps the exact numbers while the batch file gets whole ones. With position
            // 500 and height 20.4 the third row is at 459.2 in the grid and 460 in the file,
            // because there the rounded height of 20 is taken off.
            entry.setCoordinate(QPointF(position - double(k) * height, height));
            if (entry.fieldId() > 0)
                m_data.setRecordGuidDataByFieldId(entry.fieldId(), h, qint32(p - k * h));
        }
    }
}

void VUKDataSection::autoGuidePositionDidSet(QPointF guide)
{
    // The point (0, 0) stands for no guide and changes nothing.
    if (!guide.isNull())
        storeCurrentAutoGuidePosition(guide.x(), guide.y());
}
