/*
 * Checks how suggested answers become a menu, how the chosen answer, the country and the loaded
 * agreements together allow accepting, and how the country list is built and preselected. Menu
 * building and the country list are static functions tested on their own; the other tests drive a
 * new model through its setters and read back its state or count its signals. Suggested answers
 * are set before one is selected, because selectAnswer() takes a row of the menu made from them.
 * That menu can differ in order from the list passed in.
 */
#include "VUKTermsAndConditionsModel.h"

#include <QCollator>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The arguments are read back as stringId(), code() and text(). The code "Other" is what makes an
// answer the free-text one, whatever its id or wording.
const VUKWLocalizedStrings Friend(11, "Friend", "From a friend");
const VUKWLocalizedStrings Other(12, "Other", "Something else");
const VUKWLocalizedStrings Web(13, "Web", "On the web");

// A trailing asterisk marks the custom item, so one list comparison checks titles, order and which
// item takes free text.
QStringList titles(const QList<VUKTermsAndConditionsModel::AnswerItem> &items)
{
    QStringList list;
    for (const auto &item : items)
        list.append(item.title + (item.custom ? "*" : ""));
    return list;
}

TEST(VUKTermsAndConditionsModelTest, TheOtherAnswerComesLastAndTheLastOtherWins)
{
    EXPECT_EQ(titles(VUKTermsAndConditionsModel::answersMenu({Friend, Other, Web})),
        (QStringList{"From a friend", "On the web", "Something else*"}));
    const VUKWLocalizedStrings laterOther(14, "Other", "Tell us");
    // With two "Other" answers the earlier is dropped, not shown as an ordinary item: three
    // answers give two rows. The id 14 proves that the whole later answer was taken, not just its
    // title.
    const auto items = VUKTermsAndConditionsModel::answersMenu({Other, Friend, laterOther});
    EXPECT_EQ(titles(items), (QStringList{"From a friend", "Tell us*"}));
    EXPECT_EQ(items.last().answer.stringId(), 14);
    EXPECT_TRUE(VUKTermsAndConditionsModel::answersMenu({}).isEmpty());
}

TEST(VUKTermsAndConditionsModelTest, ASuggestedAnswerIsSentWithAnEmptyText)
{
    VUKTermsAndConditionsModel model;
    model.setSuggestedAnswers({Friend, Other, Web});
    EXPECT_EQ(model.decisionAnswer(), std::nullopt);
    // Row 1 is Web, not Other, because the menu moved Other to the end: Friend, Web, Other.
    model.selectAnswer(1);
    ASSERT_TRUE(model.decisionAnswer());
    EXPECT_EQ(model.decisionAnswer()->stringId(), 13);
    EXPECT_EQ(model.decisionAnswer()->code(), "Web");
    EXPECT_TRUE(model.decisionAnswer()->text().isEmpty());
    // isEmpty() is also true for a null string, so this second check is what pins the text down as
    // empty but present.
    EXPECT_FALSE(model.decisionAnswer()->text().isNull());
}

TEST(VUKTermsAndConditionsModelTest, TheOtherAnswerTakesTheTrimmedFreeText)
{
    VUKTermsAndConditionsModel model;
    model.setSuggestedAnswers({Friend, Other});
    // The spy starts before the first selection, so it records the field appearing with Other and
    // disappearing with Friend. Changes of the text in between must add nothing, which gives the
    // two signals expected at the end.
    QSignalSpy shown(&model, &VUKTermsAndConditionsModel::customAnswerShownChanged);
    model.selectAnswer(1);
    EXPECT_TRUE(model.customAnswerShown());
    EXPECT_EQ(model.decisionAnswer(), std::nullopt) << "Other waits for its text";
    model.setCustomAnswerText("   \t ");
    EXPECT_EQ(model.decisionAnswer(), std::nullopt) << "spaces are no answer";
    model.setCustomAnswerText("  a radio show \n");
    ASSERT_TRUE(model.decisionAnswer());
    EXPECT_EQ(model.decisionAnswer()->stringId(), 12);
    EXPECT_EQ(model.decisionAnswer()->code(), "Other");
    EXPECT_EQ(model.decisionAnswer()->text(), "a radio show");
    // Back to a suggested answer: the field goes and its text with it.
    model.selectAnswer(0);
    EXPECT_FALSE(model.customAnswerShown());
    EXPECT_EQ(model.decisionAnswer()->text(), "");
    // The hidden field, emptied as it goes, changes nothing.
    model.setCustomAnswerText("");
    ASSERT_TRUE(model.decisionAnswer());
    EXPECT_EQ(model.decisionAnswer()->code(), "Friend");
    EXPECT_EQ(shown.size(), 2);
}

TEST(VUKTermsAndConditionsModelTest, AcceptingNeedsThePageACountryAndACompleteAnswer)
{
    // Every combination of the three conditions; only all three together allow it.
    for (int mask = 0; mask < 8; ++mask) {
        // Each bit of the mask switches one condition. Mask 5, for example, has the agreements
        // loaded and a complete answer but no country, so accepting stays off; only mask 7 allows
        // it.
        const bool loaded = mask & 1;
        const bool country = mask & 2;
        const bool answer = mask & 4;
        VUKTermsAndConditionsModel model;
        model.setSuggestedAnswers({Friend, Other});
        QSignalSpy ready(&model, &VUKTermsAndConditionsModel::readyToAcceptChanged);
        model.setAgreementsLoaded(loaded);
        // An empty code stands for no country chosen.
        model.selectCountry(country ? "DE" : "");
        // Row 0 is Friend, complete at once. Row 1 is Other, which has no text here and so counts
        // as an incomplete answer, not as a missing selection.
        model.selectAnswer(answer ? 0 : 1);
        EXPECT_EQ(model.readyToAccept(), loaded && country && answer) << mask;
        // The signal reports changes of the result, not of the single conditions. With mask 7 it
        // fires once, when the answer completes the set; with any other mask the result stays
        // false and nothing may be sent.
        EXPECT_EQ(ready.size(), model.readyToAccept() ? 1 : 0) << mask;
    }
}

TEST(VUKTermsAndConditionsModelTest, ObserversHearWhenOtherTakesReadinessAwayAndGivesItBack)
{
    VUKTermsAndConditionsModel model;
    model.setSuggestedAnswers({Friend, Other});
    model.setAgreementsLoaded(true);
    model.selectCountry("FR");
    model.selectAnswer(0);
    // Created when the model is already ready, so it misses that first change and records just the
    // two that follow: false when Other is selected without text, true when the text "x" arrives.
    QSignalSpy ready(&model, &VUKTermsAndConditionsModel::readyToAcceptChanged);
    model.selectAnswer(1);
    model.setCustomAnswerText("x");
    ASSERT_EQ(ready.size(), 2);
    EXPECT_FALSE(ready.at(0).first().toBool());
    EXPECT_TRUE(ready.at(1).first().toBool());
}

TEST(VUKTermsAndConditionsModelTest, TheCountriesAreManyNamedAndSorted)
{
    // A fixed locale keeps names and sort order independent of the machine that runs the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto countries = VUKTermsAndConditionsModel::countries(english);
    ASSERT_GT(countries.size(), 200);
    // Sorting is checked by language rules and without regard to case, since plain code point
    // order would put accented initials after Z. Equal neighbours are allowed.
    QCollator collator(english);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList codes;
    for (qsizetype i = 0; i < countries.size(); ++i) {
        EXPECT_FALSE(countries[i].name.isEmpty());
        EXPECT_EQ(countries[i].code.size(), 2) << countries[i].name.toStdString();
        if (i > 0) {
            EXPECT_LE(collator.compare(countries[i - 1].name, countries[i].name), 0) << countries[i].name.toStdString();
        }
        codes.append(countries[i].code);
    }
    for (const char *code : {"DE", "US", "GB", "BR", "JP", "CH"})
        EXPECT_TRUE(codes.contains(code)) << code;
    EXPECT_FALSE(codes.contains("001")) << "regions are not countries";
}

struct LocaleRow {
    const char *localeName;
    const char *country;
};

TEST(VUKTermsAndConditionsModelTest, TheCountryOfTheUsersLocaleIsPreselected)
{
    // The territory must be found after an underscore or a hyphen, past a script such as Latn, and
    // with an encoding or modifier behind it. Names without a territory, or with one that is not
    // in the list, leave the country empty instead of guessing, so "de" does not become "DE".
    const LocaleRow rows[] = {
        {"de_DE.UTF-8", "DE"}, {"en_US", "US"}, {"pt-BR", "BR"}, {"sr_Latn_RS@latin", "RS"}, {"de", ""}, // no territory
        {"C", ""}, {"POSIX", ""}, {"", ""}, {"en_XX", ""}, // a territory the list lacks
    };
    for (const LocaleRow &row : rows) {
        VUKTermsAndConditionsModel model;
        model.preselectCountry(row.localeName);
        EXPECT_EQ(model.countryCode(), QString(row.country)) << row.localeName;
    }
}

} // namespace
