#pragma once

#include "VUKOnlineWorkflow.h"
#include "VUKSubmissionSurveyModel.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;
class VUKPrompts;

// The submission survey as a sheet on the main window: one check box per
// answer (exclusive ones first, a line between the two sections), a text
// field under each answer that asks for an explanation, and a Submit button
// enabled while an answer is chosen. What it decides is
// VUKSubmissionSurveyModel's. Submit writes "reviewfeedback.xml" into the
// batch folder and ends the sheet; a failed write is shown and the sheet
// stays for another try. Nothing else ends it.
//
// It is the online workflow the enter-data mode and the main window ask for
// the survey: the program makes one, a child of the main window, and hands it
// to both. A project without answers gets no sheet (false), so the set is
// finished at once.
class VUKSubmissionSurveyController : public QDialog, public VUKOnlineWorkflow {
    Q_OBJECT

public:
    // `prompts` (lent): where a failed write is told.
    explicit VUKSubmissionSurveyController(VUKPrompts &prompts, QWidget *parent = nullptr);
    ~VUKSubmissionSurveyController() override;

    // `batchPath`: the set's batch folder. The sheet goes on `parentWidget()`.
    bool beginSurveySheetForProjectPath(
        const QString &projectPath, const QString &batchPath, VUKSubmissionSurveyDelegate *delegate) override;

    const VUKSubmissionSurveyModel &model() const { return m_model; }
    QCheckBox *checkBoxForCode(qint64 code) const { return m_boxes.value(code); }
    QLineEdit *explanationForCode(qint64 code) const { return m_fields.value(code); }
    QPushButton *submitButton() const { return m_submit; }
    // The question the answers answer.
    QLabel *question() const { return m_question; }

    // Only Submit ends the sheet.
    void reject() override { }

private:
    void rebuild();
    void refresh();
    void submit();

    VUKPrompts &m_prompts;
    VUKSubmissionSurveyModel m_model;
    QString m_batchFolder;
    VUKSubmissionSurveyDelegate *m_delegate = nullptr;
    QLabel *m_question = nullptr;
    QWidget *m_answers = nullptr;
    QVBoxLayout *m_answersLayout = nullptr;
    QHash<qint64, QCheckBox *> m_boxes;
    QHash<qint64, QLineEdit *> m_fields;
    QPushButton *m_submit = nullptr;
};
