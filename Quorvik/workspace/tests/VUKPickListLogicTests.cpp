// The pick list's rules and rows, over a small dictionary.
#include "VUKPickListLogic.h"
#include "VUKPickListModel.h"
#include "VUKValidator.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace VUKPickListLogic;
using Key = VUKFieldEditorKey;
using Decide = VUKFieldEditorKeyDecision;

// The common starting point: a pick list, not a drop-down list, with single words, quick keys,
// More and recent words. Tests change their own copy, so one test's changes do not reach another.
VUKEntryControlSettings wordPicklist()
{
    VUKEntryControlSettings settings;
    settings.dictionaries = {QStringLiteral("names")};
    settings.useQuickKeys = true;
    settings.showMore = true;
    settings.useMRU = true;
    return settings;
}

// Gives the validator a dictionary folder of its own with six words in one file, so the results do
// not depend on dictionaries installed on the machine.
class VUKPickListLogicTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QFile file(root.filePath(QStringLiteral("names.dic")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The order is deliberate: Joan comes after Johnson, so a result that had been sorted
        // would differ from the expected lists.
        file.write("<Dictionary><w>John</w><w>Johnson</w><w>Joan</w><w>Mary</w><w>C+B</w><w>Smith</w>"
                   "</Dictionary>");
        // Closing the file flushes the words to disk before the validator looks for them.
        file.close();
        validator.setDictionaryPath(root.path());
        // Nothing exists at this path, so no user words can join the results. The cache of recent
        // words lies in the temporary folder too and starts out empty.
        validator.setUserDictionaryPath(root.filePath(QStringLiteral("none")));
        validator.setRecentlyUsedCachePath(root.filePath(QStringLiteral("vcmru.bin")));
    }

    QTemporaryDir root;
    // Declared after the folder, so it is destroyed before the folder is removed.
    VUKValidator validator;
};

TEST_F(VUKPickListLogicTest, ListsEndWithMoreOnlyForPickListsWithADictionary)
{
    VUKEntryControlSettings settings = wordPicklist();
    EXPECT_EQ(populate(validator, settings, "jo", "More..."), QStringList({"John", "Johnson", "Joan", "More..."}));
    settings.maxListItems = 1;
    // The limit counts words and not the closing row: a limit of 1 gives John and still adds More.
    EXPECT_EQ(populate(validator, settings, "jo", "More..."), QStringList({"John", "More..."}));
    settings.dropDownList = true;
    settings.useMRU = false;
    settings.maxListItems = 1;
    // A drop-down list ignores the limit of 1, and it gets no More row even though showMore is
    // still on: the six entries are the six words of the dictionary.
    EXPECT_EQ(populate(validator, settings, "*", "More...").size(), 6) << "a drop-down list lists every value";
    settings.dictionaries.clear();
    EXPECT_TRUE(populate(validator, settings, "jo", "More...").isEmpty()) << "no dictionary, no list";
    settings.dictionaries = {QStringLiteral("missing")};
    settings.dropDownList = false;
    // Naming a dictionary that has no file differs from naming none: More is still offered here,
    // while the empty list of dictionaries above gives no rows at all.
    EXPECT_EQ(populate(validator, settings, "jo", "More..."), QStringList({"More..."}))
        << "a missing dictionary offers no words";
}

TEST_F(VUKPickListLogicTest, DropDownListsWithRecentWordsMixThemIn)
{
    VUKEntryControlSettings settings = wordPicklist();
    settings.dropDownList = true;
    // The recent word is listed after the dictionary's matches and carries a leading minus sign as
    // its mark.
    validator.addRecentlyUsedWord("Jonas", "names");
    EXPECT_EQ(populate(validator, settings, "jo", "More..."), QStringList({"John", "Johnson", "Joan", "-Jonas"}));
}

TEST_F(VUKPickListLogicTest, ShowMoreSuggestionsTakePlusLiterally)
{
    // Case is ignored but the plus sign must match itself, so "c+" finds C+B. With an empty
    // dictionary name there is nothing to search.
    EXPECT_EQ(showMoreSuggestions(validator, "names", "c+"), QStringList({"C+B"}));
    EXPECT_TRUE(showMoreSuggestions(validator, "", "c+").isEmpty());
}

TEST(VUKPickListLogic, TypedTextIsTheCurrentWordOfAPickList)
{
    const VUKEntryControlSettings words = wordPicklist();
    VUKEntryControlSettings multi = words;
    multi.multiwordPicklist = true;
    struct Case {
        const char *fault;
        // A reference, so the two settings objects must outlive the table; both are declared
        // before it.
        const VUKEntryControlSettings &settings;
        // Holds the text, the insertion point or start of the selection, and the selected length.
        // In {"Mary Johnny", 5, 3} the word starts at 5 and three letters are selected, which
        // gives "Joh".
        VUKEditorText editor;
        QString expected;
    };
    // The word reaches past the insertion point: position 7 in "Mary Johnny Smith" lies after
    // "Jo", yet all of "Johnny" is returned. Position 40 in a text of two letters is treated as
    // its end.
    const Case cases[] = {
        {"the last word", words, {"Mary Jo", 7, 0}, "Jo"},
        {"the whole word around the insertion point", words, {"Mary Johnny Smith", 7, 0}, "Johnny"},
        {"the selection", words, {"Mary Johnny", 5, 3}, "Joh"},
        {"a space before the insertion point", words, {"Mary ", 5, 0}, ""},
        {"multi-word: all before the insertion point", multi, {"Mary J* S", 9, 0}, "Mary J* S"},
        {"an insertion point past the text", words, {"Jo", 40, 0}, "Jo"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typedText(c.settings, c.editor), c.expected) << c.fault;
}

TEST(VUKPickListLogic, CompletionAppendsTheRestOfTheFirstWord)
{
    // The recent word stands first on purpose: completion has to pass over it and take Johnson,
    // the first ordinary word, although John is shorter.
    const QStringList items = {"-Joe", "Johnson", "John"};
    // The five added letters "hnson" are left selected from position 2, so the next typed letter
    // replaces them.
    EXPECT_EQ(completion({"Jo", 2, 0}, "Jo", items, false), VUKEditorText({"Johnson", 2, 5}));
    // Only the missing letters are added. The typed "jo" keeps its small j, although the list has
    // Johnson.
    EXPECT_EQ(completion({"Mary jo", 7, 0}, "jo", items, false), VUKEditorText({"Mary johnson", 7, 5}))
        << "the second word completes after its own letters";
    // Completing after a deletion would put back the letters that were just removed.
    EXPECT_FALSE(completion({"Jo", 2, 0}, "Jo", items, true)) << "not after a deletion";
    EXPECT_FALSE(completion({"Jo", 1, 0}, "J", items, false)) << "not in the middle of the text";
    EXPECT_FALSE(completion({"J*n", 3, 0}, "J*n", items, false)) << "wildcards complete nothing";
    EXPECT_FALSE(completion({"Johnson", 7, 0}, "Johnson", items, false)) << "nothing left to add";
    EXPECT_FALSE(completion({"Jo", 2, 0}, "Jo", {"-Joe"}, false)) << "recent words do not complete";
}

TEST(VUKPickListLogic, ChosenItemsReplaceTheWordOrTheText)
{
    // The last argument tells whether auto-completion is on, and so how much is replaced: with it
    // the whole word around the position, without it just the selection.
    VUKEntryControlSettings settings = wordPicklist();
    EXPECT_EQ(
        replaceCurrentWord(settings, {"Mary jo Smith", 7, 0}, "John", true), VUKEditorText({"Mary John Smith", 5, 4}));
    // "Joh" gives way to "Joe" and the rest of the word stays, so "Mary " + "Joe" + "nny" becomes
    // "Mary Joenny". The minus sign marks a recent word and is not inserted.
    EXPECT_EQ(replaceCurrentWord(settings, {"Mary Johnny", 5, 3}, "-Joe", false), VUKEditorText({"Mary Joenny", 5, 3}))
        << "without auto-completion the selection is replaced, the recent mark dropped";
    EXPECT_EQ(replaceCurrentWord(settings, {"Mary Johnny", 5, 3}, "Joe", true), VUKEditorText({"Mary Joe", 5, 3}));
    EXPECT_EQ(replaceCurrentWord(settings, {"x", 1, 0}, "-", true), VUKEditorText({"-", 0, 1}))
        << "a lone minus sign is a word";
    // A multi-word list holds whole entries, so the choice replaces all of the text and its 10
    // characters are selected from 0.
    settings.multiwordPicklist = true;
    EXPECT_EQ(
        replaceCurrentWord(settings, {"Mary jo", 7, 0}, "Mary Jones", true), VUKEditorText({"Mary Jones", 0, 10}));
}

TEST(VUKPickListLogic, Casing)
{
    using S = VUKEntryControlSettings;
    QString text;
    // Feeds the text back one letter at a time, as typing does. A letter is capitalised at the
    // start and after a space, so "j" becomes "J" at once and the later "s" becomes "S".
    for (const QChar typed : QStringLiteral("john s")) {
        text += typed;
        text = applyCasing(S::AutomaticCapitals, text, text.size(), false, -1);
    }
    EXPECT_EQ(text, "John S");
    // The insertion point is at 1 with text after it, so automatic capitals change nothing.
    EXPECT_EQ(applyCasing(S::AutomaticCapitals, "xjohn", 1, false, -1), "xjohn") << "typing before existing text";
    EXPECT_EQ(applyCasing(S::AutomaticCapitals, "John s", 6, true, -1), "John s") << "after a deletion";
    // The last argument is the position of a letter typed again in lower case, or -1 for none.
    // Position 5 is the "s", which then stays small, so the keyer can override the capital.
    EXPECT_EQ(applyCasing(S::AutomaticCapitals, "John s", 6, false, 5), "John s") << "a re-typed lower case letter";
    // Upper and lower case apply to the whole text, even with the insertion point at 3 in the
    // middle of it.
    EXPECT_EQ(applyCasing(S::UpperCase, "MacDonald", 3, false, -1), "MACDONALD");
    EXPECT_EQ(applyCasing(S::LowerCase, "MacDonald", 3, false, -1), "macdonald");
    EXPECT_EQ(applyCasing(S::AsTyped, "MacDonald", 9, false, -1), "MacDonald");
    EXPECT_EQ(applyCasing(S::AutomaticCapitals, "", 0, false, -1), "");
}

TEST(VUKPickListLogic, QuickKeysLabelAndChooseRows)
{
    VUKEntryControlSettings settings = wordPicklist();
    // Rows count from 0 and keys from 1, so row 0 has key 1 and the tenth row, number 9, has key
    // 0.
    EXPECT_EQ(quickKeyLabel(settings, 0, 12), "1");
    EXPECT_EQ(quickKeyLabel(settings, 9, 12), "0");
    EXPECT_EQ(quickKeyLabel(settings, 10, 12), "") << "only ten quick keys";
    // Row 4 of 5 is the last one, which holds More while showMore is on.
    EXPECT_EQ(quickKeyLabel(settings, 4, 5), "") << "More has no quick key";
    settings.useQuickKeys = false;
    EXPECT_EQ(quickKeyLabel(settings, 0, 5), "");
    // The reverse of the label: key 3 gives row 2 and key 0 gives row 9. A key whose row does not
    // exist gives -1; key 7 would need row 6 of a list of 5.
    EXPECT_EQ(quickKeyRow(3, 5), 2);
    EXPECT_EQ(quickKeyRow(7, 5), -1) << "no seventh row";
    EXPECT_EQ(quickKeyRow(0, 12), 9);
    // An empty list asks for the full ten rows, a short one for as many as it has, and a long one
    // stops at ten.
    EXPECT_EQ(visibleRows(0), 10);
    EXPECT_EQ(visibleRows(3), 3);
    EXPECT_EQ(visibleRows(9999), 10);
}

TEST(VUKPickListLogic, KeyDecisions)
{
    VUKEntryControlSettings settings = wordPicklist();
    struct Case {
        const char *fault;
        Key key;
        // What the decision depends on besides the key: whether the list is shown, whether a row
        // in it is selected, and, for Escape without a list, whether to restore the value (false)
        // or to end editing (true).
        bool visible, selected, original;
        Decide::Step step;
        // A consumed key does not go on to the editor. The second flag asks for the list to be
        // refreshed, which the rows expect for typed characters and for Tab but not for keys that
        // act on the list.
        bool consumed, schedule;
    };
    // Escape works in stages: the first press hides the list, the next restores the value, and one
    // more ends editing. A digit also depends on the list: it picks a row while the list is shown
    // and is ordinary text otherwise.
    const Case cases[] = {
        {"Up moves the list", {Key::Up}, true, false, false, Decide::SelectPrevious, true, false},
        {"Up without a list is the editor's", {Key::Up}, false, false, false, Decide::None, false, false},
        {"Return chooses", {Key::Return}, true, true, false, Decide::ChooseSelected, true, false},
        {"Return without a selection ends", {Key::Return}, true, false, false, Decide::HideListAndEnd, true, false},
        {"Escape hides the list", {Key::Escape}, true, false, false, Decide::HideList, true, false},
        {"Escape restores the value", {Key::Escape}, false, false, false, Decide::RestoreOriginal, true, false},
        {"a second Escape ends editing", {Key::Escape}, false, false, true, Decide::EndEditing, true, false},
        {"a quick key chooses", {Key::Digit, 3}, true, false, false, Decide::QuickKey, true, false},
        {"a digit without a list is typed", {Key::Digit, 3}, false, false, false, Decide::None, false, true},
        {"Shift = opens More", {Key::ShowMore}, true, false, false, Decide::OpenShowMore, true, false},
        {"Tab hands on", {Key::Tab}, false, false, false, Decide::EndWithKey, false, true},
        {"a letter refreshes the list", {Key::Other}, true, false, false, Decide::None, false, true},
        {"space is typed", {Key::Space}, true, false, false, Decide::None, false, true},
    };
    for (const Case &c : cases) {
        const Decide decision = decisionForKey(settings, c.key, c.visible, c.selected, c.original);
        EXPECT_EQ(decision.step, c.step) << c.fault;
        EXPECT_EQ(decision.consumed, c.consumed) << c.fault;
        EXPECT_EQ(decision.scheduleList, c.schedule) << c.fault;
    }
    settings.noSpaces = true;
    const Decide space = decisionForKey(settings, {Key::Space}, false, false, false);
    EXPECT_TRUE(space.consumed) << "a no-space field refuses the space";
    EXPECT_TRUE(space.scheduleList) << "and still refreshes the list";
    // Both completion and casing take an argument that says the last key was a deletion; this flag
    // is where a decision reports one.
    EXPECT_TRUE(decisionForKey(settings, {Key::Delete}, false, false, false).lastKeyWasDelete);
    settings.dropDownList = true;
    EXPECT_EQ(decisionForKey(settings, {Key::ShowMore}, true, false, false).step, Decide::None)
        << "drop-downs have no More";
}

TEST(VUKPickListLogic, ADropDownListsOnlyMatchIsTakenWhenTheEditEnds)
{
    VUKEntryControlSettings dropDown = wordPicklist();
    dropDown.dropDownList = true;
    dropDown.showMore = false;
    const VUKEntryControlSettings picklist = wordPicklist();
    struct Case {
        const char *fault;
        VUKEntryControlSettings settings;
        Key key;
        bool visible, selected;
        // Passed as the decision's last argument, which the key test before this one leaves out.
        qsizetype items;
        Decide::Step step;
        bool consumed;
    };
    // The only item is taken when four things hold: a drop-down list, shown, no row selected and
    // exactly one item. The rows each break one of them. Return is consumed and Tab is not, so Tab
    // can still move on to the next field.
    const Case cases[] = {
        {"Tab takes the only value a drop-down list shows", dropDown, {Key::Tab}, true, false, 1,
            Decide::TakeOnlyItemAndEnd, false},
        {"Return takes it too", dropDown, {Key::Return}, true, false, 1, Decide::TakeOnlyItemAndEnd, true},
        {"two values leave the typed text", dropDown, {Key::Tab}, true, false, 2, Decide::EndWithKey, false},
        {"a chosen value is chosen with Return", dropDown, {Key::Return}, true, true, 1, Decide::ChooseSelected, true},
        {"a chosen value stays with Tab", dropDown, {Key::Tab}, true, true, 1, Decide::EndWithKey, false},
        {"no list shown, no value taken", dropDown, {Key::Tab}, false, false, 1, Decide::EndWithKey, false},
        {"a pick list's words are offers, not the allowed values", picklist, {Key::Tab}, true, false, 1,
            Decide::EndWithKey, false},
    };
    for (const Case &c : cases) {
        const Decide decision = decisionForKey(c.settings, c.key, c.visible, c.selected, false, c.items);
        EXPECT_EQ(decision.step, c.step) << c.fault;
        EXPECT_EQ(decision.consumed, c.consumed) << c.fault;
    }
}

TEST(VUKPickListLogic, RecentWordsOfAFinishedEdit)
{
    VUKEntryControlSettings settings = wordPicklist();
    // Runs of spaces and spaces at the ends leave no empty words behind.
    EXPECT_EQ(wordsToRecord(settings, " Mary  Jones "), QStringList({"Mary", "Jones"}));
    settings.multiwordPicklist = true;
    EXPECT_EQ(wordsToRecord(settings, "Mary Jones"), QStringList({"Mary Jones"}));
    // Recent words are still switched on here; being a drop-down list is enough to record nothing.
    settings.dropDownList = true;
    EXPECT_TRUE(wordsToRecord(settings, "Mary").isEmpty());
    settings = wordPicklist();
    settings.useMRU = false;
    EXPECT_TRUE(wordsToRecord(settings, "Mary").isEmpty());
}

TEST(VUKPickListLogic, ShowMoreHintsFollowTheClock)
{
    // The expected values fit the remainder by three plus one: 30 gives 0 + 1, 31 gives 1 + 1 and
    // 32 gives 2 + 1.
    EXPECT_EQ(showMoreHintCount(30), 1);
    EXPECT_EQ(showMoreHintCount(31), 2);
    EXPECT_EQ(showMoreHintCount(32), 3);
}

TEST(VUKPickListModel, RowsCarryQuickKeyLabels)
{
    VUKPickListModel model;
    // The tester watches the model's signals and checks its consistency on every change, and the
    // fatal mode aborts at the first breach. It is declared after the model so that it is
    // destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItems({"John", "Joan", "More..."}, wordPicklist());
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1, VUKPickListModel::IndexColumn).data().toString(), "2");
    EXPECT_EQ(model.index(1, VUKPickListModel::TitleColumn).data().toString(), "Joan");
    // The label is empty because the last row is More; the third row would otherwise show "3".
    EXPECT_EQ(model.index(2, VUKPickListModel::IndexColumn).data().toString(), "");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Index");
    model.removeAllItems();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace

namespace {

TEST(VUKPickListLogic, ListGoesBelowTheCellOrAboveAndStaysInside)
{
    const QRect content(0, 0, 400, 300);
    // The list starts one pixel below the cell: 20 + 20 + 1 = 41.
    EXPECT_EQ(VUKPickListLogic::listGeometry({10, 20, 100, 20}, {150, 100}, content), QRect(10, 41, 150, 100));
    // Below the cell the list would run from 271 to 371, past the height of 300. It goes above
    // instead, again one pixel away: 250 - 100 - 1 = 149.
    EXPECT_EQ(VUKPickListLogic::listGeometry({10, 250, 100, 20}, {150, 100}, content), QRect(10, 149, 150, 100))
        << "no room below";
    // From 350 a width of 150 would end at 500. The list is moved left until it ends at the edge:
    // 400 - 150 = 250.
    EXPECT_EQ(VUKPickListLogic::listGeometry({350, 20, 40, 20}, {150, 100}, content), QRect(250, 41, 150, 100))
        << "past the right edge";
}

} // namespace

#include "VUKPickListMatcher.h"
#include "VUKWordList.h"

namespace {

// Typed text without wildcards is answered by the word list's sorted index;
// the same text with a trailing "*" goes through the pattern. Both must
// agree on every word, its order and the limit.
TEST(VUKPickListLogic, ThePrefixIndexAgreesWithThePattern)
{
    VUKWordList words;
    // Mixed case, letters outside ASCII and plus signs are where a sorted index and a pattern are
    // most likely to disagree about order or matching.
    for (const char *word : {"Johnson", "joan", "Mary", "JOHN", "Öberg", "öst", "C+B", "c+b+", "Jo", "Zoe", "Jöns"})
        words.append(QString::fromUtf8(word));
    words.buildIndex();
    for (const char *typed : {"jo", "J", "öb", "Ö", "c+", "mary", "x", "JOHNS", "jö"}) {
        // The small limits cut the results short, so the two ways must agree on which words come
        // first and not just on the full set.
        for (const int limit : {1, 2, 10}) {
            const QString text = QString::fromUtf8(typed);
            EXPECT_EQ(VUKPickListMatcher::matchingWords(words, text, limit, false, false),
                VUKPickListMatcher::matchingWords(words, text + u'*', limit, false, false))
                << typed << " limit " << limit;
        }
    }
    // With both flags set the longer words starting with "jo" drop out, and the stored "Jo" comes
    // back in capitals.
    EXPECT_EQ(VUKPickListMatcher::matchingWords(words, "jo", 10, true, true), QStringList({"JO"}))
        << "anchored: the whole word";
    // Added after buildIndex and with no second call to it, so a search must not rely on an index
    // that lacks the new word.
    words.append(QStringLiteral("Joe"));
    EXPECT_EQ(VUKPickListMatcher::matchingWords(words, "joe", 10, false, false), QStringList({"Joe"}))
        << "appended words are found";
}

} // namespace
