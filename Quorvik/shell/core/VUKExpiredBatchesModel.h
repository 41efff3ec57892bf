#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

// The image sets removed because they expired: one row per set with the keys
// "ImageSetId" (the set's name) and "ProjectName", shown as two columns.
// Read-only for views; rows change only through addExpiredBatch() and
// cleanExpiredBatches().
class VUKExpiredBatchesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static const QString ImageSetIdKey; // "ImageSetId"
    static const QString ProjectNameKey; // "ProjectName"
    enum Column { ImageSetIdColumn = 0, ProjectNameColumn = 1 };

    explicit VUKExpiredBatchesModel(QObject *parent = nullptr);

    void addExpiredBatch(const QString &batchName, const QString &projectName);
    void cleanExpiredBatches();
    QList<QVariantMap> expiredBatches() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QVariantMap> m_rows;
};
