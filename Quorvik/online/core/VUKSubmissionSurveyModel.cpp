/*
 * Turns the answers XML into a flat list of rows, applies the user's choices and texts to it, and
 * writes the chosen rows out as the feedback XML. A reload comes first: it fills m_answers and
 * drops every earlier choice and explanation. Later changes look their row up by code through
 * find(), and the feedback is built from the same rows at the moment it is asked for.
 */
#include "VUKSubmissionSurveyModel.h"
#include "VUKXmlElements.h"

#include "VUKApplicationError.h"
#include "VUKSafeSave.h"
#include "VUKSafeXmlParser.h"
#include "VUKStringExtensions.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// An answer's title: the text in `language`, else the English one, else the
// first that is not empty.
QString titleOf(xmlNode *strings, const QString &language)
{
    // Fallbacks are only remembered here, since a match in `language` may still follow. With texts
    // for DE and EN and the language "fr", `first` holds the German text, `english` the English
    // one, and the English one is returned.
    QString english;
    QString first;
    for (xmlNode *node = strings->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !xmlStrEqual(node->name, BAD_CAST "LanguageString"))
            continue;
        const QString code = VUKXmlElements::attributeText(node, "LanguageCode");
        const QString text = VUKXmlElements::attributeText(node, "Text");
        if (text.isEmpty())
            continue;
        // An empty `language` must not match an entry whose code is empty too.
        if (!language.isEmpty() && code.compare(language, Qt::CaseInsensitive) == 0)
            return text;
        if (english.isEmpty() && code.compare(QLatin1String("EN"), Qt::CaseInsensitive) == 0)
            english = text;
        if (first.isEmpty())
            first = text;
    }
    return english.isEmpty() ? first : english;
}

qint64 codeOf(const QString &text)
{
    bool isNumber = false;
    // Parsed as 64 bits so that a number too large is seen instead of wrapped: " 12 " gives 12,
    // while "40000" and "abc" give 0, the code that cannot be chosen.
    const qint64 code = text.trimmed().toLongLong(&isNumber);
    if (!isNumber || code < std::numeric_limits<qint16>::min() || code > std::numeric_limits<qint16>::max())
        return 0;
    return code;
}

} // namespace

void VUKSubmissionSurveyModel::reload(const QString &projectFolder, const QString &language)
{
    QFile file(projectFolder + QLatin1Char('/') + answersFileName());
    // A file that cannot be opened is passed on as empty bytes, so the answers of the project
    // loaded before are cleared as well.
    reloadFromDocument(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), language);
}

void VUKSubmissionSurveyModel::reloadFromDocument(const QByteArray &bytes, const QString &language)
{
    // Cleared ahead of the early returns, so that a document that cannot be read leaves no old
    // rows behind.
    m_answers.clear();
    m_firstInclusiveRow = 0;
    if (bytes.isEmpty())
        return;
    const VUKXmlDocument document(VUKSafeXmlParser::readDocument(std::string_view(bytes.constData(), bytes.size())));
    if (!document)
        return;
    xmlNode *root = xmlDocGetRootElement(document.get());
    // The exclusive section is read first wherever it stands in the document, because
    // m_firstInclusiveRow splits the list by position. With two exclusive and three inclusive
    // answers, rows 0 and 1 are exclusive and the split is at 2.
    for (const bool exclusive : {true, false}) {
        xmlNode *section = VUKXmlElements::firstChild(root, exclusive ? "ExclusiveAnswers" : "InclusiveAnswers");
        for (xmlNode *node = section ? section->children : nullptr; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE || !xmlStrEqual(node->name, BAD_CAST "Answer"))
                continue;
            xmlNode *strings = VUKXmlElements::firstChild(node, "AnswerStrings");
            // Only a missing "AnswerStrings" element leaves an answer out; one whose texts are all
            // empty stays, with an empty title.
            if (!strings)
                continue;
            Answer answer;
            answer.code = codeOf(VUKXmlElements::attributeText(node, "AnswerCode"));
            answer.title = titleOf(strings, language);
            answer.exclusive = exclusive;
            answer.asksForExplanation = VUKXmlElements::attributeText(node, "IsOtherSpecify") == QLatin1String("true");
            m_answers.append(answer);
        }
        if (exclusive)
            m_firstInclusiveRow = static_cast<int>(m_answers.size());
    }
}

// The pointer leads into m_answers and holds only until the list is next reloaded. If two rows
// share a code, the first is found.
VUKSubmissionSurveyModel::Answer *VUKSubmissionSurveyModel::find(qint64 code)
{
    // Several rows may carry 0, so it identifies none of them.
    if (code == 0)
        return nullptr;
    const auto found = std::find_if(
        m_answers.begin(), m_answers.end(), [code](const Answer &answer) { return answer.code == code; });
    return found == m_answers.end() ? nullptr : &*found;
}

void VUKSubmissionSurveyModel::clearExplanation(Answer &answer, bool enabled)
{
    answer.explanation.clear();
    answer.explanationEnabled = enabled && answer.asksForExplanation;
}

void VUKSubmissionSurveyModel::answerChecked(qint64 code, bool on)
{
    Answer *answer = find(code);
    if (!answer)
        return;
    answer->chosen = on;
    // Turning an answer off touches no other row, so the survey can return to nothing chosen.
    // Turning on exclusive 1 while inclusive 5 and 6 are on clears both; turning on 5 afterwards
    // clears 1 and leaves 6 as it is.
    for (Answer &other : m_answers) {
        if (&other == answer || !on)
            continue;
        // An exclusive answer turns every other one off; an inclusive one
        // only the exclusive ones.
        if (answer->exclusive || other.exclusive) {
            other.chosen = false;
            clearExplanation(other, false);
        }
    }
    // Runs on every call, so turning on an answer that is already on also empties its typed text.
    clearExplanation(*answer, on);
}

void VUKSubmissionSurveyModel::setExplanation(qint64 code, const QString &text)
{
    Answer *answer = find(code);
    // Text that arrives after the answer was turned off is dropped, so it cannot come back into
    // the feedback.
    if (answer && answer->explanationEnabled)
        answer->explanation = text;
}

QSet<qint64> VUKSubmissionSurveyModel::chosenCodes() const
{
    QSet<qint64> codes;
    for (const Answer &answer : m_answers)
        if (answer.chosen)
            codes.insert(answer.code);
    return codes;
}

QByteArray VUKSubmissionSurveyModel::feedbackDocument() const
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartElement(QStringLiteral("Answers"));
    writer.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    writer.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    writer.writeStartElement(QStringLiteral("ActualAnswerCodes"));
    for (const Answer &answer : m_answers) {
        if (!answer.chosen)
            continue;
        writer.writeEmptyElement(QStringLiteral("ActualAnswer"));
        writer.writeAttribute(QStringLiteral("AnswerCode"), QString::number(answer.code));
        // For the text "a & b" the first escaping gives "a &amp; b" and the writer turns that into
        // "a &amp;amp; b". Dropping either step changes what the reader of the file gets.
        if (answer.asksForExplanation)
            writer.writeAttribute(
                QStringLiteral("SpecifyText"), VUKStringExtensions::stringByEscapingXMLEntities(answer.explanation));
    }
    writer.writeEndElement(); // ActualAnswerCodes
    writer.writeEndElement(); // Answers
    // The declaration without an encoding; the writer's own would name one.
    return QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?>\n") + body + '\n';
}

bool VUKSubmissionSurveyModel::writeFeedback(const QString &batchFolder, VUKError *error) const
{
    // Collected locally, so that `error` may be null; on success the caller's error is left
    // untouched.
    VUKError cause;
    if (VUKSafeSave::write(batchFolder + QLatin1Char('/') + feedbackFileName(), feedbackDocument(), &cause))
        return true;
    if (error) {
        *error = VUKApplicationError::make(VUKApplicationError::FileNotWritten);
        error->setUnderlyingError(cause);
    }
    return false;
}
