/*
 * Asks survey questions in a dialog whose state lives in m_model, while the widgets only mirror
 * it. beginSurveySheetForProjectPath loads the model, rebuild makes the widgets for its answers,
 * and each click goes to the model before refresh copies the model back to the widgets. submit
 * writes the answers to the batch folder and then tells the delegate. m_boxes and m_fields find an
 * answer's widgets by its code.
 */
#include "VUKSubmissionSurveyController.h"

#include "VUKBundle.h"
#include "VUKErrorPresentationAdditions.h"
#include "VUKFPreferences.h"
#include "VUKPrompts.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VUKSubmissionSurveyController::VUKSubmissionSurveyController(VUKPrompts &prompts, QWidget *parent)
    : QDialog(parent), m_prompts(prompts)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(VUKBundle::text("SurveyTitle", VUKBundle::MissingKey::EmptyText));
    auto *layout = new QVBoxLayout(this);
    // What the answers below answer: the keyer's work in the set just reviewed.
    m_question = new QLabel(VUKBundle::text("SurveyQuestion", VUKBundle::MissingKey::EmptyText), this);
    m_question->setObjectName(QStringLiteral("surveyQuestion"));
    m_question->setWordWrap(true);
    layout->addWidget(m_question);
    m_answers = new QWidget(this);
    m_answersLayout = new QVBoxLayout(m_answers);
    m_answersLayout->setSpacing(10);
    layout->addWidget(m_answers);
    m_submit = new QPushButton(VUKBundle::text("OKButton", VUKBundle::MissingKey::EmptyText), this);
    m_submit->setDefault(true);
    layout->addWidget(m_submit, 0, Qt::AlignRight);
    connect(m_submit, &QPushButton::clicked, this, &VUKSubmissionSurveyController::submit);
}

VUKSubmissionSurveyController::~VUKSubmissionSurveyController() = default;

// Returns false, with nothing shown and the delegate not kept, when the project has no answers to
// offer. open() does not wait, so true means the survey has begun, not that it has ended.
bool VUKSubmissionSurveyController::beginSurveySheetForProjectPath(
    const QString &projectPath, const QString &batchPath, VUKSubmissionSurveyDelegate *delegate)
{
    m_model.reload(projectPath, VUKFPreferences::systemLanguage());
    if (!m_model.hasAnswers())
        return false;
    m_batchFolder = batchPath;
    m_delegate = delegate;
    rebuild();
    open();
    return true;
}

void VUKSubmissionSurveyController::rebuild()
{
    // Direct children only: deleting a widget deletes its own children too, so a deeper list would
    // hold pointers already freed. The layout is no widget and stays for the new rows; the maps
    // are cleared next because they point to deleted widgets.
    qDeleteAll(m_answers->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_boxes.clear();
    m_fields.clear();
    const auto &answers = m_model.answers();
    for (int row = 0; row < answers.size(); ++row) {
        const auto &answer = answers.at(row);
        // A line parts the two groups of answers. With firstInclusiveRow 3 it comes between the
        // third and fourth answers; with 0 there is nothing above to part, so none is drawn.
        if (row == m_model.firstInclusiveRow() && row > 0) {
            auto *line = new QFrame(m_answers);
            line->setFrameShape(QFrame::HLine);
            m_answersLayout->addWidget(line);
        }
        auto *box = new QCheckBox(answer.title, m_answers);
        // An answer with code 0 is shown but cannot be chosen. It is kept out of the maps as well,
        // so refresh finds no widget for it.
        box->setEnabled(answer.code != 0);
        // As wide as its text: a click beside it is no choice.
        m_answersLayout->addWidget(box, 0, Qt::AlignLeft);
        const qint64 code = answer.code;
        if (code != 0)
            m_boxes.insert(code, box);
        // clicked comes from the user and not from setChecked, so refresh can set the boxes
        // without calling back into the model. The code is captured by value, as `answer` is only
        // a reference into the model's list.
        connect(box, &QCheckBox::clicked, this, [this, code](bool on) {
            m_model.answerChecked(code, on);
            refresh();
        });
        if (answer.asksForExplanation) {
            m_answersLayout->addWidget(
                new QLabel(VUKBundle::text("SurveyLabelSpecify", VUKBundle::MissingKey::EmptyText), m_answers));
            auto *field = new QLineEdit(m_answers);
            m_answersLayout->addWidget(field);
            if (code != 0)
                m_fields.insert(code, field);
            // textEdited, unlike textChanged, stays silent when refresh calls setText.
            connect(field, &QLineEdit::textEdited, this,
                [this, code](const QString &text) { m_model.setExplanation(code, text); });
        }
    }
    refresh();
}

void VUKSubmissionSurveyController::refresh()
{
    for (const auto &answer : m_model.answers()) {
        if (QCheckBox *box = m_boxes.value(answer.code))
            box->setChecked(answer.chosen);
        if (QLineEdit *field = m_fields.value(answer.code)) {
            field->setEnabled(answer.explanationEnabled);
            // Setting the same text again would still move the cursor to the end, so equal text is
            // left alone.
            if (field->text() != answer.explanation)
                field->setText(answer.explanation);
        }
    }
    m_submit->setEnabled(m_model.canSubmit());
}

void VUKSubmissionSurveyController::submit()
{
    if (!m_model.canSubmit())
        return;
    VUKError error;
    // After a failed write the dialog stays open with its answers and its delegate, so the user
    // can submit again.
    if (!m_model.writeFeedback(m_batchFolder, &error)) {
        const VUKError shown = VUKErrorPresentationAdditions::presentationError(
            VUKBundle::mainBundle(), error, QStringLiteral("Alerts"));
        VUKPrompts::Alert alert;
        alert.icon = VUKPrompts::Icon::Warning;
        alert.windowTitle = shown.localizedDescription();
        alert.text = shown.localizedRecoverySuggestion();
        alert.modality = VUKPrompts::Modality::Application;
        m_prompts.ask(this, alert);
        return;
    }
    done(QDialog::Accepted);
    hide();
    // The delegate is taken out and cleared before the call: surveyDidEnd may begin another
    // survey, and clearing afterwards would wipe the delegate that one had set.
    VUKSubmissionSurveyDelegate *delegate = m_delegate;
    m_delegate = nullptr;
    if (delegate)
        delegate->surveyDidEnd();
}
