#pragma once

#include <QString>

// One answer of a review the user submits: the chosen option's id (the
// service takes a 16-bit number: SubmitReview refuses an id that does not
// fit) and the text the user added, or null. The application makes these.
// An immutable value like the other records.
class VUKWReviewResponse {
public:
    VUKWReviewResponse(qint64 reviewOptionId, QString comment);

    qint64 reviewOptionId() const { return m_reviewOptionId; }
    const QString &comment() const { return m_comment; }

    QString debugDescription() const;

private:
    qint64 m_reviewOptionId;
    QString m_comment;
};
