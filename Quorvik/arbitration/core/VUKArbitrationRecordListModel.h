#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>

class VUKArbitrateRecordsModel;

// The arbitration list as an item model: one group row per matched section
// (its title; not selectable) with the section's record pairs under it. A
// record row has three columns, named by their identifiers
// (IdentifierRole on the horizontal header): the status image ("IconType";
// DecorationRole, the bundle's "Icon_Arbitration_Conflict" or
// "Icon_Arbitration_Successful" when the bundle holds them, their names in
// StatusImageRole in any case), the title ("RecordType") and the status
// text ("StatusType"), both red while the record needs attention.
//
// The list is the records model's (lent, or none), followed without being
// asked: a list built anew resets the model, a changed status or title
// changes only that record's row.
class VUKArbitrationRecordListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The same role as the keying grids' VUKTableView::ColumnIdentifierRole.
    static constexpr int IdentifierRole = Qt::UserRole + 0x7100;
    // The record's index over all sections (record rows only).
    static constexpr int RecordRole = Qt::UserRole + 1;
    // The name of the status image; empty for none.
    static constexpr int StatusImageRole = Qt::UserRole + 2;
    enum Column { IconColumn = 0, TitleColumn = 1, StatusColumn = 2 };

    explicit VUKArbitrationRecordListModel(QObject *parent = nullptr);

    void setRecordsModel(VUKArbitrateRecordsModel *records);

    // The record row of a record (by its index over all sections); invalid
    // outside the list.
    QModelIndex indexForRecord(qint64 record, int column = TitleColumn) const;
    // The record of a row; -1 for a group row or an invalid index.
    static qint64 recordForIndex(const QModelIndex &index);

    // The image name of a status key; empty when the status has none.
    static QString statusImageName(const QString &statusKey);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Record {
        QString title;
        QString statusKey;
        qint64 flat = 0;
        friend bool operator==(const Record &, const Record &) = default;
    };
    struct Section {
        QString title;
        QList<Record> records;
    };
    QList<Section> snapshot() const;
    // Shows what the records model holds now, with the narrowest signal.
    void follow();

    VUKArbitrateRecordsModel *m_records = nullptr;
    QList<Section> m_shown;
};
