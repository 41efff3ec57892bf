/*
 * Lets an arbitrator settle the fields of two keyers. A reload turns the matched sections of the
 * current document into a list of records and writes agreed values into the arbitrator's data;
 * selectRecord then builds the grid of one record from the three data managers. Edits change a
 * row's arbitrator entry, validate it and store it through decide. Navigation looks for entries
 * still open, and navigateNext marks the document complete once completenessFailure finds nothing.
 * The field lookups read m_currentSection, so it has to be set before a pair is read.
 */
#include "VUKArbitrateRecordsModel.h"

#include "VUKBatchConstants.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKDataManager.h"
#include "VUKDiff.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKFieldCellColor.h"
#include "VUKFieldDecision.h"
#include "VUKFieldValidation.h"
#include "VUKLine.h"
#include "VUKMatchedSection.h"
#include "VUKTable.h"
#include "VUKValidator.h"

#include <QCollator>
#include <QRegularExpression>

namespace {

const QString kHeaderTitle = QString(QChar(0x2026));
const QString kMatching = QStringLiteral("MatchingStatus");
const QString kAttention = QStringLiteral("AttentionStatus");
const QString kArbitrated = QStringLiteral("ArbitratedStatus");
const QString kEditing = QStringLiteral("EditingStatus");

// Swaps each semicolon for a capital A before a diff. One character replaces one, so "x;y" becomes
// "xAy" and positions found in this form also fit the keyer's own value, which the red ranges in
// buildRows depend on.
QString comparedForm(const QString &value)
{
    QString form = value;
    return form.replace(QLatin1Char(';'), QLatin1Char('A'));
}

// Blank against no mark counts as the same mark.
bool marksDiffer(qint32 a, qint32 b)
{
    // With 0 for no mark and 1 for blank, 1 against 0 counts as equal, while 2 against 0 or 2
    // against 1 counts as different.
    if (a == b)
        return false;
    return !((a == 1 && b == 0) || (a == 0 && b == 1));
}

qint64 countIf(const QString &text, bool (*test)(QChar))
{
    qint64 count = 0;
    for (const QChar c : text)
        count += test(c) ? 1 : 0;
    return count;
}

// Only A to Z count; an accented capital does not, unlike with QChar::isUpper.
bool isAsciiCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool isDot(QChar c)
{
    return c == QLatin1Char('.');
}
bool isWhiteSpace(QChar c)
{
    return c.isSpace();
}

// The compared form of a stored decision: trimmed, without white space and
// dots.
QString decisionForm(const QString &value)
{
    // Static, so the pattern is compiled once. It also takes out white space within the text: "
    // St. John " becomes "StJohn".
    static const QRegularExpression spaceOrDot(QStringLiteral("[\\s.]"));
    QString form = value.trimmed();
    return form.remove(spaceOrDot);
}

bool sameIgnoringCase(const QString &a, const QString &b)
{
    // The collator compares by the rules of the default locale, so equality here means that it
    // puts neither string first, not that the characters match one by one.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a, b) == 0;
}

bool isSingleTable(const VUKTablePtr &table)
{
    // A missing table counts as not single, which lets callers pass on a lookup result unchecked.
    return table && table->type().compare(kVUKSingleTableType, Qt::CaseInsensitive) == 0;
}

QColor fraction(int r, int g, int b)
{
    // Components are divided by 256, so 128 gives 0.5 and 255 gives about 0.996.
    return QColor::fromRgbF(r / 256.0, g / 256.0, b / 256.0, 1.0);
}

} // namespace

// Any column other than the first three gives the arbitrator's entry, so a caller has to check the
// range itself.
VUKFieldEntry &VUKArbitrationGridRow::entry(int column)
{
    switch (column) {
    case Label: return label;
    case KeyerA: return keyerA;
    case KeyerB: return keyerB;
    default: return arbitrator;
    }
}

const VUKFieldEntry &VUKArbitrationGridRow::entry(int column) const
{
    // The cast lets both forms share one switch; the other form only picks a reference and changes
    // nothing.
    return const_cast<VUKArbitrationGridRow *>(this)->entry(column);
}

// One keyer's field of a pair as the decisions read it.
struct VUKArbitrateRecordsModel::KeyerField {
    QString value;
    qint32 mark = 0;
    bool overridden = false;
    QRectF rect;
};

// A keyer's fields of one line by data name; `exists` is false when the
// keyer has no line for the pair.
struct VUKArbitrateRecordsModel::KeyerFields {
    bool exists = false;
    QMap<QString, KeyerField> byName;
};

VUKArbitrateRecordsModel::VUKArbitrateRecordsModel(VUKBatchInfo &batchInfo, VUKDataManager &batchData,
    VUKDataManager &batchDataA, VUKDataManager &batchDataB, VUKCConfigManager &configData,
    const VUKDictionaryKeyProvider *keyProvider, QObject *parent)
    : QObject(parent),
      m_batchInfo(batchInfo),
      m_batchData(batchData),
      m_batchDataA(batchDataA),
      m_batchDataB(batchDataB),
      m_config(configData),
      m_keyProvider(keyProvider)
{
}

VUKArbitrateRecordsModel::~VUKArbitrateRecordsModel() = default;

VUKBatchNotifier &VUKArbitrateRecordsModel::batchNotifier() const
{
    return m_batchData.notifier();
}

VUKValidator &VUKArbitrateRecordsModel::validator()
{
    // Built on first use and then kept. The dictionary path is the one the batch info gives at
    // that moment; later calls do not read it again.
    if (!m_validator) {
        m_validator = std::make_unique<VUKValidator>();
        m_validator->setDictionaryPath(m_batchInfo.dictionaryPath());
        m_validator->setKeyProvider(m_keyProvider);
    }
    return *m_validator;
}

// ---- The list ------------------------------------------------------------------------------

qint64 VUKArbitrateRecordsModel::recordCount() const
{
    qint64 count = 0;
    for (const VUKArbitrationSectionItem &section : m_sections)
        count += section.records.size();
    return count;
}

const VUKArbitrationRecordItem *VUKArbitrateRecordsModel::record(qint64 flatIndex) const
{
    // Shares the walk of mutableRecord, so both forms agree on what an index means.
    return const_cast<VUKArbitrateRecordsModel *>(this)->mutableRecord(flatIndex);
}

VUKArbitrationRecordItem *VUKArbitrateRecordsModel::mutableRecord(qint64 flatIndex)
{
    // A flat index counts records across the sections, without their titles. With sections of 3
    // and 2 records, index 4 becomes 4 - 3 = 1, the second record of the second section. An index
    // outside the list gives null. The pointer leads into m_sections and must not be kept across a
    // reload.
    if (flatIndex < 0)
        return nullptr;
    for (VUKArbitrationSectionItem &section : m_sections) {
        if (flatIndex < section.records.size())
            return &section.records[flatIndex];
        flatIndex -= section.records.size();
    }
    return nullptr;
}

qint64 VUKArbitrateRecordsModel::listRowForRecord(qint64 flatIndex) const
{
    // Each section takes one extra row for its title before its records. With sections of 3 and 2
    // records, flat index 4 passes the first section with row 4, steps to 5 for the second title
    // and answers 5 + 1 = 6. An index past the end gives -1.
    qint64 row = 0;
    for (const VUKArbitrationSectionItem &section : m_sections) {
        ++row;
        if (flatIndex < section.records.size())
            return row + flatIndex;
        flatIndex -= section.records.size();
        row += section.records.size();
    }
    return -1;
}

void VUKArbitrateRecordsModel::setRecordStatus(
    qint64 flatIndex, const QString &statusKey, VUKArbitrationRecordItem::Status status)
{
    // An index without a record changes nothing and emits nothing.
    if (VUKArbitrationRecordItem *item = mutableRecord(flatIndex)) {
        item->statusKey = statusKey;
        item->arbitrateStatus = status;
        Q_EMIT recordStatusChanged(flatIndex);
    }
}

void VUKArbitrateRecordsModel::clear()
{
    // The whole state is reset before either signal, so a slot that reads the model finds it
    // empty. m_currentRecord goes to 0 and not to -1; m_selected is what tells that no record is
    // selected.
    m_sections.clear();
    m_rows.clear();
    m_selected = false;
    m_selectedRow = -1;
    m_currentSection = 0;
    m_currentRecord = 0;
    Q_EMIT listChanged();
    Q_EMIT shownRecordChanged();
}

qint64 VUKArbitrateRecordsModel::beginReload()
{
    // Starts a build in steps: the caller then runs reloadStep until it answers false and ends
    // with finishReload. The number returned counts the matched pairs of the sections; header
    // records are not in it.
    const qint64 docIndex = m_batchInfo.currentDocIndex();
    const QList<QPointF> points = m_batchData.pointsForDocumentAtIndex(docIndex);
    // Field coordinates belong to the points they were made with, so they are deleted when the
    // document's points have changed since the last reload. On the first reload there is nothing
    // to compare with and they stay.
    if (!m_actualPoints.isEmpty() && points != m_actualPoints)
        m_batchData.deleteAllCoordsByDocIndex(docIndex);
    m_actualPoints = points;

    clear();
    m_rectangles.clear();
    // Section -1 makes the first reloadStep open section 0 instead of reading a pair.
    m_buildSection = -1;
    m_buildPair = 0;
    m_buildProgress = 0;
    m_buildDetailTable = -1;
    m_building = true;
    qint64 total = 0;
    for (const VUKMatchedSectionPtr &section : m_batchInfo.arbitrationRecords())
        total += section ? section->matchedRecords.size() : 0;
    return total;
}

void VUKArbitrateRecordsModel::startSection(qint64 s)
{
    // Opens section s: adds its group, brings the arbitrator's document in line with the
    // configuration, adds the header record if there is one and looks up the detail table for the
    // pairs that follow.
    const VUKMatchedSectionPtr section = m_batchInfo.arbitrationRecords().value(s);
    VUKArbitrationSectionItem group;
    // Sections are counted from 0 here and from 1 in the title, so section 0 is shown as 1.
    group.title = VUKBundle::text("Section").replace(QStringLiteral("%d"), QString::number(s + 1));
    m_sections.append(group);
    // Has to be set before the header is prefilled below, since pairFields and prefillPair look up
    // their lines in m_currentSection.
    m_currentSection = s;
    m_buildPair = 0;
    m_buildProgress = 0;
    m_buildDetailTable = -1;

    const qint64 docIndex = m_batchInfo.currentDocIndex();
    const QString docType = m_batchData.docTypeForDocIndex(docIndex);
    m_batchInfo.setCurrentDocType(docType);
    m_batchData.syncDocumentWithConfigForDocIndex(docIndex, docType, s, m_config);

    const auto headerRows = m_config.configRowsForDocType(docType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine);
    // A form type without header rows gets no header record, and its list begins with the matched
    // pairs.
    if (section && headerRows && !headerRows->isEmpty()) {
        auto pair = std::make_shared<VUKMatchRecordPair>();
        pair->isLeftArbitratorCreated = section->arbitratorACreated;
        pair->isRightArbitratorCreated = section->arbitratorBCreated;
        pair->isHeaderPair = true;
        pair->hasDifferences = section->hasDifferences;
        // Gives 0 as the line id when the keyer has no header or the header has no lines. The
        // header fields are read later by the section's table id, not by this line id.
        const auto firstHeaderLine = [&](VUKDataManager &manager, const std::optional<qint64> &header) {
            const VUKLineList lines = header ? manager.headerLinesWithDocIndex(docIndex) : VUKLineList();
            return lines.isEmpty() ? qint64(0) : lines.first()->lineId();
        };
        pair->left = firstHeaderLine(m_batchDataA, section->headerA);
        pair->right = firstHeaderLine(m_batchDataB, section->headerB);
        // The header's status rests on differences alone; for a matched pair, reloadStep also asks
        // for attention when the arbitrator created one of its sides.
        VUKArbitrationRecordItem item{pair, kHeaderTitle, section->hasDifferences ? kAttention : kMatching, {}};
        const VUKTablePtr table = m_batchData.tableForDocIndex(docIndex, docType, kVUKSingleTableType, s);
        // Without a single table there is nowhere to store values, yet the record is still listed.
        if (table)
            prefillPair(item, -1, table->tableId());
        m_sections.last().records.append(item);
    }
    const VUKTablePtr detail = m_batchData.tableForDocIndex(docIndex, docType, kVUKDetailTableType, s);
    // With -1 here reloadStep passes over the section's matched pairs and goes on to the next
    // section.
    m_buildDetailTable = detail ? detail->tableId() : -1;
}

bool VUKArbitrateRecordsModel::reloadStep()
{
    // Does one small piece of work per call, either opening a section or adding one pair, so that
    // the caller can do something else in between. Sections of 2 and 1 pairs with detail tables
    // take five calls that answer true (open, pair, pair, open, pair) and a sixth that answers
    // false.
    if (!m_building)
        return false;
    const QList<VUKMatchedSectionPtr> sections = m_batchInfo.arbitrationRecords();
    // The order of the tests matters: before the first section m_buildSection is -1, and the first
    // test keeps the lookup of its pairs from running.
    if (m_buildSection < 0 || m_buildDetailTable < 0
        || m_buildPair >= sections.value(m_buildSection)->matchedRecords.size()) {
        if (m_buildSection + 1 >= sections.size())
            return m_building = false;
        ++m_buildSection;
        startSection(m_buildSection);
        return true;
    }
    const VUKMatchRecordPairPtr pair = sections.value(m_buildSection)->matchedRecords.value(m_buildPair);
    // Counted from 1 and raised even when the pair is null, so a record's number stays tied to its
    // place among the matched pairs.
    const qint64 n = ++m_buildPair;
    if (pair) {
        const bool attention = pair->hasDifferences || pair->isLeftArbitratorCreated || pair->isRightArbitratorCreated;
        // The prefix is fixed and not a padding: pair 1 becomes "001" and pair 12 "0012".
        // lineIndexForFieldIndex reads the number back from this title, so it has to stay a plain
        // number.
        VUKArbitrationRecordItem item{pair, QStringLiteral("00%1").arg(n), attention ? kAttention : kMatching, {}};
        prefillPair(item, n, m_buildDetailTable);
        m_sections.last().records.append(item);
    }
    m_buildProgress = n;
    return true;
}

void VUKArbitrateRecordsModel::finishReload()
{
    // Also closes a build that the caller left before reloadStep answered false.
    m_building = false;
    m_currentSection = 0;
    m_currentRecord = 0;
    Q_EMIT listChanged();
    // With an empty list selectRecord answers false and no navigation follows. While matching
    // fields are reviewed the first cell stays selected instead of the first open one.
    if (selectRecord(0) && !m_reviewMatchingFields)
        navigateToInvalidCell(0);
}

void VUKArbitrateRecordsModel::reload()
{
    // The same three stages as a stepped build, run in one call that returns when the list is
    // ready.
    beginReload();
    while (reloadStep()) { }
    finishReload();
}

// ---- Reading the keyers' and the arbitrator's fields ---------------------------------------

QStringList VUKArbitrateRecordsModel::columnNames(bool header)
{
    // Lists the data names in configuration order. The place of a name matters beyond the display:
    // it is the line index of a header field and the column index of a record's field in the
    // arbitrator's data.
    const QString docType = m_batchInfo.currentDocType();
    const auto rows = header
        ? m_config.configRowsForDocType(docType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)
        : m_config.configRowsForDocType(docType, VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn);
    QStringList names;
    if (!rows)
        return names;
    for (const VUKCConfigRowPtr &row : *rows) {
        const QString name = m_config.dataPropertyNameWithConfigRowId(row->oid());
        names.append(name);
        // Keeps the label texts on the way; buildRows reads them from m_headerNames, so it has to
        // call this method first for a header record.
        if (header)
            m_headerNames.insert(name,
                m_config.configRowAttributeWithConfigRowId(row->oid(), QStringLiteral("headerText"), QStringLiteral(""))
                    .toString());
    }
    return names;
}

VUKArbitrateRecordsModel::KeyerFields VUKArbitrateRecordsModel::keyerFields(VUKDataManager &manager,
    const std::optional<qint64> &lineId, const std::optional<qint64> &headerTableId, bool header, qint64 section) const
{
    // Collects what one keyer entered, by data name. The result keeps `exists` false when the
    // keyer has no header table or line, or when the lookup fails, which buildRows tells apart
    // from a line that lacks a single field.
    KeyerFields result;
    VUKFieldList fields;
    if (header) {
        // A keyer's header fields are read from its header table of the
        // matched section.
        if (!headerTableId)
            return result;
        const auto list = manager.headerFieldsWithDocIndex(m_batchInfo.currentDocIndex(), *headerTableId, section);
        if (!list)
            return result;
        fields = *list;
    } else {
        if (!lineId)
            return result;
        const VUKLinePtr line = manager.lineWithLineId(*lineId);
        if (!line)
            return result;
        fields = line->fields();
    }
    result.exists = true;
    for (const VUKFieldPtr &field : fields) {
        if (!field)
            continue;
        QString name = field->dataPropertyName();
        if (!header) {
            // A record's field takes its name from the expected column, a header field from
            // itself. Without an expected column the name is empty and the field is left out
            // below.
            const VUKExpectedColumnPtr column = field->expectedColumn();
            name = column ? column->dataPropertyName() : QString();
        }
        // When a name comes twice, the first field counts and later ones are dropped.
        if (name.isEmpty() || result.byName.contains(name))
            continue;
        KeyerField keyed;
        keyed.mark = VUKField::markedStateFromString(field->markedState());
        // A field marked blank (1) is read as empty whatever value is stored, so it agrees with a
        // field the other keyer left empty.
        keyed.value = keyed.mark == 1 ? QString() : field->value();
        keyed.overridden = field->overrideValidation();
        keyed.rect = manager.fieldRectangleWithFieldId(field->fieldId());
        result.byName.insert(name, keyed);
    }
    return result;
}

std::pair<VUKArbitrateRecordsModel::KeyerFields, VUKArbitrateRecordsModel::KeyerFields>
VUKArbitrateRecordsModel::pairFields(const VUKMatchRecordPair &pair)
{
    // Sets the form type that columnNames and its callers read from the batch info, so pairFields
    // has to run before them.
    m_batchInfo.setCurrentDocType(m_batchData.docTypeForDocIndex(m_batchInfo.currentDocIndex()));
    const VUKMatchedSectionPtr section = m_batchInfo.arbitrationRecords().value(m_currentSection);
    const bool header = pair.isHeaderPair;
    return {keyerFields(m_batchDataA, pair.left, section ? section->headerA : std::nullopt, header, m_currentSection),
        keyerFields(m_batchDataB, pair.right, section ? section->headerB : std::nullopt, header, m_currentSection)};
}

qint64 VUKArbitrateRecordsModel::syncLineId(qint64 lineIndex, qint64 section, bool header) const
{
    // Finds the arbitrator's line at a position within the section. In a header each field is a
    // line of its own, so there the position is the field's number. A position outside the lines
    // gives -1, which callers take as not found.
    const qint64 docIndex = m_batchInfo.currentDocIndex();
    const VUKLineList lines = header ? m_batchData.headerLinesWithDocIndex(docIndex, section)
                                     : m_batchData.detailLinesWithDocIndex(docIndex, section);
    return lineIndex >= 0 && lineIndex < lines.size() ? lines.at(lineIndex)->lineId() : -1;
}

qint64 VUKArbitrateRecordsModel::arbitratorFieldId(qint64 lineId, qint64 columnIndex, qint64 tableId, bool *created)
{
    // Finds the arbitrator's field and creates it when it is not there yet. In a single table
    // fields sit in column 1, whatever column index is passed; in another table the index is used
    // as it is.
    const VUKTablePtr table = m_batchData.tableForLineId(lineId);
    const qint64 column = isSingleTable(table) ? 1 : columnIndex;
    qint64 fieldId = m_batchData.fieldIdForLineId(lineId, tableId, column);
    if (created)
        *created = false;
    if (fieldId == -1) {
        // The new field starts empty, without a mark or an override. `created` stays false if this
        // fails, and the -1 goes on to the caller.
        fieldId = m_batchData.setFieldValueForLineId(lineId, column, tableId, QStringLiteral(""), 0, false, 2);
        if (created)
            *created = fieldId != -1;
    }
    return fieldId;
}

// ---- Pre-fill ---------------------------------------------------------------------------------

bool VUKArbitrateRecordsModel::keyersAgree(const QString &a, const QString &b)
{
    // Agreement means that the diff of the compared forms has no items. buildRows runs its diff
    // with the last two switches off, so its red ranges are not the measure of agreement.
    return VUKDiff::diffTextForText(comparedForm(a), comparedForm(b), true, true, true, true).isEmpty();
}

QString VUKArbitrateRecordsModel::chooseAgreedValue(const QString &a, const QString &b)
{
    // Picks between two spellings that count as equal: more capitals win, then fewer dots, then
    // less white space, else keyer A's. "McDonald" beats "Mcdonald" with 2 capitals to 1; of "St.
    // John" from A and "St John" from B the capitals are level and B wins with no dot against one.
    const qint64 capsA = countIf(a, isAsciiCapital), capsB = countIf(b, isAsciiCapital);
    if (capsB > capsA)
        return b;
    if (capsA > capsB)
        return a;
    if (countIf(b, isDot) < countIf(a, isDot))
        return b;
    if (countIf(b, isWhiteSpace) < countIf(a, isWhiteSpace))
        return b;
    return a;
}

void VUKArbitrateRecordsModel::prefillPair(VUKArbitrationRecordItem &item, qint64 lineNumber, qint64 tableId)
{
    // Writes the starting values of one pair into the arbitrator's data, field by field: compares
    // the keyers, finds or creates the line and the field, then stores the value, mark and
    // override. It changes the batch data and not just the list, so the grid can later read its
    // values from there.
    VUKMatchRecordPair &pair = *item.pair;
    const bool header = pair.isHeaderPair;
    const auto [fieldsA, fieldsB] = pairFields(pair);
    const QStringList names = columnNames(header);
    const QString docType = m_batchInfo.currentDocType();

    for (qint64 i = 0; i < names.size(); ++i) {
        const KeyerField a = fieldsA.byName.value(names.at(i));
        const KeyerField b = fieldsB.byName.value(names.at(i));
        const bool differentMarks = marksDiffer(a.mark, b.mark);
        // The mark is carried over only when both keyers set the same one. Blank against none does
        // not count as a difference, yet it gives 0 here.
        const qint32 mark = a.mark == b.mark ? a.mark : 0;
        const bool agree = keyersAgree(a.value, b.value);
        const QString prefill = agree ? chooseAgreedValue(a.value, b.value) : QString();
        // An override counts as agreed only when marks and values agree too; an override by one
        // keyer alone is dropped.
        const bool agreedOverride = a.overridden == b.overridden && !differentMarks && agree ? a.overridden : false;

        // Header field i has line i to itself, while the fields of a record share one line: those
        // of pair 3 are all on line index 2.
        const qint64 lineIndex = header ? i : lineNumber - 1;
        qint64 lineId = syncLineId(lineIndex, m_currentSection, header);
        // The line is missing when the arbitrator's document has fewer lines than there are pairs,
        // so one is added at this position.
        if (lineId == -1)
            lineId = m_batchData.addLineWithTableId(tableId, lineIndex);
        if (lineId < 0)
            continue;
        // The fields of a header pair lie on different lines, so what remains here is the line of
        // the last one handled.
        pair.arbiterLineID = lineId;

        bool created = false;
        const qint64 fieldId = arbitratorFieldId(lineId, i, tableId, &created);
        if (fieldId < 0)
            continue;
        QString value = m_batchData.fieldValueWithFieldId(fieldId);
        // A value already stored goes before the keyers' agreed one, so a reload does not replace
        // what the arbitrator entered.
        if (value.isEmpty())
            value = prefill;
        qint32 storedMark = mark;
        bool storedOverride = agreedOverride;
        // A field that was there before keeps its own mark and override as well; the keyers' ones
        // apply to a field created just now.
        if (!created) {
            const VUKFieldPtr field = m_batchData.fieldWithFieldId(fieldId);
            storedMark = field ? VUKField::markedStateFromString(field->markedState()) : 0;
            storedOverride = field && field->overrideValidation();
        }
        // Two different entries can still stand for the same term. When the field's dictionary
        // relates both to one term, that term is filled in although the texts do not agree.
        if (!agree && value.isEmpty()) {
            const auto picklist = header
                ? m_config.propertyForDocType(docType, VUKCConfigTableTypeSingle,
                    m_batchData.lineOrderWithFieldId(fieldId), VUKCConfigRowTypeLine, QStringLiteral("picklist"))
                : m_config.propertyForDocType(docType, VUKCConfigTableTypeTable,
                    m_batchData.columnOrderWithFieldId(fieldId), VUKCConfigRowTypeColumn, QStringLiteral("picklist"));
            const QString dictionary = picklist ? picklist->value(QStringLiteral("dictionary")) : QString();
            if (!dictionary.isEmpty()) {
                const QString relationA = validator().findRelation(a.value, dictionary);
                // An empty relation means no match, so two entries unknown to the dictionary are
                // not taken as related.
                if (!relationA.isEmpty() && relationA == validator().findRelation(b.value, dictionary)) {
                    value = relationA;
                    // Noted on the pair by field id, so that a value filled in through the
                    // dictionary can be told from one the keyers agreed on.
                    pair.normalizedValues.insert(fieldId, relationA);
                }
            }
        }
        m_batchData.setFieldValueForLineId(lineId, header ? 1 : i, tableId, value, storedMark, storedOverride, 2);
        const QRectF stored = m_batchData.fieldRectangleWithFieldId(fieldId);
        // Keyer A's rectangle is used only while the arbitrator's field has none.
        m_batchData.setRectangleByFieldId(fieldId, stored.isNull() ? a.rect : stored);
        // Both keyers' rectangles are kept by the arbitrator's field id for
        // focusRectsForSelectedRow.
        m_rectangles.insert(fieldId, {a.rect, b.rect});
    }
}

// ---- Selection and the grid -----------------------------------------------------------------

bool VUKArbitrateRecordsModel::selectRecord(qint64 flatIndex)
{
    // Leaves the shown record and shows another. A bad index is turned down before anything
    // changes, so the old selection survives it.
    VUKArbitrationRecordItem *item = mutableRecord(flatIndex);
    if (!item)
        return false;
    // The record being left gets its status from the rows still in the grid, so this has to come
    // before buildRows replaces them.
    if (m_selected) {
        if (hasGridInvalidData())
            setRecordStatus(m_currentRecord, kAttention, VUKArbitrationRecordItem::Attention);
        else
            setRecordStatus(m_currentRecord, kArbitrated, VUKArbitrationRecordItem::Arbitrated);
    }
    setRecordStatus(flatIndex, kEditing, VUKArbitrationRecordItem::Editing);
    qint64 index = flatIndex;
    m_currentSection = 0;
    // Works out the section from the flat index: with sections of 3 and 2 records, index 3 passes
    // the first and ends with section 1. buildRows reads its fields through m_currentSection and
    // would otherwise read another section's lines.
    for (const VUKArbitrationSectionItem &section : m_sections) {
        if (index < section.records.size())
            break;
        index -= section.records.size();
        ++m_currentSection;
    }
    m_currentRecord = flatIndex;
    m_selected = true;
    buildRows();
    // Sent after the rows are built, so that a slot reads the new record's grid.
    Q_EMIT shownRecordChanged();
    return true;
}

bool VUKArbitrateRecordsModel::isLastSelectedRecord() const
{
    const qint64 count = recordCount();
    // An empty list counts as being on its last record, so the "next" titles speak of the next
    // image or batch.
    return count == 0 || (m_selected && m_currentRecord == count - 1);
}

std::optional<qint64> VUKArbitrateRecordsModel::rowOfField(qint64 tableId, qint64 lineOrder, qint64 columnIndex) const
{
    // Finds the grid row that shows a stored field by comparing table, line and column with each
    // row's field. A field that belongs to another record gives no row.
    for (qint64 row = 0; row < m_rows.size(); ++row) {
        const VUKFieldPtr field = m_batchData.fieldWithFieldId(m_rows.at(row).arbitrator.fieldId());
        const VUKLinePtr line = field ? field->line() : nullptr;
        const VUKTablePtr table = line ? line->table() : nullptr;
        if (!table || table->tableId() != tableId || line->lineOrder() != lineOrder)
            continue;
        // A decision stores a header field in column 1, a record's field in
        // the column of its row.
        if ((isSingleTable(table) ? 1 : row) == columnIndex)
            return row;
    }
    return std::nullopt;
}

qint64 VUKArbitrateRecordsModel::lineIndexForFieldIndex(qint64 fieldIndex, qint64 recordIndex, bool header) const
{
    // Turns a grid row into a line index of the arbitrator's data. In a header each row is its own
    // line; the rows of a record share the line named by its title, so "003" gives 2. Without a
    // record the answer is -1, which syncLineId passes on as not found.
    if (header)
        return fieldIndex;
    const VUKArbitrationRecordItem *item = record(recordIndex);
    return item ? item->title.toLongLong() - 1 : -1;
}

void VUKArbitrateRecordsModel::buildRows()
{
    // Rebuilds the grid of the current record, one row per configured field, with both keyers'
    // entries read from their own data and the arbitrator's from the batch data. Decisions not
    // stored by then are lost.
    m_rows.clear();
    m_selectedRow = -1;
    const VUKArbitrationRecordItem *item = record(m_currentRecord);
    if (!item)
        return;
    const VUKMatchRecordPair &pair = *item->pair;
    const bool header = pair.isHeaderPair;
    m_isHeaderRecord = header;
    const auto [fieldsA, fieldsB] = pairFields(pair);
    const QString docType = m_batchInfo.currentDocType();
    const QStringList names = columnNames(header);

    for (qint64 i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        VUKArbitrationGridRow row;
        row.dataName = name;
        // A field counts as missing when the keyer has the line but not this field. A keyer
        // without the line altogether does not raise this flag; the comparison of the values then
        // decides.
        const bool missing
            = (fieldsA.exists && !fieldsA.byName.contains(name)) || (fieldsB.exists && !fieldsB.byName.contains(name));
        const qint64 configRow = header
            ? m_config.configRowIdForDocType(docType, VUKCConfigTableTypeSingle, i, VUKCConfigRowTypeLine)
            : m_config.configRowIdForDocType(docType, VUKCConfigTableTypeTable, i, VUKCConfigRowTypeColumn);
        row.label.setValue(header
                ? m_headerNames.value(name)
                : m_config
                      .configRowAttributeWithConfigRowId(configRow, QStringLiteral("headerText"), QStringLiteral(""))
                      .toString());
        row.label.setContextHelp(
            m_config.configRowAttributeWithConfigRowId(configRow, QStringLiteral("ContextHelp"), QStringLiteral(""))
                .toString());

        const KeyerField a = fieldsA.byName.value(name);
        const KeyerField b = fieldsB.byName.value(name);
        const bool agree = keyersAgree(a.value, b.value);

        const qint64 lineIndex = lineIndexForFieldIndex(i, m_currentRecord, header);
        const qint64 lineId = syncLineId(lineIndex, m_currentSection, header);
        const VUKTablePtr table = lineId >= 0 ? m_batchData.tableForLineId(lineId) : VUKTablePtr();
        // Without a line or table in the arbitrator's data a field has no place to store a
        // decision, so it gets no row.
        if (!table)
            continue;
        const qint64 fieldId = arbitratorFieldId(lineId, i, table->tableId(), nullptr);
        row.keyersDisagree = marksDiffer(a.mark, b.mark) || missing || !agree;
        // This makes an empty arbitrator's value invalid in validateEntry, so a disagreement
        // cannot be passed over by leaving the field empty.
        row.arbitrator.setValidationRequired(row.keyersDisagree);

        for (const VUKDiffItem &diff :
            VUKDiff::diffTextForText(comparedForm(a.value), comparedForm(b.value), true, true, false, false)) {
            // Each side gets a range only where characters of its own differ, so text that one
            // keyer added is marked on that side alone.
            if (diff.changesA > 0)
                row.redA.append({diff.startA, diff.changesA});
            if (diff.changesB > 0)
                row.redB.append({diff.startB, diff.changesB});
        }
        row.keyerA.setValue(a.value);
        row.keyerA.setMarkedState(a.mark);
        row.keyerA.setValidationState(a.overridden ? VUKFieldEntry::Overridden : VUKFieldEntry::Valid);
        row.keyerB.setValue(b.value);
        row.keyerB.setMarkedState(b.mark);
        row.keyerB.setValidationState(b.overridden ? VUKFieldEntry::Overridden : VUKFieldEntry::Valid);

        VUKFieldEntry &arb = row.arbitrator;
        arb.setFieldId(fieldId);
        // Read from the stored data, which holds either the value prefillPair wrote or a later
        // decision.
        arb.setValue(m_batchData.fieldValueWithFieldId(fieldId));
        const VUKFieldPtr field = m_batchData.fieldWithFieldId(fieldId);
        arb.setMarkedState(field ? VUKField::markedStateFromString(field->markedState()) : 0);
        arb.setValidationState(field && field->overrideValidation() ? VUKFieldEntry::Overridden : VUKFieldEntry::Valid);
        arb.setImageColumn(m_currentRecord);
        const QRectF rect = m_batchData.fieldRectangleWithFieldId(fieldId);
        // An empty rectangle is not passed on, and the entry keeps the focus rectangle it had.
        if (!rect.isEmpty())
            arb.setFocusRect(rect);
        // Comes last because the check reads the value, mark, override and required flag set
        // above.
        validateEntry(arb);
        m_rows.append(row);
    }
    if (!m_rows.isEmpty()) {
        // Selecting the first arbitrator cell sends no selectedCellMoved; the shownRecordChanged
        // of selectRecord follows and covers it.
        m_selectedRow = 0;
        m_selectedColumn = VUKArbitrationGridRow::Arbitrator;
    }
}

void VUKArbitrateRecordsModel::selectCell(qint64 row, int column)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column > VUKArbitrationGridRow::Arbitrator)
        return;
    // A label cannot be picked through here: the request goes to keyer A's cell of the same row.
    // Positions outside the grid are ignored.
    moveSelection(row, column == VUKArbitrationGridRow::Label ? VUKArbitrationGridRow::KeyerA : column);
}

void VUKArbitrateRecordsModel::moveSelection(qint64 row, int column)
{
    // Choosing the cell that is already selected stays silent, so listeners hear about real moves
    // only.
    if (row == m_selectedRow && column == m_selectedColumn)
        return;
    m_selectedRow = row;
    m_selectedColumn = column;
    Q_EMIT selectedCellMoved();
}

bool VUKArbitrateRecordsModel::hasGridInvalidData() const
{
    for (const VUKArbitrationGridRow &row : m_rows)
        if (row.arbitrator.validationState() == VUKFieldEntry::Invalid)
            return true;
    return false;
}

QString VUKArbitrateRecordsModel::contextHelpForSelectedCell() const
{
    const auto row = rowForSelection();
    return row ? m_rows.at(*row).label.contextHelp() : QString();
}

std::pair<QRectF, QRectF> VUKArbitrateRecordsModel::focusRectsForSelectedRow() const
{
    const auto row = rowForSelection();
    // The pair holds keyer A's rectangle first and keyer B's second; both are null without a
    // selected row or a stored entry.
    return row ? m_rectangles.value(m_rows.at(*row).arbitrator.fieldId()) : std::pair<QRectF, QRectF>();
}

std::optional<qint64> VUKArbitrateRecordsModel::rowForSelection() const
{
    // The row is -1 while the grid is empty, so methods that work on the selected row come through
    // here first.
    if (m_selectedRow < 0 || m_selectedRow >= m_rows.size())
        return std::nullopt;
    return m_selectedRow;
}

// ---- Validation ------------------------------------------------------------------------------

void VUKArbitrateRecordsModel::validateEntry(VUKFieldEntry &entry) const
{
    // Keeps the old state, as the next lines reset it. An overridden or marked entry gets that
    // state back and skips the rules, losing only its tooltip; a caller that wants a real check
    // has to clear both first.
    const qint32 oldState = entry.validationState();
    const qint32 mark = entry.markedState();
    entry.setValidationState(VUKFieldEntry::Valid);
    entry.setToolTip(QStringLiteral(""));
    if (oldState == VUKFieldEntry::Overridden || mark != 0) {
        entry.setValidationState(oldState);
        return;
    }
    // Comes before the configuration's rules: where the keyers differ, an empty entry is invalid
    // even if the field may otherwise be empty.
    if (entry.validationRequired() && entry.value().isEmpty()) {
        entry.setValidationState(VUKFieldEntry::Invalid);
        entry.setUseValidationTextCue(false);
        entry.setToolTip(VUKBundle::text("ArbitrationRequired"));
        return;
    }
    // The configuration's rules of the field, as the keying grids apply them;
    // the entry's image column holds the record, so a copy carries the
    // field's order.
    VUKFieldEntry probe;
    probe.setValue(entry.value());
    probe.setImageColumn(m_isHeaderRecord ? m_batchData.lineOrderWithFieldId(entry.fieldId())
                                          : m_batchData.columnOrderWithFieldId(entry.fieldId()));
    // The validator is built on first use, which a const method could not trigger without the
    // cast.
    VUKFieldValidation(m_config, const_cast<VUKArbitrateRecordsModel *>(this)->validator())
        .validateFieldEntry(probe, m_isHeaderRecord ? VUKFieldValidation::HeaderGrid : VUKFieldValidation::DetailsGrid,
            m_batchInfo.currentDocType());
    entry.setValidationState(probe.validationState());
    entry.setToolTip(probe.toolTip());
    entry.setUseValidationTextCue(probe.useValidationTextCue());
}

// ---- Decisions --------------------------------------------------------------------------------

void VUKArbitrateRecordsModel::decide(qint64 row, Decision kind)
{
    const VUKArbitrationGridRow &gridRow = m_rows.at(row);
    const VUKFieldEntry &entry = gridRow.arbitrator;
    // The line is looked up by position instead of taken from the pair, whose arbiterLineID cannot
    // name the separate lines of header fields.
    const qint64 lineIndex = lineIndexForFieldIndex(row, m_currentRecord, m_isHeaderRecord);
    const qint64 lineId = syncLineId(lineIndex, m_currentSection, m_isHeaderRecord);
    const VUKTablePtr table = lineId >= 0 ? m_batchData.tableForLineId(lineId) : VUKTablePtr();
    // Nothing can be stored without a table; the row is still announced so that a view reads the
    // entry again.
    if (!table) {
        Q_EMIT arbitratorEntryChanged(row);
        return;
    }
    const bool single = isSingleTable(table);
    VUKFieldDecision decision;
    decision.lineId = lineId;
    // Header fields are stored in column 1 of their own line, a record's fields in the column that
    // equals their row. rowOfField relies on the same rule.
    decision.columnIndex = single ? 1 : row;
    decision.tableId = table->tableId();
    decision.value = entry.value();
    decision.markedState = entry.markedState();
    decision.overridden = entry.validationState() == VUKFieldEntry::Overridden;
    decision.auditState = entry.auditState();
    // Turning an override on or off does not choose between the keyers, so that kind of decision
    // carries no keyer values and no type.
    if (kind != Decision::EntryOnly) {
        // The keyers' values the arbitrator did not take stay beside the
        // field; the arbitration type says whose value was taken.
        const QString arb = decisionForm(entry.value());
        // Compared without case, dots and white space, so "St. John" counts as taken from a keyer
        // who wrote "ST JOHN".
        const bool sameA = sameIgnoringCase(arb, decisionForm(gridRow.keyerA.value()));
        const bool sameB = sameIgnoringCase(arb, decisionForm(gridRow.keyerB.value()));
        QList<VUKFieldDecision::KeyerValue> kept;
        const auto keep = [&kept](const VUKFieldEntry &keyer, const QString &role) {
            kept.append(
                {role, keyer.value(), keyer.markedState(), keyer.validationState() == VUKFieldEntry::Overridden});
        };
        if (!sameA)
            keep(gridRow.keyerA, QStringLiteral("A"));
        if (!sameB)
            keep(gridRow.keyerB, QStringLiteral("B"));
        decision.keyerValues = kept;
        using ArbType = VUKFieldDecision::ArbType;
        // Equal to both gives C with no keyer value kept; equal to A alone gives A and keeps B's
        // value; equal to neither gives None and keeps both.
        decision.arbType = sameA && sameB ? ArbType::C : sameA ? ArbType::A : sameB ? ArbType::B : ArbType::None;
    }
    // Only a changed value is counted, under the document, the kind of table and the field's label
    // and row.
    if (kind == Decision::Counted)
        decision.count = VUKFieldDecision::Count{m_batchInfo.currentDocIndex(), 0,
            single ? VUKFieldDecision::TableKey::Header : VUKFieldDecision::TableKey::Detail, gridRow.label.value(),
            row};
    // A stored decision is announced by the batch's notifier.
    if (m_batchData.decideField(decision, m_batchInfo) < 0)
        Q_EMIT arbitratorEntryChanged(row);
}

VUKArbitrateRecordsModel::EditOutcome VUKArbitrateRecordsModel::setArbitratorValue(
    qint64 row, const QString &value, bool manualEdit)
{
    // The value is stored even when it turns out invalid. AskToKeepInvalid only tells the caller
    // to ask the user, whose answer goes to keepInvalidValue.
    if (row < 0 || row >= m_rows.size())
        return EditOutcome::Ignored;
    VUKFieldEntry &entry = m_rows[row].arbitrator;
    entry.setValue(value);
    // An earlier override or mark would make validateEntry skip the rules, so both are cleared
    // before the new value is checked.
    entry.setValidationState(VUKFieldEntry::Valid);
    entry.setMarkedState(0);
    validateEntry(entry);
    decide(row, Decision::Counted);
    return manualEdit && entry.validationState() == VUKFieldEntry::Invalid ? EditOutcome::AskToKeepInvalid
                                                                           : EditOutcome::Stored;
}

void VUKArbitrateRecordsModel::keepInvalidValue(qint64 row, bool keep)
{
    // The state is tested again because toggleOverride works both ways: on a row overridden in the
    // meantime it would take the override back.
    if (keep && row >= 0 && row < m_rows.size()
        && m_rows.at(row).arbitrator.validationState() == VUKFieldEntry::Invalid)
        toggleOverride(row);
}

void VUKArbitrateRecordsModel::toggleOverride(qint64 row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    VUKFieldEntry &entry = m_rows[row].arbitrator;
    if (entry.validationState() == VUKFieldEntry::Overridden) {
        // Set to Valid first, since validateEntry returns early for an overridden entry and the
        // rules would not run.
        entry.setValidationState(VUKFieldEntry::Valid);
        validateEntry(entry);
    } else {
        entry.setValidationState(VUKFieldEntry::Overridden);
        entry.setToolTip(QStringLiteral(""));
    }
    decide(row, Decision::EntryOnly);
}

void VUKArbitrateRecordsModel::moveOnAfterDecision()
{
    // Direction 1 starts the search after the row just decided. The result is kept so that the
    // caller can still learn of a changed record or a notice.
    m_pendingNavigation = navigateToInvalidCell(1);
}

void VUKArbitrateRecordsModel::beginEditing(qint64 row)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).arbitrator.markedState() == 0)
        return;
    // Lifts the mark in the grid and announces the row, but stores nothing; the data keeps the
    // mark until a decision on this row follows.
    m_rows[row].arbitrator.setMarkedState(0);
    Q_EMIT arbitratorEntryChanged(row);
}

bool VUKArbitrateRecordsModel::canRevertToOriginalValue() const
{
    const auto row = rowForSelection();
    // Possible for the review key type only, and only where the entry holds an original value to
    // go back to.
    return m_batchInfo.keyType() == VUKBatchInfo::KeyTypeReview && row
        && !m_rows.at(*row).arbitrator.originalValue().isEmpty();
}

void VUKArbitrateRecordsModel::revertToOriginalValue()
{
    if (!canRevertToOriginalValue())
        return;
    const qint64 row = *rowForSelection();
    VUKFieldEntry &arb = m_rows[row].arbitrator;
    arb.setValue(arb.originalValue());
    arb.setMarkedState(0);
    arb.setAuditState(0);
    arb.setValidationState(VUKFieldEntry::Valid);
    validateEntry(arb);
    // The original value is put back even if it breaks a rule; it is then stored as overridden so
    // that it does not hold up the document.
    if (arb.validationState() == VUKFieldEntry::Invalid)
        arb.setValidationState(VUKFieldEntry::Overridden);
    decide(row, Decision::WithKeyerValues);
}

void VUKArbitrateRecordsModel::acceptField()
{
    const auto row = rowForSelection();
    if (!row)
        return;
    // This is a toggle, so accepting a field that is already overridden removes the override and
    // checks the value again.
    toggleOverride(*row);
    moveOnAfterDecision();
}

void VUKArbitrateRecordsModel::acceptKeyer(int side, bool byClick)
{
    const auto row = rowForSelection();
    if (!row)
        return;
    const VUKFieldEntry keyer = m_rows.at(*row).entry(side);
    VUKFieldEntry &arb = m_rows[*row].arbitrator;
    arb.setValue(keyer.value());
    // The keyer's original value comes along only with a click; taken any other way, the
    // arbitrator's entry keeps its own.
    if (byClick)
        arb.setOriginalValue(keyer.originalValue());
    // The keyer's mark comes along; a value taken empty and unmarked is
    // marked blank.
    arb.setMarkedState(keyer.markedState() != 0 ? keyer.markedState() : arb.value().isEmpty() ? 1 : 0);
    // A value the keyer had overridden is taken with its override and is not checked again.
    if (keyer.validationState() == VUKFieldEntry::Overridden) {
        arb.setValidationState(VUKFieldEntry::Overridden);
        arb.setToolTip(QStringLiteral(""));
    } else {
        arb.setValidationState(VUKFieldEntry::Valid);
        validateEntry(arb);
    }
    decide(*row, Decision::WithKeyerValues);
    // An invalid value keeps the selection where it is, so that the arbitrator can deal with it at
    // once.
    if (arb.validationState() != VUKFieldEntry::Invalid)
        moveOnAfterDecision();
}

void VUKArbitrateRecordsModel::markCell(qint32 mark)
{
    const auto row = rowForSelection();
    if (!row)
        return;
    VUKFieldEntry &entry = m_rows[*row].arbitrator;
    // Works as a switch on whether there is any mark, not on which one: a field marked 1 and
    // called with 2 ends without a mark. Setting a mark empties the value.
    if (entry.markedState() == 0) {
        entry.setMarkedState(mark);
        entry.setValidationState(VUKFieldEntry::Valid);
        entry.setValue(QStringLiteral(""));
        entry.setToolTip(QStringLiteral(""));
    } else {
        entry.setMarkedState(0);
        // The mark had emptied the value, so where the keyers disagree the field becomes invalid
        // again here.
        validateEntry(entry);
    }
    decide(*row, Decision::WithKeyerValues);
    moveOnAfterDecision();
}

QString VUKArbitrateRecordsModel::copySelected() const
{
    const auto row = rowForSelection();
    return row ? m_rows.at(*row).entry(m_selectedColumn).value() : QString();
}

QString VUKArbitrateRecordsModel::cutSelected()
{
    const QString text = copySelected();
    // A keyer's cell is only copied from. In the arbitrator's cell the cut runs as a manual edit,
    // with the same check and the same stored decision as typing.
    if (m_selectedColumn == VUKArbitrationGridRow::Arbitrator && !text.isEmpty())
        setArbitratorValue(m_selectedRow, QStringLiteral(""), true);
    return text;
}

void VUKArbitrateRecordsModel::pasteIntoSelected(const QString &text)
{
    // Text goes into the arbitrator's cell alone; with a keyer's cell or a label selected the call
    // does nothing.
    if (m_selectedColumn == VUKArbitrationGridRow::Arbitrator && rowForSelection())
        setArbitratorValue(m_selectedRow, text, true);
}

void VUKArbitrateRecordsModel::clearField()
{
    // Pasting empty text brings the same column test and the same stored decision with it.
    pasteIntoSelected(QStringLiteral(""));
}

void VUKArbitrateRecordsModel::clearRecord()
{
    if (m_selectedColumn != VUKArbitrationGridRow::Arbitrator)
        return;
    // Each row is checked and stored as a decision of its own. The outcomes are dropped, so no
    // question about invalid values is asked.
    for (qint64 row = 0; row < m_rows.size(); ++row)
        setArbitratorValue(row, QStringLiteral(""), true);
}

// ---- Completeness and the end of a document -------------------------------------------------

std::optional<VUKArbitrateRecordsModel::Incomplete> VUKArbitrateRecordsModel::completenessFailure() const
{
    // Walks the records in flat order and answers the first one that holds up the document, so the
    // index can go straight to selectRecord.
    qint64 index = 0;
    for (const VUKArbitrationSectionItem &section : m_sections) {
        for (const VUKArbitrationRecordItem &item : section.records) {
            // The shown record's status is what leaving it now would give.
            std::optional<VUKArbitrationRecordItem::Status> status = item.arbitrateStatus;
            if (m_selected && index == m_currentRecord)
                status
                    = hasGridInvalidData() ? VUKArbitrationRecordItem::Attention : VUKArbitrationRecordItem::Arbitrated;
            const bool unsettled = !status || *status == VUKArbitrationRecordItem::Attention;
            // A record with differences must have been visited and left without invalid fields.
            // One without differences passes unvisited, and fails further down only if its status
            // is Attention.
            if (item.pair->hasDifferences && unsettled)
                return Incomplete{index, QStringLiteral("UnvisitedDiffsExplanation")};
            if (status && *status == VUKArbitrationRecordItem::Attention)
                return Incomplete{index, QStringLiteral("InvalidFieldsExplanation")};
            ++index;
        }
    }
    return std::nullopt;
}

std::optional<VUKArbitrateRecordsModel::Incomplete> VUKArbitrateRecordsModel::checkAllValid()
{
    const std::optional<Incomplete> failure = completenessFailure();
    if (failure) {
        // Shows the failing record and moves to an open cell in it. The result was worked out
        // before, since selecting changes the statuses it depends on.
        selectRecord(failure->record);
        if (!m_reviewMatchingFields)
            navigateToInvalidCell(1);
    }
    return failure;
}

VUKArbitrateRecordsModel::NextStep VUKArbitrateRecordsModel::navigateNext()
{
    // Moves to the next record that wants a look, or else closes the document. The answer tells
    // the caller which of these happened; opening the next document or asking about the submission
    // is left to the caller.
    m_lastIncomplete.reset();
    if (m_selected) {
        const qint64 count = recordCount();
        const bool invalid = hasGridInvalidData();
        for (qint64 next = m_currentRecord + 1; next < count; ++next) {
            // Records without differences are passed over. With record 0 shown, record 1 without
            // and record 2 with differences, a clean grid leads to 2, while an invalid field in
            // the grid or the review of matching fields leads to 1.
            if (record(next)->pair->hasDifferences || invalid || m_reviewMatchingFields) {
                selectRecord(next);
                if (!m_rows.isEmpty())
                    selectCell(0, VUKArbitrationGridRow::Arbitrator);
                if (!m_reviewMatchingFields)
                    navigateToInvalidCell(0);
                return NextStep::SelectedRecord;
            }
        }
    }
    const qint64 docIndex = m_batchInfo.currentDocIndex();
    m_lastIncomplete = checkAllValid();
    if (m_lastIncomplete) {
        // The flag is also taken back, so a document that was complete before does not stay so
        // after a change that left a field open.
        m_batchData.setDocumentCompleteForDocIndex(docIndex, false);
        return NextStep::DocumentIncomplete;
    }
    m_batchData.setDocumentCompleteForDocIndex(docIndex, true);
    // Submitting comes up on the last document only; the others hand over to the next one.
    if (docIndex != m_batchInfo.docCount())
        return NextStep::NextDocument;
    if (m_submitWithoutAsking) {
        autosubmit();
        return NextStep::Submitted;
    }
    return NextStep::AskToSubmit;
}

void VUKArbitrateRecordsModel::autosubmit()
{
    m_batchInfo.setCompleteBatch(true);
    m_batchInfo.setMarkedToSubmit(true);
}

// ---- Navigation ----------------------------------------------------------------------------------

bool VUKArbitrateRecordsModel::rowNeedsAttention(qint64 row) const
{
    const VUKArbitrationGridRow &r = m_rows.at(row);
    // A row is open when its entry is invalid, or when the keyers disagree and the arbitrator has
    // given neither a value nor a mark. A blank mark therefore counts as a decision.
    if (r.arbitrator.validationState() == VUKFieldEntry::Invalid)
        return true;
    return !keyersAgree(r.keyerA.value(), r.keyerB.value()) && r.arbitrator.value().isEmpty()
        && r.arbitrator.markedState() == 0;
}

VUKArbitrateRecordsModel::NavigationResult VUKArbitrateRecordsModel::navigateToInvalidCell(int direction)
{
    // Looks for the next open cell, first in the shown grid and then record by record. Direction
    // -1 goes back, 0 starts at the selected row itself and 1 behind it; 0 also moves forward from
    // there.
    NavigationResult result;
    if (m_currentRecord < 0 && m_rows.isEmpty())
        return result;
    const int step = direction < 0 ? -1 : 1;
    const qint64 records = recordCount();
    const int arbitrator = VUKArbitrationGridRow::Arbitrator;

    // Scans the grid from the selected cell; true when a cell was selected.
    const auto scanGrid = [&](int dir) {
        const qint64 row = std::max<qint64>(m_selectedRow, 0);
        // With row 2 selected the scan starts at row 2 for direction 0, at 3 for 1 and at 1 for
        // -1.
        qint64 candidate = dir == 0 ? row : row + step;
        if (m_rows.isEmpty() || candidate < 0 || candidate >= m_rows.size())
            return false;
        // The review of matching fields stops at each row, open or not. With direction 0 a
        // selected arbitrator cell counts as seen, so the scan takes the row below.
        if (m_reviewMatchingFields) {
            if (dir == 0) {
                if (m_selectedColumn == arbitrator)
                    candidate = row + 1;
                if (candidate >= m_rows.size())
                    return false;
            }
            selectCell(candidate, arbitrator);
            return true;
        }
        for (; candidate >= 0 && candidate < m_rows.size(); candidate += step) {
            if (rowNeedsAttention(candidate)) {
                selectCell(candidate, arbitrator);
                return true;
            }
        }
        return false;
    };

    if (scanGrid(direction)) {
        result.moved = true;
        return result;
    }
    qint64 index = m_currentRecord;
    int dir = direction;
    for (;;) {
        index += step;
        // Past either end the search stops with a notice for the user, except during the review of
        // matching fields. recordChanged may already be set by then, as the records on the way
        // were really selected.
        if (index < 0 || (step > 0 && index >= records)) {
            if (!m_reviewMatchingFields)
                result.noticeKey = index < 0 ? QStringLiteral("ReachedBeginning") : QStringLiteral("ReachedEnd");
            return result;
        }
        const VUKArbitrationRecordItem *item = record(index);
        if (!item)
            continue;
        // A record without a status has not been visited yet, so it is opened even without
        // differences.
        const bool needs = item->pair->hasDifferences || !item->arbitrateStatus
            || *item->arbitrateStatus == VUKArbitrationRecordItem::Attention || m_reviewMatchingFields;
        if (!needs)
            continue;
        // This also settles the status of the record being left and rebuilds m_rows, which the
        // scan below reads.
        selectRecord(index);
        if (!m_rows.isEmpty())
            selectCell(step > 0 ? 0 : m_rows.size() - 1, arbitrator);
        // In a new record the first row has to be looked at too. With direction 1 left as it was,
        // the scan would begin at row 1 and miss an open row 0.
        if (dir == 1)
            dir = 0;
        if (!m_reviewMatchingFields)
            result.recordChanged = true;
        if (m_reviewMatchingFields) {
            result.moved = true;
            return result;
        }
        // If this record has no open cell after all, the loop goes on to the next one.
        if (scanGrid(step > 0 ? dir : -1)) {
            result.moved = true;
            return result;
        }
    }
}

VUKArbitrateRecordsModel::KeyMove VUKArbitrateRecordsModel::tabForward()
{
    // Walks the cells left to right and row by row. NavigateNext means that the grid has no
    // further cell: nothing has moved, and the caller decides about the next record.
    if (m_rows.isEmpty())
        return KeyMove::NavigateNext;
    if (m_selectedColumn < VUKArbitrationGridRow::Arbitrator) {
        moveSelection(m_selectedRow, m_selectedColumn + 1);
        return KeyMove::Moved;
    }
    if (m_selectedRow + 1 >= m_rows.size())
        return KeyMove::NavigateNext;
    // Goes through moveSelection because selectCell would send a label to keyer A's cell; tabbing
    // does stop on labels.
    moveSelection(m_selectedRow + 1, VUKArbitrationGridRow::Label);
    return KeyMove::Moved;
}

VUKArbitrateRecordsModel::KeyMove VUKArbitrateRecordsModel::returnDown()
{
    // Keeps the column on the way down. In an empty grid the row is -1, so 0 >= 0 answers
    // NavigateNext there as well.
    if (m_selectedRow + 1 >= m_rows.size())
        return KeyMove::NavigateNext;
    moveSelection(m_selectedRow + 1, m_selectedColumn);
    return KeyMove::Moved;
}

VUKArbitrateRecordsModel::KeyMove VUKArbitrateRecordsModel::tabBackward()
{
    // Not the mirror of tabForward: from a column below 2 the step goes to the arbitrator's cell
    // of the row above, so labels are skipped on the way back.
    if (m_selectedColumn >= 2) {
        moveSelection(m_selectedRow, m_selectedColumn - 1);
        return KeyMove::Moved;
    }
    if (m_selectedRow <= 0)
        return KeyMove::LeaveGrid;
    moveSelection(m_selectedRow - 1, VUKArbitrationGridRow::Arbitrator);
    return KeyMove::Moved;
}

// ---- Presentation -----------------------------------------------------------------------------------

QColor VUKArbitrateRecordsModel::validColor()
{
    return QColor::fromRgbF(1, 1, 1, 1);
}
QColor VUKArbitrateRecordsModel::invalidColor()
{
    return fraction(255, 160, 122);
}
QColor VUKArbitrateRecordsModel::overriddenColor()
{
    return fraction(152, 251, 152);
}
QColor VUKArbitrateRecordsModel::selectedHeaderCellColor()
{
    return fraction(180, 185, 181);
}
QColor VUKArbitrateRecordsModel::selectedRowColor()
{
    const double grey = 205 / 255.0;
    return QColor::fromRgbF(grey, grey, grey, 1);
}

QColor VUKArbitrateRecordsModel::cellBackground(
    qint64 row, int column, bool editable, const QColor &headerColumnColor) const
{
    if (row < 0 || row >= m_rows.size())
        return validColor();
    const bool selected = row == m_selectedRow;
    // The label column has colours of its own and does not show an entry's state; the other
    // columns get theirs from the entry, through the palette.
    if (column == VUKArbitrationGridRow::Label)
        return selected ? selectedHeaderCellColor() : headerColumnColor;
    static const VUKFieldCellColor::Palette palette{
        validColor(), invalidColor(), overriddenColor(), selectedRowColor(), QColor(), QColor()};
    return VUKFieldCellColor::color(m_rows.at(row).entry(column), palette, editable, selected);
}

VUKArbitrationEditorSettings VUKArbitrateRecordsModel::editorSettings(qint64 row) const
{
    // Gathers how the arbitrator's editor behaves for one field. A row outside the grid gets the
    // defaults, and so do the dictionary settings of a field without a picklist.
    VUKArbitrationEditorSettings settings;
    if (row < 0 || row >= m_rows.size())
        return settings;
    // A header field's settings are those of its header row.
    const QString docType = m_batchInfo.currentDocType();
    // The same row number serves as line order in the header's configuration and as column order
    // in a record's, as each grid row stands for one field.
    const VUKCConfigTableTypes table = m_isHeaderRecord ? VUKCConfigTableTypeSingle : VUKCConfigTableTypeTable;
    const VUKCConfigRowTypes rowType = m_isHeaderRecord ? VUKCConfigRowTypeLine : VUKCConfigRowTypeColumn;
    const auto picklist = m_config.propertyForDocType(docType, table, row, rowType, QStringLiteral("picklist"));
    const auto isTrue
        = [](const QString &text) { return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0; };
    if (picklist) {
        settings.dictionary = picklist->value(QStringLiteral("dictionary"));
        settings.multiWord = isTrue(picklist->value(QStringLiteral("multiword")));
        settings.dropDownList = isTrue(picklist->value(QStringLiteral("dropdownlist")));
    }
    const auto single = [&](const char *name) {
        return m_config.singlePropertyForDocType(docType, table, row, rowType, QString::fromLatin1(name));
    };
    const auto number = [&](const char *name, qint64 fallback) {
        // A missing property, a text that is no number and a plain "0" all read as 0 and give the
        // fallback, so a limit of 0 cannot be configured: maxItems "0" becomes 10.
        const qint64 value = single(name).toLongLong();
        return value == 0 ? fallback : value;
    };
    const auto flag = [&](const char *name) {
        return m_config.singleBoolPropertyForDocType(docType, table, row, rowType, QString::fromLatin1(name));
    };
    settings.maxLength = number("maxLength", 32000);
    settings.maxItems = number("maxItems", 10);
    settings.maxMruWords = number("maxMruWords", 10);
    settings.useMru = flag("useMru");
    settings.useQuickKeys = flag("useQuickKeys");
    settings.noSpacesMode = flag("noSpacesMode");
    const QString casing = single("casing");
    // The words are matched without regard to case; an empty or unknown one gives 0.
    settings.casing = casing.compare(QStringLiteral("AUTO"), Qt::CaseInsensitive) == 0 ? 3
        : casing.compare(QStringLiteral("LOWER"), Qt::CaseInsensitive) == 0            ? 2
        : casing.compare(QStringLiteral("UPPER"), Qt::CaseInsensitive) == 0            ? 1
                                                                                       : 0;
    return settings;
}
