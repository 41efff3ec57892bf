#pragma once

#include "VUKError.h"
#include "VUKImageSetFolder.h"

#include <QList>
#include <QSet>
#include <QString>

// What the submission survey decides, without widgets: the answers of the
// project's "reviewanswers.xml" (exclusive ones, of which one may be chosen,
// then inclusive ones, of which any number may), which are chosen, the
// explanation an answer may ask for, and the answers file
// "reviewfeedback.xml" written into the set's batch folder on submit.
//
// Choosing an exclusive answer turns every other answer off; choosing an
// inclusive one turns the exclusive one off. An explanation can be typed
// exactly while its answer is chosen; (un)choosing an answer clears it.
//
// Answers are identified by their code. An answer without texts is left
// out; one without a code (or with a code that is no integer of the
// service's 16 bits) is shown but cannot be chosen. A survey without answers
// is not shown at all: nothing could end it.
class VUKSubmissionSurveyModel {
public:
    struct Answer {
        qint64 code = 0; // 0: cannot be chosen
        QString title;
        bool exclusive = false;
        bool asksForExplanation = false;
        bool chosen = false;
        bool explanationEnabled = false;
        QString explanation;
    };

    static QString answersFileName() { return QStringLiteral("reviewanswers.xml"); }
    static QString feedbackFileName() { return VUKImageSetFolder::surveyAnswersFileName(); }

    // Reads "reviewanswers.xml" in `projectFolder`; `language` picks each
    // answer's title (that language's text, else English, else the first
    // non-empty one). A missing or unreadable file gives no answers.
    void reload(const QString &projectFolder, const QString &language);
    // The same from a document's bytes.
    void reloadFromDocument(const QByteArray &document, const QString &language);

    const QList<Answer> &answers() const { return m_answers; }
    bool hasAnswers() const { return !m_answers.isEmpty(); }
    // The row of the first inclusive answer (the number of exclusive ones).
    int firstInclusiveRow() const { return m_firstInclusiveRow; }

    // The user turned the answer with `code` on or off; ignored for code 0
    // and unknown codes.
    void answerChecked(qint64 code, bool on);
    void setExplanation(qint64 code, const QString &text);

    // The codes chosen now.
    QSet<qint64> chosenCodes() const;
    // The submit button: at least one answer chosen.
    bool canSubmit() const { return !chosenCodes().isEmpty(); }

    // The answers file for the chosen answers: "Answers" with the xsi and xsd
    // namespace declarations, "ActualAnswerCodes" with one "ActualAnswer" per
    // chosen code; "SpecifyText" for an answer that asks for an explanation
    // (present also when empty), its text escaped once before the writer
    // escapes it again, as the service reads it.
    QByteArray feedbackDocument() const;
    // Writes it atomically into `batchFolder`; false with the application
    // error 'wrf!' (and the cause beneath it) when it cannot be written.
    bool writeFeedback(const QString &batchFolder, VUKError *error) const;

private:
    Answer *find(qint64 code);
    static void clearExplanation(Answer &answer, bool enabled);

    QList<Answer> m_answers;
    int m_firstInclusiveRow = 0;
};
