#pragma once

#include "VUKWLocalizedStrings.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include <optional>

// What the terms-and-conditions window decides, without its widgets: the
// countries to choose from, the answers to "how did you hear of us", the
// answer as it will be sent, and whether the user may accept yet.
//
// The user may accept once the agreements page has loaded, a country is
// chosen and an answer is complete: a suggested answer is complete when
// chosen (it is sent with an empty text); the "Other" answer only once its
// free text, trimmed, is not empty (it is sent with that text).
// readyToAcceptChanged tells every change of that.
class VUKTermsAndConditionsModel : public QObject {
    Q_OBJECT

public:
    // The code of the answer that stands for a free-text answer.
    static QString customAnswerCode() { return QStringLiteral("Other"); }

    struct Country {
        QString name; // in English
        QString code; // two letters, ISO 3166
    };
    // Every country Qt knows by its two-letter code, named in English and
    // ordered by name, case-insensitively in `sortLocale`; when two codes
    // share a name, the later one is kept.
    static QList<Country> countries(const QLocale &sortLocale = QLocale());
    // The country part of a locale name ("de_DE.UTF-8" -> "DE",
    // "zh_Hant_TW" -> "TW"); empty when it has none ("de", "C").
    static QString countryCodeOfLocaleName(const QString &localeName);

    struct AnswerItem {
        QString title;
        VUKWLocalizedStrings answer;
        bool custom = false; // the "Other" answer: free text
    };
    // The answers menu: the suggested answers in their order, the "Other"
    // answer (the last of them when there are several) last.
    static QList<AnswerItem> answersMenu(const QList<VUKWLocalizedStrings> &answers);

    explicit VUKTermsAndConditionsModel(QObject *parent = nullptr);

    void setSuggestedAnswers(const QList<VUKWLocalizedStrings> &answers);
    const QList<AnswerItem> &answerItems() const { return m_answerItems; }

    // Selects the country of the locale named `localeName` when the list has
    // it; else none.
    void preselectCountry(const QString &localeName);
    void selectCountry(const QString &code);
    QString countryCode() const { return m_countryCode; }

    // Selects the answers menu's item at `index` (-1: none).
    void selectAnswer(int index);
    int selectedAnswer() const { return m_selectedAnswer; }
    // Whether the free-text field is shown (the "Other" item is selected).
    bool customAnswerShown() const { return m_customAnswerShown; }
    void setCustomAnswerText(const QString &text);

    void setAgreementsLoaded(bool loaded);
    bool agreementsLoaded() const { return m_agreementsLoaded; }

    // The answer as it will be sent; none while no answer is complete.
    const std::optional<VUKWLocalizedStrings> &decisionAnswer() const { return m_decisionAnswer; }
    bool readyToAccept() const;

Q_SIGNALS:
    void readyToAcceptChanged(bool ready);
    void customAnswerShownChanged(bool shown);

private:
    // Runs `change` and tells observers when readyToAccept() changed.
    template<typename Change> void changing(Change change);

    QList<AnswerItem> m_answerItems;
    int m_selectedAnswer = -1;
    bool m_customAnswerShown = false;
    QString m_countryCode;
    bool m_agreementsLoaded = false;
    std::optional<VUKWLocalizedStrings> m_decisionAnswer;
};
