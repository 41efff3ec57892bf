#pragma once

#include "VUKDownloadImageSetDialogModel.h"

#include <QAbstractTableModel>

// The rows of one tab of the download dialog for its table view: the
// projects of the dialog model's list, one column per identifier of
// VUKDownloadImageSetDialogModel::columnIdentifiers(). Display role: the
// cell's text (a number for "ImageSets"); "ImageSetType" has no text: for a
// project with sets to arbitrate it shows the mark ("images/asterisk.svg" of
// the bundle, drawn sharp at any size) with a tip and an accessible name that
// say so, for any other project nothing. Every other cell's tip is the row's.
// reload() tells the view that the whole list was rebuilt. Main thread only
// (the mark is an icon).
class VUKDownloadProjectsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { ColumnIdentifierRole = Qt::UserRole + 1 };

    VUKDownloadProjectsTableModel(
        VUKDownloadImageSetDialogModel &model, VUKDownloadImageSetDialogModel::Tab tab, QObject *parent = nullptr);

    VUKDownloadImageSetDialogModel::Tab tab() const { return m_tab; }
    // The column of an identifier; -1 for none.
    static int columnOf(const QString &identifier);

    // Rebuilds the tab's list in the dialog model and resets the view.
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    VUKDownloadImageSetDialogModel &m_model;
    VUKDownloadImageSetDialogModel::Tab m_tab;
};
