// The survey sheet offscreen: clicks follow the answer rules, an explanation
// field is editable while its answer is chosen, Submit writes the answers and
// tells the delegate once, and a project without answers gets no sheet.
#include "VUKSubmissionSurveyController.h"

#include "fakes/VUKAnsweringPrompts.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CountingDelegate : public VUKSubmissionSurveyDelegate {
public:
    void surveyDidEnd() override { ++ended; }
    int ended = 0;
};

const QByteArray Answers = R"xml(<PossibleAnswers>
<ExclusiveAnswers><Answer AnswerCode="1" IsOtherSpecify="false"><AnswerStrings>
<LanguageString LanguageCode="EN" Text="Excellent"/></AnswerStrings></Answer></ExclusiveAnswers>
<InclusiveAnswers><Answer AnswerCode="10" IsOtherSpecify="true"><AnswerStrings>
<LanguageString LanguageCode="EN" Text="Other problem"/></AnswerStrings></Answer></InclusiveAnswers>
</PossibleAnswers>)xml";

TEST(SubmissionSurveyController, ClicksFollowTheRulesAndSubmitWritesTheAnswers)
{
    QTemporaryDir project;
    QTemporaryDir batch;
    QFile file(project.filePath("reviewanswers.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Answers);
    file.close();

    QWidget window;
    VUKAnsweringPrompts prompts;
    VUKSubmissionSurveyController survey(prompts, &window);
    CountingDelegate delegate;
    ASSERT_TRUE(survey.beginSurveySheetForProjectPath(project.path(), batch.path(), &delegate));
    EXPECT_FALSE(survey.submitButton()->isEnabled());
    // The sheet says what it asks, under a title of its own (not keys left untranslated).
    const QStringList keys = {QStringLiteral("SurveyTitle"), QStringLiteral("SurveyQuestion")};
    for (const QString &text : {survey.windowTitle(), survey.question()->text()}) {
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(keys.contains(text)) << text.toStdString();
    }
    EXPECT_TRUE(survey.question()->isVisible());

    survey.checkBoxForCode(1)->click();
    EXPECT_TRUE(survey.submitButton()->isEnabled());
    EXPECT_FALSE(survey.explanationForCode(10)->isEnabled());
    survey.checkBoxForCode(10)->click();
    EXPECT_FALSE(survey.checkBoxForCode(1)->isChecked());
    ASSERT_TRUE(survey.explanationForCode(10)->isEnabled());
    QTest::keyClicks(survey.explanationForCode(10), "ink & water");
    EXPECT_EQ(survey.model().chosenCodes(), QSet<qint64>({10}));

    survey.reject(); // Escape does not end the sheet
    EXPECT_EQ(delegate.ended, 0);
    survey.submitButton()->click();
    EXPECT_EQ(delegate.ended, 1);
    QFile written(batch.filePath("reviewfeedback.xml"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("AnswerCode=\"10\" SpecifyText=\"ink &amp;amp; water\""));
}

TEST(SubmissionSurveyController, NoAnswersGiveNoSheet)
{
    QTemporaryDir project;
    QTemporaryDir batch;
    VUKAnsweringPrompts prompts;
    VUKSubmissionSurveyController survey(prompts);
    CountingDelegate delegate;
    EXPECT_FALSE(survey.beginSurveySheetForProjectPath(project.path(), batch.path(), &delegate));
    EXPECT_FALSE(survey.isVisible());
    EXPECT_EQ(delegate.ended, 0);
}

} // namespace
