// The submission survey's rules (one exclusive answer or any inclusive ones,
// explanations while chosen) and its answers file, read back by Python's
// xml.etree.
#include "VUKApplicationError.h"
#include "VUKOnlineTestTools.h"
#include "VUKSubmissionSurveyModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The codes are picked for the rules under test: 1 and 2 are exclusive, 10 and 11 inclusive, and 2
// and 11 ask for an explanation. Code 40000, the missing code and the textless answer 9 are the
// malformed entries. Row numbers and titles in the tests depend on this order, so a new answer
// shifts them.
const QByteArray Answers = R"xml(<?xml version="1.0"?>
<PossibleAnswers>
  <ExclusiveAnswers>
    <Answer AnswerCode="1" IsOtherSpecify="false"><AnswerStrings>
      <LanguageString LanguageCode="EN" Text="Excellent"/><LanguageString LanguageCode="DE" Text="Ausgezeichnet"/>
    </AnswerStrings></Answer>
    <Answer AnswerCode="2" IsOtherSpecify="true"><AnswerStrings>
      <LanguageString LanguageCode="EN" Text="Other (exclusive)"/></AnswerStrings></Answer>
    <Answer AnswerCode="40000" IsOtherSpecify="false"><AnswerStrings>
      <LanguageString LanguageCode="EN" Text="Too large"/></AnswerStrings></Answer>
    <Answer AnswerCode="9"/>
  </ExclusiveAnswers>
  <InclusiveAnswers>
    <Answer AnswerCode="10" IsOtherSpecify="false"><AnswerStrings>
      <LanguageString LanguageCode="FR" Text="Orthographe"/><LanguageString LanguageCode="EN" Text="Spelling"/>
    </AnswerStrings></Answer>
    <Answer AnswerCode="11" IsOtherSpecify="true"><AnswerStrings>
      <LanguageString LanguageCode="SV" Text="Annat"/></AnswerStrings></Answer>
    <Answer IsOtherSpecify="false"><AnswerStrings><LanguageString LanguageCode="EN" Text="No code"/></AnswerStrings></Answer>
  </InclusiveAnswers>
</PossibleAnswers>)xml";

// Parses the fixture from memory, so a test starts with nothing chosen and needs no project
// folder.
VUKSubmissionSurveyModel loaded(const QString &language = QStringLiteral("EN"))
{
    VUKSubmissionSurveyModel model;
    model.reloadFromDocument(Answers, language);
    return model;
}

// Finds an answer by code. An unknown code yields a default answer, static so that the reference
// outlives the call, and the caller's expectation then fails instead of the test crashing. Code 0
// is shared by the answers without a usable code, so those are looked up by row instead.
const VUKSubmissionSurveyModel::Answer &answer(const VUKSubmissionSurveyModel &model, qint64 code)
{
    for (const auto &a : model.answers())
        if (a.code == code)
            return a;
    static const VUKSubmissionSurveyModel::Answer none;
    return none;
}

TEST(SubmissionSurveyModel, AnswersAreReadInTheirSections)
{
    // German is asked for, but just the first answer has it. The others show the fallback: "Other
    // (exclusive)" and "Spelling" come from the English text, the latter although French stands
    // before it, and "Annat" from the sole language there is.
    const auto model = loaded("DE");
    QStringList titles;
    for (const auto &a : model.answers())
        titles.append(a.title);
    // The answer without texts is left out; 40000 and the missing code cannot be chosen.
    EXPECT_EQ(titles, QStringList({"Ausgezeichnet", "Other (exclusive)", "Too large", "Spelling", "Annat", "No code"}));
    // Exclusive answers fill rows 0 to 2, so the inclusive ones start at 3. Had the textless
    // answer 9 been kept, this would be 4.
    EXPECT_EQ(model.firstInclusiveRow(), 3);
    EXPECT_EQ(answer(model, 2).asksForExplanation, true);
    // An unusable code is stored as 0 while the row stays in the list with its title: 40000 is row
    // 2, and the answer without a code is row 5.
    EXPECT_EQ(model.answers().at(2).code, 0);
    EXPECT_EQ(model.answers().at(5).code, 0);
    EXPECT_FALSE(model.canSubmit());
}

// The clicks are replayed in order on a newly loaded model, and chosen is the set left after the
// last one. An empty set also means that Submit must be off.
struct RuleCase {
    const char *name;
    QList<std::pair<qint64, bool>> clicks;
    QSet<qint64> chosen;
};

class SubmissionSurveyRules : public testing::TestWithParam<RuleCase> { };

TEST_P(SubmissionSurveyRules, ChosenCodes)
{
    auto model = loaded();
    for (const auto &[code, on] : GetParam().clicks)
        model.answerChecked(code, on);
    EXPECT_EQ(model.chosenCodes(), GetParam().chosen);
    // Submitting is tied to the chosen set in each case, so a click that leaves nothing chosen, or
    // that was ignored, must leave it disabled.
    EXPECT_EQ(model.canSubmit(), !GetParam().chosen.isEmpty());
}

// In the last case 0 is the stored value of an unusable code, 40000 the value as written in the
// document, and 9999 a code that no answer has. The lambda makes the case name part of the test
// name, so names must be unique and hold just letters, digits or underscores, as GoogleTest
// demands.
INSTANTIATE_TEST_SUITE_P(Clicks, SubmissionSurveyRules,
    testing::Values(RuleCase{"InclusiveAfterExclusiveTurnsItOff", {{1, true}, {10, true}}, {10}},
        RuleCase{"ExclusiveAfterTwoInclusiveTurnsThemOff", {{10, true}, {11, true}, {1, true}}, {1}},
        RuleCase{"InclusiveAnswersAddUp", {{10, true}, {11, true}}, {10, 11}},
        RuleCase{"SecondExclusiveReplacesTheFirst", {{1, true}, {2, true}}, {2}},
        RuleCase{"UncheckingTheOnlyAnswerDisablesSubmit", {{10, true}, {10, false}}, {}},
        RuleCase{"AnswersWithoutUsableCodeCannotBeChosen", {{0, true}, {40000, true}, {9999, true}}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SubmissionSurveyModel, AnExplanationCanBeTypedOnlyWhileItsAnswerIsChosen)
{
    auto model = loaded();
    // Answer 11 does ask for an explanation but is not chosen yet, so the text is dropped and not
    // kept for later.
    model.setExplanation(11, "ignored");
    EXPECT_EQ(answer(model, 11).explanation, "");
    model.answerChecked(11, true);
    EXPECT_TRUE(answer(model, 11).explanationEnabled);
    model.setExplanation(11, "faint ink");
    EXPECT_EQ(answer(model, 11).explanation, "faint ink");
    // An exclusive answer clears and disables it.
    model.answerChecked(1, true);
    EXPECT_FALSE(answer(model, 11).chosen);
    EXPECT_FALSE(answer(model, 11).explanationEnabled);
    EXPECT_EQ(answer(model, 11).explanation, "");
}

TEST(SubmissionSurveyModel, MissingOrEmptyAnswersGiveNoSurvey)
{
    VUKSubmissionSurveyModel model;
    QTemporaryDir folder;
    // The folder exists but is empty, so this is the case of a project without an answers file.
    // The two documents after it are well formed without answers, and cut off in the middle of a
    // tag.
    model.reload(folder.path(), "EN");
    EXPECT_FALSE(model.hasAnswers());
    model.reloadFromDocument("<PossibleAnswers><ExclusiveAnswers/></PossibleAnswers>", "EN");
    EXPECT_FALSE(model.hasAnswers());
    model.reloadFromDocument("<PossibleAnswers><Exclusive", "EN");
    EXPECT_FALSE(model.hasAnswers());
}

// What Python's xml.etree reads in the file: the namespace declarations, the
// codes and the SpecifyText attribute values.
const char *const Checker = R"(
import json, sys, xml.etree.ElementTree as ET
path = sys.argv[1]
namespaces = {}
for event, item in ET.iterparse(path, events=("start-ns",)):
    namespaces[item[0]] = item[1]
root = ET.parse(path).getroot()
codes = root.find("ActualAnswerCodes")
answers = [{"code": a.get("AnswerCode"), "specify": a.get("SpecifyText")} for a in codes.findall("ActualAnswer")]
head = open(path, "rb").read(60).decode()
print(json.dumps({"root": root.tag, "namespaces": namespaces, "answers": answers, "children": len(list(root)),
                  "declaration": head.split("?>")[0] + "?>"}))
)";

// An independent parser reads the file, so a mistake shared by the project's own writer and reader
// could not hide. The script prints one JSON object, which is compared field by field.
TEST(SubmissionSurveyModel, TheAnswersFileReadsBackInPython)
{
    auto model = loaded();
    model.answerChecked(10, true);
    model.answerChecked(11, true);
    // Holds the four characters that need escaping in a double-quoted attribute: ampersand, both
    // angle brackets and the quote.
    model.setExplanation(11, "torn & <faded> \"page\"");
    QTemporaryDir folder;
    VUKError error;
    ASSERT_TRUE(model.writeFeedback(folder.path(), &error)) << error.localizedDescription().toStdString();

    const auto run = VUKOnlineTestTools::python(Checker, {folder.filePath("reviewfeedback.xml")});
    // Stops here if Python failed, and shows its error output; the JSON below would otherwise be
    // empty and fail with misleading messages.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(run.output).object();
    EXPECT_EQ(result["root"].toString(), "Answers");
    EXPECT_EQ(result["children"].toInt(), 1);
    EXPECT_EQ(result["declaration"].toString(), "<?xml version=\"1.0\" standalone=\"yes\"?>");
    EXPECT_EQ(result["namespaces"].toObject(),
        QJsonObject(
            {{"xsi", "http://www.w3.org/2001/XMLSchema-instance"}, {"xsd", "http://www.w3.org/2001/XMLSchema"}}));
    // The map sorts by code, so the comparison of its keys does not depend on the order in which
    // the answers were written.
    QMap<QString, QJsonValue> byCode;
    for (const QJsonValue &value : result["answers"].toArray())
        byCode.insert(value["code"].toString(), value["specify"]);
    ASSERT_EQ(byCode.keys(), QStringList({"10", "11"}));
    // Answer 10 asks for no explanation, so its SpecifyText attribute must be absent: Python's
    // get() gives None, which arrives here as a JSON null. An empty attribute would arrive as an
    // empty string.
    EXPECT_TRUE(byCode["10"].isNull());
    // Escaped once by us and once by the writer: a reader gets the entity references.
    EXPECT_EQ(byCode["11"].toString(), "torn &amp; &lt;faded&gt; &quot;page&quot;");
}

TEST(SubmissionSurveyModel, AnEmptyExplanationIsWrittenEmpty)
{
    auto model = loaded();
    model.answerChecked(2, true);
    // Answer 2 asks for an explanation, so the attribute is written even when nothing was typed.
    // That keeps it distinct from an answer that takes no text, which has no such attribute.
    EXPECT_TRUE(model.feedbackDocument().contains("<ActualAnswer AnswerCode=\"2\" SpecifyText=\"\"/>"))
        << model.feedbackDocument().toStdString();
}

TEST(SubmissionSurveyModel, AFailedWriteIsReported)
{
    auto model = loaded();
    model.answerChecked(1, true);
    QTemporaryDir folder;
    VUKError error;
    // The parent folder does not exist, so the file cannot be created. The caller gets the
    // application's own error, with the cause kept as its underlying error.
    EXPECT_FALSE(model.writeFeedback(folder.filePath("missing/folder"), &error));
    EXPECT_TRUE(error.is(VUKApplicationError::Domain, VUKApplicationError::FileNotWritten));
    EXPECT_NE(error.underlyingError(), nullptr);
}

} // namespace
