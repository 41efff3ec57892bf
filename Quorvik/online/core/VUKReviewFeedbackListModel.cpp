/*
 * Turns each new list of feedbacks into row-level view signals, so that views keep selection and
 * scroll position through ordinary changes. Rows are matched by identity first and then by their
 * fields, and the model's own copy ends up equal to the list handed in. Cells and headings are
 * computed on request from that copy and from texts looked up by key. Views may read the copy at
 * each signal, so rows come and go only between the matching begin and end calls.
 */
#include "VUKReviewFeedbackListModel.h"

#include "VUKBundle.h"
#include "VUKReviewFeedbackStorage.h"

#include <QLocale>

namespace {

// Compares the whole JSON objects, so a feedback whose ids are the same but whose details have
// arrived counts as changed.
bool sameFields(const VUKWReviewFeedback &a, const VUKWReviewFeedback &b)
{
    return a.JSONObject() == b.JSONObject();
}

QString dateText(const QDateTime &date)
{
    // An invalid date and distantPast() both give an empty cell.
    if (!date.isValid() || date == VUKWReviewFeedback::distantPast())
        return QString();
    return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

// Example: rows A, B, C and a new list A, C, D. B is removed as row 1, A and C match the start of
// the new list, and D is inserted as row 2.
void VUKReviewFeedbackListModel::setFeedbacks(const QList<VUKWReviewFeedback> &feedbacks)
{
    // Rows the new list no longer holds go, from the last up.
    for (int row = int(m_feedbacks.size()) - 1; row >= 0; --row) {
        const bool kept = std::any_of(feedbacks.cbegin(), feedbacks.cend(), [&](const VUKWReviewFeedback &f) {
            return VUKReviewFeedbackStorage::isSameFeedback(f, m_feedbacks.at(row));
        });
        if (!kept) {
            beginRemoveRows(QModelIndex(), row, row);
            m_feedbacks.removeAt(row);
            endRemoveRows();
        }
    }
    // What is left must be the start of the new list, else the order changed.
    bool prefix = m_feedbacks.size() <= feedbacks.size();
    for (qsizetype i = 0; prefix && i < m_feedbacks.size(); ++i)
        prefix = VUKReviewFeedbackStorage::isSameFeedback(m_feedbacks.at(i), feedbacks.at(i));
    if (!prefix) {
        beginResetModel();
        m_feedbacks = feedbacks;
        endResetModel();
        return;
    }
    // From here on, row n is the same feedback in both lists, so only the fields need comparing.
    for (int row = 0; row < int(m_feedbacks.size()); ++row) {
        if (!sameFields(m_feedbacks.at(row), feedbacks.at(row))) {
            m_feedbacks[row] = feedbacks.at(row);
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
        }
    }
    if (feedbacks.size() > m_feedbacks.size()) {
        beginInsertRows(QModelIndex(), int(m_feedbacks.size()), int(feedbacks.size()) - 1);
        m_feedbacks.append(feedbacks.mid(m_feedbacks.size()));
        endInsertRows();
    }
}

std::optional<VUKWReviewFeedback> VUKReviewFeedbackListModel::feedbackAtRow(int row) const
{
    if (row < 0 || row >= m_feedbacks.size())
        return std::nullopt;
    return m_feedbacks.at(row);
}

int VUKReviewFeedbackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_feedbacks.size());
}

int VUKReviewFeedbackListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VUKReviewFeedbackListModel::data(const QModelIndex &index, int role) const
{
    // Refuses an index that is invalid, of another model or out of range, so at() below gets a row
    // within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const VUKWReviewFeedback &feedback = m_feedbacks.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ProjectColumn: return feedback.projectName();
        case ImageSetColumn: return feedback.imageSetName();
        case ImageCountColumn: return QVariant::fromValue<qulonglong>(feedback.imageCount());
        case SubmitDateColumn: return dateText(feedback.submitDate());
        case ReviewDateColumn: return dateText(feedback.reviewDate());
        case ReadColumn:
            return VUKBundle::text(
                feedback.hasDetails() ? QStringLiteral("FeedbackRead") : QStringLiteral("FeedbackUnread"));
        default: return QVariant();
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == ImageCountColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant VUKReviewFeedbackListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QVariant();
    // The order must follow the Column enum, since the section number is the index; a new column
    // needs its key at the same position.
    static const char *const keys[ColumnCount] = {"FeedbackColumnProject", "FeedbackColumnImageSet",
        "FeedbackColumnImages", "FeedbackColumnSubmitted", "FeedbackColumnReviewed", "FeedbackColumnRead"};
    return VUKBundle::text(QString::fromLatin1(keys[section]));
}
