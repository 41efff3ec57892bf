#include "VUKArbitrationGridModel.h"

#include "VUKArbitrateRecordsModel.h"
#include "VUKBatchNotifier.h"
#include "VUKBundle.h"

#include <QBrush>
#include <QPoint>

namespace {

using Row = VUKArbitrationGridRow;

QVariantList redRanges(const QList<VUKArbitrationRange> &ranges)
{
    QVariantList list;
    for (const VUKArbitrationRange &range : ranges)
        list.append(QPoint(int(range.start), int(range.length)));
    return list;
}

} // namespace

VUKArbitrationGridModel::VUKArbitrationGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void VUKArbitrationGridModel::setRecordsModel(VUKArbitrateRecordsModel *records)
{
    if (m_records) {
        disconnect(m_records, nullptr, this, nullptr);
        disconnect(&m_records->batchNotifier(), nullptr, this, nullptr);
    }
    beginResetModel();
    m_records = records;
    m_shown = snapshot();
    endResetModel();
    if (!records)
        return;
    connect(records, &VUKArbitrateRecordsModel::shownRecordChanged, this, &VUKArbitrationGridModel::follow);
    connect(records, &VUKArbitrateRecordsModel::gridChanged, this, &VUKArbitrationGridModel::follow);
    VUKBatchNotifier &notifier = records->batchNotifier();
    connect(&notifier, &VUKBatchNotifier::fieldChanged, this, &VUKArbitrationGridModel::follow);
    connect(&notifier, &VUKBatchNotifier::linesInserted, this, &VUKArbitrationGridModel::follow);
    connect(&notifier, &VUKBatchNotifier::linesRemoved, this, &VUKArbitrationGridModel::follow);
    // A records model that goes first leaves an empty grid.
    connect(records, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_records = nullptr;
        m_shown = Shown();
        endResetModel();
    });
}

VUKArbitrationGridModel::Shown VUKArbitrationGridModel::snapshot() const
{
    Shown shown;
    if (!m_records)
        return shown;
    shown.selected = m_records->hasSelection();
    shown.record = m_records->currentRecord();
    const QList<Row> &rows = m_records->rows();
    for (qint64 r = 0; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        std::array<Cell, 4> cells;
        for (int c = 0; c < 4; ++c) {
            const VUKFieldEntry &entry = row.entry(c);
            Cell &cell = cells[c];
            cell.edit = entry.value();
            cell.text = entry.value();
            if (entry.markedState() == VUKFieldEntry::MarkedIllegible)
                cell.text = VUKBundle::text("Illegible");
            else if (entry.markedState() == VUKFieldEntry::MarkedBlank)
                cell.text = VUKBundle::text("Blank");
            if (entry.markedState() != 0)
                cell.foreground = QColor(Qt::blue);
            else if (c == Row::Label && row.keyersDisagree)
                cell.foreground = QColor(Qt::red);
            cell.background = m_records->cellBackground(r, c, c == Row::Arbitrator, m_headerColor);
            if (c == Row::Arbitrator)
                cell.toolTip = entry.toolTip();
            if (c == Row::KeyerA)
                cell.red = redRanges(row.redA);
            if (c == Row::KeyerB)
                cell.red = redRanges(row.redB);
        }
        shown.rows.append(cells);
    }
    return shown;
}

void VUKArbitrationGridModel::follow()
{
    Shown now = snapshot();
    if (now.selected != m_shown.selected || now.record != m_shown.record || now.rows.size() != m_shown.rows.size()) {
        beginResetModel();
        m_shown = std::move(now);
        endResetModel();
        return;
    }
    for (qsizetype r = 0; r < now.rows.size(); ++r) {
        int first = -1;
        int last = -1;
        for (int c = 0; c < 4; ++c) {
            if (now.rows.at(r)[c] == m_shown.rows.at(r)[c])
                continue;
            if (first < 0)
                first = c;
            last = c;
        }
        if (first < 0)
            continue;
        m_shown.rows[r] = now.rows.at(r);
        Q_EMIT dataChanged(index(int(r), first), index(int(r), last));
    }
}

VUKEntryControlSettings VUKArbitrationGridModel::entryControlSettings(const VUKArbitrationEditorSettings &settings)
{
    VUKEntryControlSettings control;
    if (!settings.dictionary.isEmpty())
        control.dictionaries.append(settings.dictionary);
    control.multiwordPicklist = settings.multiWord;
    control.dropDownList = settings.dropDownList;
    control.maxTextLen = settings.maxLength;
    control.maxListItems = settings.maxItems;
    control.maxMruWords = settings.maxMruWords;
    control.useMRU = settings.useMru;
    control.useQuickKeys = settings.useQuickKeys;
    control.noSpaces = settings.noSpacesMode;
    control.showMore = true;
    control.controlCase = settings.casing;
    return control;
}

int VUKArbitrationGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.rows.size());
}

int VUKArbitrationGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant VUKArbitrationGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Cell &cell = m_shown.rows.at(index.row())[index.column()];
    switch (role) {
    case Qt::DisplayRole: return cell.text;
    case Qt::EditRole: return cell.edit;
    case Qt::BackgroundRole: return QBrush(cell.background);
    case Qt::ForegroundRole: return cell.foreground.isValid() ? QVariant(QBrush(cell.foreground)) : QVariant();
    case Qt::ToolTipRole: return cell.toolTip.isEmpty() ? QVariant() : QVariant(cell.toolTip);
    case RedRangesRole: return cell.red.isEmpty() ? QVariant() : QVariant(cell.red);
    default: return {};
    }
}

QVariant VUKArbitrationGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const identifiers[]
        = {"headerColumnIdentifier", "leftColumnIdentifier", "rightColumnIdentifier", "arbitratorColumnIdentifier"};
    static const char *const titles[] = {"", "MatchKeyerA", "MatchKeyerB", "Arbitrator"};
    if (orientation != Qt::Horizontal || section < 0 || section >= 4)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == IdentifierRole)
        return QString::fromLatin1(identifiers[section]);
    if (role == Qt::DisplayRole)
        return section == 0 ? QString() : VUKBundle::text(titles[section]);
    return {};
}

bool VUKArbitrationGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_records || role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || index.column() != Row::Arbitrator)
        return false;
    m_records->selectCell(index.row(), Row::Arbitrator);
    const auto outcome = m_records->setArbitratorValue(index.row(), value.toString(), true);
    if (outcome == VUKArbitrateRecordsModel::EditOutcome::AskToKeepInvalid)
        Q_EMIT invalidValueTyped(index.row());
    return outcome != VUKArbitrateRecordsModel::EditOutcome::Ignored;
}

Qt::ItemFlags VUKArbitrationGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return index.column() == Row::Arbitrator ? flags | Qt::ItemIsEditable : flags;
}
