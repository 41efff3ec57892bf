#pragma once

#include "VUKPickListLogic.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

#include <array>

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
// for the view to ask whether to keep it. The grid follows the records model
// without being asked: another record resets it; a decision the arbitrator's
// batch notifier announces, a moved selection or an edit that begins change
// only the cells whose look changed.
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
    struct Cell {
        QString text;
        QString edit;
        QColor background;
        QColor foreground;
        QString toolTip;
        QVariantList red;
        friend bool operator==(const Cell &, const Cell &) = default;
    };
    struct Shown {
        bool selected = false;
        qint64 record = -1;
        QList<std::array<Cell, 4>> rows;
    };
    Shown snapshot() const;
    // Shows what the records model holds now, with the narrowest signal.
    void follow();

    VUKArbitrateRecordsModel *m_records = nullptr;
    QColor m_headerColor{Qt::lightGray};
    Shown m_shown;
};
