#pragma once

#include "VUKWReviewFeedback.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the review feedback pane: one per feedback, in the store's
// order, read-only. Columns: project, image set, images, submitted,
// reviewed, and whether the details were read. setFeedbacks is the one way
// the rows change; it tells the views only what changed (removed rows,
// appended rows, changed cells), and resets only when the order itself
// changed.
class VUKReviewFeedbackListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        ProjectColumn,
        ImageSetColumn,
        ImageCountColumn,
        SubmitDateColumn,
        ReviewDateColumn,
        ReadColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    const QList<VUKWReviewFeedback> &feedbacks() const { return m_feedbacks; }
    void setFeedbacks(const QList<VUKWReviewFeedback> &feedbacks);
    // None for a row outside the list.
    std::optional<VUKWReviewFeedback> feedbackAtRow(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<VUKWReviewFeedback> m_feedbacks;
};
