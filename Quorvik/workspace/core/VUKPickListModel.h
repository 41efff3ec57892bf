#pragma once

#include "VUKPickListLogic.h"

#include <QAbstractTableModel>
#include <QStringList>

// The pick list's rows: the quick-key label ("Index") and the item ("Title").
// Filled whole for each typed text; the list view only shows it.
class VUKPickListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IndexColumn = 0, TitleColumn = 1, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every item (one reset) and the settings the labels follow.
    void setItems(const QStringList &items, const VUKEntryControlSettings &settings);
    void removeAllItems();
    const QStringList &items() const { return m_items; }
    // The column identifiers, "Index" and "Title".
    static QString columnIdentifier(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_items;
    VUKEntryControlSettings m_settings;
};
