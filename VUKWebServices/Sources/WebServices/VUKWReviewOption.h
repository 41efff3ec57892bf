#pragma once

#include <QString>

// One answer option of the review survey of a project, as GetReviewOptions
// lists it: its id and place (16-bit numbers on the wire), whether it
// excludes the other options, whether it takes a comment, and its text in
// the six languages of the application (null where the service sent none).
// An immutable value like the other records.
class VUKWReviewOption {
public:
    VUKWReviewOption(qint64 reviewOptionID, qint64 optionOrder, bool exclusiveFlag, bool commentFlag,
        QString optionTextEnglish, QString optionTextFrench, QString optionTextGerman, QString optionTextItalian,
        QString optionTextSpanish, QString optionTextSwedish);

    qint64 reviewOptionID() const { return m_reviewOptionID; }
    qint64 optionOrder() const { return m_optionOrder; }
    bool exclusiveFlag() const { return m_exclusiveFlag; }
    bool commentFlag() const { return m_commentFlag; }
    const QString &optionTextEnglish() const { return m_optionTextEnglish; }
    const QString &optionTextFrench() const { return m_optionTextFrench; }
    const QString &optionTextGerman() const { return m_optionTextGerman; }
    const QString &optionTextItalian() const { return m_optionTextItalian; }
    const QString &optionTextSpanish() const { return m_optionTextSpanish; }
    const QString &optionTextSwedish() const { return m_optionTextSwedish; }

    QString debugDescription() const;

private:
    qint64 m_reviewOptionID;
    qint64 m_optionOrder;
    bool m_exclusiveFlag;
    bool m_commentFlag;
    QString m_optionTextEnglish;
    QString m_optionTextFrench;
    QString m_optionTextGerman;
    QString m_optionTextItalian;
    QString m_optionTextSpanish;
    QString m_optionTextSwedish;
};
