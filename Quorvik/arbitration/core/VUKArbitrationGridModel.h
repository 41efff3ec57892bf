#pragma once

#include "VUKPickListLogic.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>

class VUKArbitrateRecordsModel;
struct VUKArbitrationEditorSettings;

// The field grid of the selected record pair as an item model: one row per
// field, four columns named by their identifiers (IdentifierRole on the
// horizontal header): "headerColumnIdentifier" (the label),
// "leftColumnIdentifier" (keyer A), "rightColumnIdentifier" (keyer B) and
// "arbitratorColumnIdentifier" (the arbitrator's value, the only editable
// column). Roles: the value (DisplayRole; a marked entry shows "Blank" or
// "Illegible" in blue), the raw value (EditRole), the cell colour
// (BackgroundRole, from the records model), a red label while the keyers
// disagree, the arbitrator's failed rule as tool tip, and the keyers'
// differing characters (RedRangesRole: a list of QPoint(start, length)).
//
// A typed value goes to the records model, which validates and stores it;
// a typed value that comes out invalid is announced (`invalidValueTyped`)
// for the view to ask whether to keep it.
//
// The grid reads the records model's rows as they are and follows it without
// being asked, each change with the narrowest signal: a field stored in the
// arbitrator's batch data, as its notifier announces it (table, line,
// column), changes the one arbitrator's cell the records model maps it to
// (VUKArbitrateRecordsModel::rowOfField()); a moved selection changes the
// rows it leaves and enters; an arbitrator's entry changed without a stored
// decision changes its cell; another record resets the grid. The records
// model's signals carry only what the batch file does not hold.
class VUKArbitrationGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The same role as the keying grids' VUKTableView::ColumnIdentifierRole.
    static constexpr int IdentifierRole = Qt::UserRole + 0x7100;
    static constexpr int RedRangesRole = Qt::UserRole + 1;

    explicit VUKArbitrationGridModel(QObject *parent = nullptr);

    void setRecordsModel(VUKArbitrateRecordsModel *records);
    // The label column's colour on rows other than the selected one.
    void setHeaderColumnColor(const QColor &color) { m_headerColor = color; }

    // The field editor's settings of the arbitrator's cell.
    static VUKEntryControlSettings entryControlSettings(const VUKArbitrationEditorSettings &settings);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // A typed value of the row's arbitrator cell is invalid.
    void invalidValueTyped(int row);

private:
    // What the records model shows now: its shape becomes the grid's, with a
    // reset when it is another one.
    void showRecord();
    void fieldChanged(qint64 tableId, qint64 lineOrder, qint64 columnIndex);
    void selectedCellMoved();
    void arbitratorEntryChanged(qint64 row);
    void rowChanged(qint64 row, int firstColumn, int lastColumn);
    void disconnectRecords();

    // Null from the start of the records model's destruction on: views that
    // follow its other models' signals then may still ask for cells.
    QPointer<VUKArbitrateRecordsModel> m_records;
    QList<QMetaObject::Connection> m_connections;
    QColor m_headerColor{Qt::lightGray};
    // The shape shown since the last reset: whether a record is selected,
    // which one and its number of rows; and the row shown selected.
    bool m_selected = false;
    qint64 m_record = -1;
    int m_rowCount = 0;
    qint64 m_selectedRow = -1;
};
