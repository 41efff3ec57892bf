#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// What a reviewer said about one image set the user keyed, identified by
// the pair of its keyer and reviewer batch ids. One JSON object serves the
// keying service's replies (the feedback list and the details of one
// feedback) and the application's files:
//
//   property         JSON member                kind      default
//   projectName      "projectName"              text      ""
//   imageSetName     "imageSetName"             text      ""
//   imageCount       "imageCount"               number    0
//   difficulty       "difficulty"               number    none
//   language         "language"                 text      none
//   keyerBatchId     "keyerBatchInstanceId"     number    0
//   submitDate       "submitDate"               date      distantPast()
//   reviewerBatchId  "reviewerBatchInstanceId"  number    0
//   reviewDate       "reviewDate"               date      distantPast()
//   HTMLBody         "body"                     text      none
//
// A member is taken into its property only when its value is of the kind the
// table gives: the three counts and ids as whole numbers from 0 up (other
// numbers would not come back exactly), dates as texts of the form
// "yyyy-MM-ddTHH:mm:ss" with "Z" or an offset "+hh:mm"/"-hh:mm". Every other
// member (unknown, or known but of another kind) is kept in
// `undefinedJSONData` and written back unchanged, so a record read and
// written again keeps every member of its object; dates are written in UTC
// with "Z", numbers as numbers.
//
// A plain value: copy it to hand it to another thread.
class VUKWReviewFeedback {
public:
    // A record with the defaults of the table.
    VUKWReviewFeedback();

    // The record of a JSON object; none for data that is not JSON or whose
    // top level is not an object.
    static std::optional<VUKWReviewFeedback> feedbackWithJSONData(const QByteArray &data);
    // One record for each element of a JSON array that is an object, in
    // order (other elements are skipped); none for data that is not JSON or
    // whose top level is not an array.
    static std::optional<QList<VUKWReviewFeedback>> feedbacksWithJSONData(const QByteArray &data);
    static VUKWReviewFeedback feedbackWithJSONProperties(const QJsonObject &properties);
    // The record as one compact JSON object.
    QByteArray JSONRepresentation() const;
    QJsonObject JSONObject() const;

    // The date a record has before any is read: 0001-01-01T00:00:00Z.
    static QDateTime distantPast();

    // True when the record holds the details' HTML body (the list's records
    // do not).
    bool hasDetails() const { return !m_HTMLBody.isNull(); }

    const QString &projectName() const { return m_projectName; }
    void setProjectName(const QString &projectName) { m_projectName = projectName; }
    const QString &imageSetName() const { return m_imageSetName; }
    void setImageSetName(const QString &imageSetName) { m_imageSetName = imageSetName; }
    std::uint64_t imageCount() const { return m_imageCount; }
    void setImageCount(std::uint64_t imageCount) { m_imageCount = imageCount; }
    // The number as it was read (a whole or a real number); invalid for none.
    const QVariant &difficulty() const { return m_difficulty; }
    void setDifficulty(const QVariant &difficulty) { m_difficulty = difficulty; }
    // Null for none.
    const QString &language() const { return m_language; }
    void setLanguage(const QString &language) { m_language = language; }
    std::uint64_t keyerBatchId() const { return m_keyerBatchId; }
    void setKeyerBatchId(std::uint64_t keyerBatchId) { m_keyerBatchId = keyerBatchId; }
    const QDateTime &submitDate() const { return m_submitDate; }
    void setSubmitDate(const QDateTime &submitDate) { m_submitDate = submitDate; }
    std::uint64_t reviewerBatchId() const { return m_reviewerBatchId; }
    void setReviewerBatchId(std::uint64_t reviewerBatchId) { m_reviewerBatchId = reviewerBatchId; }
    const QDateTime &reviewDate() const { return m_reviewDate; }
    void setReviewDate(const QDateTime &reviewDate) { m_reviewDate = reviewDate; }
    // The details' HTML, as the reviewer's service sent it: untrusted
    // content. Null for none.
    const QString &HTMLBody() const { return m_HTMLBody; }
    void setHTMLBody(const QString &HTMLBody) { m_HTMLBody = HTMLBody; }
    // The members of the object read that no property took.
    const QJsonObject &undefinedJSONData() const { return m_undefinedJSONData; }
    void setUndefinedJSONData(const QJsonObject &undefinedJSONData) { m_undefinedJSONData = undefinedJSONData; }

private:
    QString m_projectName;
    QString m_imageSetName;
    std::uint64_t m_imageCount = 0;
    QVariant m_difficulty;
    QString m_language;
    std::uint64_t m_keyerBatchId = 0;
    QDateTime m_submitDate;
    std::uint64_t m_reviewerBatchId = 0;
    QDateTime m_reviewDate;
    QString m_HTMLBody;
    QJsonObject m_undefinedJSONData;
};
