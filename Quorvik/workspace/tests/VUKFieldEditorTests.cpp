// The field editor over a small dictionary, driven through a grid.
#include "VUKAdvancedFieldEditor.h"
#include "VUKCustomListView.h"
#include "VUKEnterDataMenu.h"
#include "VUKGridTestFixture.h"
#include "VUKShowMoreDialog.h"
#include "VUKTooltip.h"

#include "VUKFConstants.h"
#include "VUKFakeOnlineServiceLinks.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests prepare the inherited settings first and then call type(), which builds the grid on demand
// and returns the editor the grid opened. Once a grid exists, changed settings have to be handed
// over with cell->setSettings. Typing only starts a pause, so a test that needs the list calls
// waitForList() before it sends list keys.
class VUKFieldEditorTest : public VUKGridFixture {
protected:
    // Types into the first cell of row 1 (the grid opens the editor).
    VUKAdvancedFieldEditor *type(const char *keys)
    {
        // A test that has to prepare the window or the cell first calls makeGrid itself, and that
        // grid is then kept.
        if (!grid)
            makeGrid(3, 2);
        // The first key goes to the grid because no editor exists yet. For "jo" the grid gets "j"
        // and the new editor gets "o"; with an edit already running the editor gets both. The text
        // must not be empty here, since the pointer moves past its first character.
        if (!grid->currentFieldEditor()) {
            grid->selectCell(1, 0, false);
            QTest::keyClick(grid, keys[0]);
            ++keys;
        }
        VUKAdvancedFieldEditor *editor = grid->currentFieldEditor();
        // After a one-letter call the pointer stands on the terminator and nothing is left to
        // send. The editor may be null if the grid opened none, so callers assert on it.
        if (editor && *keys)
            QTest::keyClicks(editor, keys);
        return editor;
    }
    bool waitForList(VUKAdvancedFieldEditor *editor)
    {
        // qWaitFor keeps the event loop running so that the delayed list can appear, and it
        // returns as soon as the list is visible. The two seconds are only the upper limit.
        return QTest::qWaitFor([&] { return editor->isListVisible(); }, 2000);
    }
};

TEST_F(VUKFieldEditorTest, TheListFollowsTheTypingAfterAPause)
{
    VUKAdvancedFieldEditor *editor = type("jo");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "jo");
    EXPECT_FALSE(editor->isListVisible()) << "not before the pause";
    EXPECT_TRUE(editor->isListPending());
    ASSERT_TRUE(waitForList(editor));
    EXPECT_EQ(editor->list()->items(), QStringList({"John", "Johnson", "Joan", "More…"}));
    EXPECT_EQ(editor->list()->model().index(0, VUKPickListModel::IndexColumn).data().toString(), "1");
    EXPECT_EQ(editor->list()->model().index(3, VUKPickListModel::IndexColumn).data().toString(), "")
        << "More has no quick key";
    // The list is a child of the window, so its geometry is in window coordinates and the editor's
    // corner has to be mapped there before the two are compared.
    const QRect list = editor->list()->geometry();
    const QRect field(editor->mapTo(window.get(), QPoint(0, 0)), editor->size());
    EXPECT_EQ(list.left(), field.left());
    // QRect::bottom() is the last row inside the field, so +2 leaves one free pixel row. A field
    // covering rows 20 to 39 has its list start at 41.
    EXPECT_EQ(list.top(), field.bottom() + 2) << "the list hangs under the cell";
    EXPECT_EQ(editor->list()->parentWidget(), window.get());
    EXPECT_TRUE(editor->hasFocus()) << "the list never takes the keyboard";
}

TEST_F(VUKFieldEditorTest, QuickKeysChooseAndEndTheList)
{
    VUKAdvancedFieldEditor *editor = type("jo");
    ASSERT_TRUE(waitForList(editor));
    // The list has four rows, three words and More, so 7 chooses nothing. The digit must still not
    // land in the text.
    QTest::keyClick(editor, Qt::Key_7);
    EXPECT_EQ(editor->text(), "jo") << "no seventh row: the key is consumed";
    EXPECT_TRUE(editor->isListVisible());
    QTest::keyClick(editor, Qt::Key_3);
    EXPECT_EQ(editor->text(), "Joan");
    EXPECT_FALSE(editor->isListVisible());
    // Choosing a word replaces the original value too, not just the visible text.
    EXPECT_EQ(editor->originalValue(), "Joan");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cellText(1, 0), "Joan") << "Return with the list hidden ends the edit";
    EXPECT_EQ(grid->currentEditor(), nullptr);
}

TEST_F(VUKFieldEditorTest, ArrowsMoveThroughTheListAndReturnChooses)
{
    VUKAdvancedFieldEditor *editor = type("jo");
    ASSERT_TRUE(waitForList(editor));
    // The first Down selects row 0, John, and the second row 1, Johnson.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(editor->text(), "Johnson");
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(editor->list()->selectedItemIndex(), 3) << "up from the first wraps to the last";
    EXPECT_EQ(editor->text(), "John") << "More is not put into the text";
    // Down from More wraps to row 0, so the Return that follows takes a word and does not open the
    // dialog.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), "John");
    EXPECT_FALSE(editor->isListVisible());
    EXPECT_NE(grid->currentEditor(), nullptr) << "choosing does not end the edit";
}

TEST_F(VUKFieldEditorTest, MoreOpensTheShowMoreDialog)
{
    // The column's online help reaches the dialog through the editor.
    makeGrid(3, 2);
    VUKFakeOnlineServiceLinks service;
    cell->setOnlineServiceLinks(&service);
    VUKAdvancedFieldEditor *editor = type("jo");
    ASSERT_TRUE(waitForList(editor));
    // More is the fourth row. Its index column is blank, yet the digit 4 still chooses it.
    QTest::keyClick(editor, Qt::Key_4);
    VUKShowMoreDialog *dialog = editor->showMoreDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->helpButton()->click();
    EXPECT_EQ(service.launched, QStringList{"LinkOnlineHelp"}) << "the help did not reach the online service";
    EXPECT_FALSE(editor->isListVisible());
    EXPECT_EQ(dialog->searchField()->text(), "jo");
    // The dialog searches with the text taken over from the editor and lists the same words,
    // without the More row.
    EXPECT_EQ(dialog->items(), QStringList({"John", "Johnson", "Joan"}));

    QTest::keyClick(dialog->searchField(), Qt::Key_Down);
    QTest::keyClick(dialog->searchField(), Qt::Key_Down);
    EXPECT_EQ(dialog->itemText(), "Johnson") << "the arrows pick a suggestion";
    dialog->okButton()->click();
    // A null dialog is how the editor reports that none is open, after OK as well as after a
    // cancel.
    EXPECT_EQ(editor->showMoreDialog(), nullptr);
    EXPECT_EQ(editor->text(), "Johnson");
    EXPECT_EQ(editor->originalValue(), "Johnson");
    EXPECT_NE(grid->currentEditor(), nullptr) << "the edit goes on after the dialog";
}

TEST_F(VUKFieldEditorTest, ShiftEqualsOpensMoreAndCancelChangesNothing)
{
    VUKAdvancedFieldEditor *editor = type("ma");
    ASSERT_TRUE(waitForList(editor));
    // With Shift held, the = key of many layouts arrives as Key_Plus, so that is the key sent.
    QTest::keyClick(editor, Qt::Key_Plus, Qt::ShiftModifier);
    ASSERT_NE(editor->showMoreDialog(), nullptr);
    editor->showMoreDialog()->cancel();
    EXPECT_EQ(editor->text(), "ma");
    EXPECT_EQ(editor->showMoreDialog(), nullptr);
}

// The window zooms its page in with Ctrl+= as well as Ctrl++; while the
// field's list shows, "=" with Control is the list's show-more key and the
// editor takes it first. Without the list, the window has it.
TEST_F(VUKFieldEditorTest, CtrlEqualsOpensMoreWhileTheListShowsElseTheWindowZooms)
{
    makeGrid(3, 2);
    auto *zoomIn = new QAction(window.get());
    // The shortcuts come from the menu's own zoom command, so the test competes with the very keys
    // the window uses.
    zoomIn->setShortcuts(VUKEnterDataMenu::zoomCommand(VUKEnterDataMenu::ZoomIn)->keys);
    // A shortcut works only once its action belongs to a widget; adding it to the window is enough
    // without building a menu.
    window->addAction(zoomIn);
    QSignalSpy zoomed(zoomIn, &QAction::triggered);
    VUKAdvancedFieldEditor *editor = type("ma");
    ASSERT_TRUE(waitForList(editor));
    // Qt offers a key to the focus widget as a ShortcutOverride before it matches shortcuts, and
    // that is where an editor can claim the key ahead of the window.
    QTest::keyClick(editor, Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_NE(editor->showMoreDialog(), nullptr) << "the window's zoom took the list's key";
    EXPECT_EQ(zoomed.count(), 0);
    editor->showMoreDialog()->cancel();
    // The second half depends on this: with the list still showing, the same key would belong to
    // the editor again.
    ASSERT_FALSE(editor->isListVisible());
    QTest::keyClick(editor, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(zoomed.count(), 1) << "the editor kept a key it has no use for";
    EXPECT_EQ(editor->showMoreDialog(), nullptr);
}

TEST_F(VUKFieldEditorTest, EscapeHidesRestoresAndEnds)
{
    VUKAdvancedFieldEditor *editor = type("jo");
    ASSERT_TRUE(waitForList(editor));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isListVisible());
    EXPECT_EQ(editor->text(), "jo");
    // The list is gone, so this Escape reaches the text. Typing had replaced the fixture's "r1c0",
    // and the edit stays open after the value is restored.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->text(), "r1c0") << "the value the cell had";
    EXPECT_NE(grid->currentEditor(), nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid->currentEditor(), nullptr) << "a third Escape ends the edit";
    EXPECT_EQ(cellText(1, 0), "r1c0");
}

TEST_F(VUKFieldEditorTest, EscapeReachesTheEditorAndItsListBeforeABalloon)
{
    makeGrid(3, 2);
    auto *anchor = new QWidget(window.get());
    anchor->setGeometry(10, 10, 40, 20);
    anchor->show();
    VUKTooltip balloon;
    balloon.setContentView(new QLabel(QStringLiteral("A getting-started tip")));
    balloon.showRelativeToRect(anchor->rect(), anchor, Qt::BottomEdge);
    // The balloon has to be up before the typing starts, or the later checks that Escape spared it
    // would prove nothing.
    ASSERT_TRUE(balloon.isShown());
    VUKAdvancedFieldEditor *editor = type("jo");
    ASSERT_TRUE(waitForList(editor));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isListVisible()) << "the first Escape drops the list";
    EXPECT_TRUE(balloon.isShown());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->text(), "r1c0") << "the second puts the value back";
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid->currentEditor(), nullptr) << "the third ends the edit";
    EXPECT_TRUE(balloon.isShown());
    // The editor has ended by now, so the key is sent to the grid itself.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(balloon.isShown()) << "the grid has no use for Escape: the balloon closes";
}

TEST_F(VUKFieldEditorTest, AutomaticCapitals)
{
    // Set before type(), which builds the grid from these settings.
    settings.controlCase = VUKEntryControlSettings::AutomaticCapitals;
    settings.dictionaries.clear();
    VUKAdvancedFieldEditor *editor = type("john s");
    EXPECT_EQ(editor->text(), "John S");
    // With the cursor at 0 the new letter stands directly before "John". Raising it would give
    // "XJohn S", so the rule looks at what follows the cursor as well as at what precedes it.
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(editor->text(), "xJohn S") << "typing before existing text keeps the letter";
    EXPECT_FALSE(editor->isListVisible()) << "a field without a dictionary has no list";
}

TEST_F(VUKFieldEditorTest, AutoCompletionAndNoSpaces)
{
    // The preference has to be on before the first key, because completion happens when the list
    // comes.
    defaults->setObject(kVUKPreferencesIsAutoComplete, true);
    settings.noSpaces = true;
    VUKAdvancedFieldEditor *editor = type("sm");
    ASSERT_TRUE(waitForList(editor));
    // The completion appends to what was typed and leaves its case alone: "sm" plus "ith",
    // although the word listed is "Smith".
    EXPECT_EQ(editor->text(), "smith");
    EXPECT_EQ(editor->selectedText(), "ith") << "the completed part is selected";
    // An accepted space would replace the selected "ith" and leave "sm ", so the unchanged text
    // shows that the key never reached it.
    QTest::keyClick(editor, Qt::Key_Space);
    EXPECT_EQ(editor->text(), "smith") << "the space is refused";
    EXPECT_TRUE(editor->isListPending()) << "but the list is refreshed";
}

TEST_F(VUKFieldEditorTest, FinishedEditsRecordRecentWords)
{
    VUKAdvancedFieldEditor *editor = type("mary ann");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(grid->finishEditing());
    // The finished text is split into words and each is recorded on its own, the latest first:
    // "ann" was typed after "mary".
    EXPECT_EQ(validator.mostRecentStringsForPattern("*", "names", 10, false, false), QStringList({"-ann", "-mary"}));
    settings.useMRU = false;
    // The grid already exists, so changing the fixture's settings alone would not reach the cell.
    cell->setSettings(settings);
    type("bob");
    ASSERT_TRUE(grid->finishEditing());
    // Still the two words of the first edit; "bob" was not recorded.
    EXPECT_EQ(validator.mostRecentStringsForPattern("*", "names", 10, false, false).size(), 2);
}

TEST_F(VUKFieldEditorTest, DropDownListsShowEveryValueAtOnce)
{
    settings.dropDownList = true;
    settings.useMRU = false;
    VUKAdvancedFieldEditor *editor = type("j");
    ASSERT_NE(editor, nullptr);
    // A drop-down list has practically no pause, but it still arrives through the event loop,
    // hence the wait below.
    EXPECT_LT(editor->picklistDelay(), 0.001);
    ASSERT_TRUE(waitForList(editor));
    EXPECT_EQ(editor->list()->items(), QStringList({"John", "Johnson", "Joan"})) << "no More in a drop-down list";
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(editor->text(), "John") << "a drop-down value replaces the whole text";
    // No row of a drop-down list is "More": the arrows put each word, the
    // last one too, into the text, and Return takes it.
    const QStringList words = editor->list()->items();
    // The Down above already took John, so the loop walks the rest, Johnson and then Joan.
    for (const QString &word : words.mid(1)) {
        QTest::keyClick(editor, Qt::Key_Down);
        EXPECT_EQ(editor->text(), word);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), words.last()) << "Return took another word";
    EXPECT_FALSE(editor->isListVisible());
}

TEST_F(VUKFieldEditorTest, ADropDownListsOnlyValueIsTakenByTabAndReturn)
{
    settings.dropDownList = true;
    settings.useMRU = false;
    settings.showMore = false;
    // "Joa" is chosen because it begins just one dictionary word.
    VUKAdvancedFieldEditor *editor = type("Joa");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitForList(editor));
    ASSERT_EQ(editor->list()->items(), QStringList({"Joan"}));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(cellText(1, 0), "Joan") << "the beginning typed gives way to the only value listed";

    // Tab ended the first edit, so this call opens a new editor; the earlier pointer must not be
    // used any more.
    editor = type("s");
    ASSERT_NE(editor, nullptr);
    // Return before the list has come: the list it would show counts.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cellText(1, 0), "Smith");

    editor = type("jo");
    ASSERT_TRUE(waitForList(editor));
    // John, Johnson and Joan all match, so there is no single value to take.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(cellText(1, 0), "jo") << "several values: the text stays as typed";
}

// ---- Bad input ---------------------------------------------------------------------

TEST_F(VUKFieldEditorTest, AMissingDictionaryOffersNoWords)
{
    settings.dictionaries = {QStringLiteral("missing")};
    // With More switched on, its row alone would be enough to show a list, as the test with the
    // pasted text shows.
    settings.showMore = false;
    VUKAdvancedFieldEditor *editor = type("jo");
    // The delay is in seconds and qWait takes milliseconds. Waiting less than the full pause would
    // prove nothing about a list that stays away, so 50 ms are added.
    QTest::qWait(int(VUKPickListLogic::PicklistDelay * 1000) + 50);
    EXPECT_FALSE(editor->isListVisible());
    EXPECT_EQ(editor->text(), "jo");
}

TEST_F(VUKFieldEditorTest, APastedMegabyteIsCutToTheFieldsLength)
{
    VUKAdvancedFieldEditor *editor = type("j");
    // Selecting first makes the insertion replace the "j", so the text is made of x alone and
    // 1,048,576 characters compete for the limit.
    editor->selectAll();
    editor->insert(QString(1 << 20, QLatin1Char('x')));
    EXPECT_EQ(editor->text().size(), settings.maxTextLen);
    // Called directly, so the pause is skipped and the search runs on the shortened text.
    editor->showList();
    EXPECT_EQ(editor->list()->items(), QStringList({"More…"})) << "no word matches";
    ASSERT_TRUE(grid->finishEditing());
    EXPECT_EQ(cellText(1, 0).size(), settings.maxTextLen);
}

TEST(VUKShowMoreDialog, OkNeedsTextAndHintsFollowTheClock)
{
    VUKValidator validator;
    QTemporaryDir folder;
    // The preferences live in a temporary folder, so the test neither reads nor changes real ones.
    // The folder is declared first and therefore outlives them.
    VUKUserDefaults defaults(folder.filePath(QStringLiteral("preferences.conf")));
    // The last argument decides which hints appear: at 30 both are hidden, at 32 the second is
    // not.
    VUKShowMoreDialog dialog(QString(), QString(), &validator, nullptr, &defaults, 30);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(dialog.items().isEmpty()) << "no dictionary, no suggestions";
    QTest::keyClicks(dialog.searchField(), "x");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // The dialog is never shown, so isVisible() would be false for both hints whatever was
    // decided; isHidden() tells them apart.
    EXPECT_TRUE(dialog.helpText(1)->isHidden());
    EXPECT_TRUE(dialog.helpText(2)->isHidden());
    dialog.autoCompleteCheckBox()->setChecked(true);
    // The check box writes the preference at once, and the second dialog starts from it.
    EXPECT_TRUE(defaults.boolForKey(kVUKPreferencesIsAutoComplete));
    VUKShowMoreDialog later(QString(), QString(), &validator, nullptr, &defaults, 32);
    EXPECT_FALSE(later.helpText(2)->isHidden());
    EXPECT_TRUE(later.autoCompleteCheckBox()->isChecked());

    // Help opens the online help; without the online service it only beeps.
    later.helpButton()->click();
    VUKFakeOnlineServiceLinks service;
    later.setOnlineServiceLinks(&service);
    later.helpButton()->click();
    // One entry for two clicks: the click made before the service was set launched nothing.
    EXPECT_EQ(service.launched, QStringList{"LinkOnlineHelp"});
}

TEST_F(VUKFieldEditorTest, ShowMoreCompletesButNotAfterADeletion)
{
    defaults->setObject(kVUKPreferencesIsAutoComplete, true);
    VUKShowMoreDialog dialog(QString(), "names", &validator, nullptr, defaults.get(), 0);
    QTest::keyClicks(dialog.searchField(), "Jo");
    EXPECT_EQ(dialog.itemText(), "John");
    // Backspace removes only the completed "hn". Completing again at this point would bring John
    // straight back and make the deletion impossible.
    QTest::keyClick(dialog.searchField(), Qt::Key_Backspace);
    EXPECT_EQ(dialog.itemText(), "Jo") << "the deletion removed the completion and completed nothing";
}

} // namespace
