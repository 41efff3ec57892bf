/*
 * Shows a records model as a two-level tree, answering views from a private copy, m_shown, rather
 * than from the source. The source's signals lead to follow(), which takes a fresh snapshot(),
 * compares it with the copy and announces either a reset or the single rows that changed. The copy
 * is replaced inside a reset or altered right before dataChanged, so views are told of each
 * change. An index finds its section again through its internal id.
 */
#include "VUKArbitrationRecordListModel.h"

#include "VUKArbitrateRecordsModel.h"
#include "VUKArbitrationIcons.h"
#include "VUKBundle.h"

#include <QBrush>
#include <QFont>
#include <QIcon>

namespace {

// Group rows carry 0 as internal id, record rows their section + 1.
constexpr quintptr kGroupId = 0;

} // namespace

VUKArbitrationRecordListModel::VUKArbitrationRecordListModel(QObject *parent) : QAbstractItemModel(parent)
{
}

void VUKArbitrationRecordListModel::setRecordsModel(VUKArbitrateRecordsModel *records)
{
    // Also drops the destroyed handler set below; otherwise deleting a former records model later
    // would empty the list of its successor, and setting the same model twice would connect it
    // twice.
    if (m_records)
        disconnect(m_records, nullptr, this, nullptr);
    beginResetModel();
    m_records = records;
    // snapshot() reads m_records, so the pointer has to be set first; without a records model the
    // copy becomes empty.
    m_shown = snapshot();
    endResetModel();
    if (!records)
        return;
    connect(records, &VUKArbitrateRecordsModel::listChanged, this, &VUKArbitrationRecordListModel::follow);
    connect(records, &VUKArbitrateRecordsModel::recordStatusChanged, this, &VUKArbitrationRecordListModel::follow);
    // A records model that goes first leaves an empty list.
    connect(records, &QObject::destroyed, this, [this] {
        // destroyed is emitted by the QObject destructor, when the derived part of the records
        // model is already gone, so the copy is cleared without asking the model for its sections.
        beginResetModel();
        m_records = nullptr;
        m_shown.clear();
        endResetModel();
    });
}

QList<VUKArbitrationRecordListModel::Section> VUKArbitrationRecordListModel::snapshot() const
{
    QList<Section> sections;
    if (!m_records)
        return sections;
    // Runs on across sections: with 2 and 3 records the first section holds 0 and 1, the second 2,
    // 3 and 4.
    qint64 flat = 0;
    for (const VUKArbitrationSectionItem &item : m_records->sections()) {
        Section section{item.title, {}};
        for (const VUKArbitrationRecordItem &record : item.records)
            section.records.append({record.title, record.statusKey, flat++});
        sections.append(section);
    }
    return sections;
}

void VUKArbitrationRecordListModel::follow()
{
    const QList<Section> now = snapshot();
    // The shape is the number of sections and the number of records in each. Going from 2 and 3
    // records to 3 and 2 is a reset although the total stays 5, since the sections' row counts
    // change.
    bool sameShape = now.size() == m_shown.size();
    for (qsizetype s = 0; sameShape && s < now.size(); ++s)
        sameShape = now.at(s).records.size() == m_shown.at(s).records.size();
    if (!sameShape) {
        beginResetModel();
        m_shown = now;
        endResetModel();
        return;
    }
    // With the same shape each position keeps its flat index, so a record compares unequal here
    // just for a new title or status.
    for (qsizetype s = 0; s < now.size(); ++s) {
        if (now.at(s).title != m_shown.at(s).title) {
            m_shown[s].title = now.at(s).title;
            const QModelIndex group = index(int(s), 0);
            Q_EMIT dataChanged(group, group);
        }
        const QModelIndex group = index(int(s), 0);
        for (qsizetype r = 0; r < now.at(s).records.size(); ++r) {
            if (now.at(s).records.at(r) == m_shown.at(s).records.at(r))
                continue;
            // Stored before the signal, because views call data() in response and would otherwise
            // read the old value. The whole row is announced, as a status bears on image, text and
            // colour.
            m_shown[s].records[r] = now.at(s).records.at(r);
            Q_EMIT dataChanged(index(int(r), IconColumn, group), index(int(r), StatusColumn, group));
        }
    }
}

QModelIndex VUKArbitrationRecordListModel::indexForRecord(qint64 record, int column) const
{
    for (qsizetype s = 0; s < m_shown.size(); ++s) {
        const QList<Record> &records = m_shown.at(s).records;
        // Flat indexes are consecutive within a section, so the distance from its first record is
        // the row: record 3 in sections of 2 and 3 is row 1 of section 1. Empty sections are
        // passed over, as first() and last() need an element.
        if (!records.isEmpty() && record >= records.first().flat && record <= records.last().flat)
            return index(int(record - records.first().flat), column, index(int(s), 0));
    }
    return {};
}

qint64 VUKArbitrationRecordListModel::recordForIndex(const QModelIndex &index)
{
    // Asks the index's own model, so the index of a proxy that passes roles on works too. Group
    // rows answer RecordRole with an invalid variant, which becomes -1.
    const QVariant record = index.isValid() ? index.data(RecordRole) : QVariant();
    return record.isValid() ? record.toLongLong() : -1;
}

QString VUKArbitrationRecordListModel::statusImageName(const QString &statusKey)
{
    if (statusKey == QStringLiteral("AttentionStatus"))
        return QStringLiteral("Icon_Arbitration_Conflict");
    if (statusKey == QStringLiteral("ArbitratedStatus"))
        return QStringLiteral("Icon_Arbitration_Successful");
    return {};
}

QModelIndex VUKArbitrationRecordListModel::index(int row, int column, const QModelIndex &parent) const
{
    // Also refuses children below a record row, for which rowCount() is 0.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, kGroupId);
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex VUKArbitrationRecordListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == kGroupId)
        return {};
    // Undoes the + 1 of index(): id 2 leads to group row 1. Column 0 is the one to which
    // rowCount() grants children.
    return createIndex(int(child.internalId() - 1), 0, kGroupId);
}

int VUKArbitrationRecordListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_shown.size());
    if (parent.internalId() != kGroupId || parent.column() != 0)
        return 0;
    return int(m_shown.at(parent.row()).records.size());
}

int VUKArbitrationRecordListModel::columnCount(const QModelIndex &) const
{
    return 3;
}

QVariant VUKArbitrationRecordListModel::data(const QModelIndex &index, int role) const
{
    // Makes sure that the index is this model's and within the present rows, which the at() calls
    // below rely on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (index.internalId() == kGroupId) {
        const Section &section = m_shown.at(index.row());
        if (role == Qt::DisplayRole && index.column() == 0)
            return section.title;
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const Record &record = m_shown.at(qsizetype(index.internalId() - 1)).records.at(index.row());
    const bool attention = record.statusKey == QStringLiteral("AttentionStatus");
    switch (role) {
    case RecordRole: return record.flat;
    case StatusImageRole: return statusImageName(record.statusKey);
    case Qt::DisplayRole:
        if (index.column() == TitleColumn)
            return record.title;
        if (index.column() == StatusColumn)
            return VUKBundle::text(record.statusKey.toLatin1());
        return {};
    case Qt::DecorationRole:
        if (index.column() == IconColumn && !statusImageName(record.statusKey).isEmpty()) {
            const QIcon icon = VUKArbitrationIcon(statusImageName(record.statusKey));
            if (!icon.isNull())
                return icon;
        }
        return {};
    case Qt::ForegroundRole:
        if (attention && index.column() != IconColumn)
            return QBrush(Qt::red);
        return {};
    default: return {};
    }
}

QVariant VUKArbitrationRecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // In the order of the Column enum, as the section number selects the identifier.
    static const char *const identifiers[] = {"IconType", "RecordType", "StatusType"};
    if (orientation != Qt::Horizontal || section < 0 || section >= 3)
        return {};
    if (role == IdentifierRole)
        return QString::fromLatin1(identifiers[section]);
    return {};
}

Qt::ItemFlags VUKArbitrationRecordListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.internalId() == kGroupId)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
