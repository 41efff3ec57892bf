#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class VUKValidator;

// The per-field settings of the field editor: which dictionary offers words,
// how the list behaves and how the text is cased. The grid column's cell
// holds them and copies them into the editor when editing begins.
struct VUKEntryControlSettings {
    enum Case : std::int32_t { AsTyped = 0, UpperCase = 1, LowerCase = 2, AutomaticCapitals = 3 };

    QStringList dictionaries; // only the first is used
    std::int32_t controlCase = AsTyped;
    bool useQuickKeys = false;
    bool noSpaces = false;
    bool useMRU = false;
    bool multiwordPicklist = false;
    bool dropDownList = false;
    bool showMore = false;
    std::int64_t maxListItems = 10;
    std::int64_t maxMruWords = 10;
    std::int64_t maxTextLen = 32000; // carried, not enforced
    QString overrideKey; // carried, not read

    QString dictionary() const { return dictionaries.isEmpty() ? QString() : dictionaries.first(); }
    // A pick list of single words: neither a drop-down list nor multi-word.
    bool isWordPicklist() const { return !dropDownList && !multiwordPicklist; }
    // Whether the list ends with the "More" entry.
    bool hasMoreItem() const { return showMore && !dropDownList; }
};

// The editor's text and selection (start, length), in UTF-16 positions.
struct VUKEditorText {
    QString text;
    qsizetype selectionStart = 0;
    qsizetype selectionLength = 0;

    qsizetype insertionPoint() const { return selectionStart; }
    friend bool operator==(const VUKEditorText &, const VUKEditorText &) = default;
};

// What a key does in the field editor, decided without the widget.
struct VUKFieldEditorKey {
    enum Kind {
        Up,
        Down,
        Left,
        Right,
        Delete, // Backspace, Delete
        Return, // Return, Enter
        Tab,
        Escape,
        Space,
        Digit,
        ShowMore, // "=" with Shift or Control
        Other,
    };
    Kind kind = Other;
    int digit = 0; // for Digit
};

struct VUKFieldEditorKeyDecision {
    enum Step {
        None,
        SelectPrevious,
        SelectNext,
        ChooseSelected, // the list's selected item is chosen
        HideListAndEnd, // hide the list, then hand the key to the grid
        EndWithKey, // hand the key to the grid (Tab)
        HideList,
        EndEditing,
        RestoreOriginal,
        QuickKey, // choose item `digit` (0 is the tenth)
        OpenShowMore,
        TakeOnlyItemAndEnd, // put the list's only item in, hide the list, then hand the key to the grid
    };
    Step step = None;
    bool consumed = false;
    bool scheduleList = false;
    bool clearListSelection = false;
    bool lastKeyWasDelete = false;
};

// A key of the field editor's pick list as the list of keyboard shortcuts
// shows it: the keys as the keyer reads them and the strings-table key of
// what they do.
struct VUKPickListKeyBinding {
    QString keys;
    QString descriptionKey;
};

// The pick list's rules: the text the list is filled for, filling it from the
// validator, completing the first word, putting a chosen item into the text,
// casing, quick-key labels and the recent words a finished edit records.
namespace VUKPickListLogic {

// Rows the list shows at most.
inline constexpr int MaximumVisibleRows = 10;
// Drop-down lists fill at once; pick lists wait for a pause in typing.
inline constexpr double DropDownListDelay = 0.00001;
inline constexpr double PicklistDelay = 0.12;
// A drop-down list without recent words lists up to this many values.
inline constexpr std::int64_t DropDownListLimit = 9999;

// `listItemCount`: the items the shown list holds. A drop-down list holds
// the field's only allowed values: when Tab or Return ends an edit while it
// shows one item and none is chosen, the typed text (a beginning of that
// value) gives way to the value itself.
VUKFieldEditorKeyDecision decisionForKey(const VUKEntryControlSettings &settings, const VUKFieldEditorKey &key,
    bool listVisible, bool listHasSelection, bool textIsOriginal, qsizetype listItemCount = 0);
// The keys decisionForKey() gives a meaning while a field is edited.
QList<VUKPickListKeyBinding> keyBindings();

// The text the list is filled for: the text before the insertion point; for
// a word pick list the current word (or the selection), trimmed of spaces.
QString typedText(const VUKEntryControlSettings &settings, const VUKEditorText &editor);
// The word around the insertion point, between spaces: [begin, end).
std::pair<qsizetype, qsizetype> currentWordRange(const QString &text, qsizetype position);

// The list's items for the typed text, with `moreText` last when the field
// shows "More". Without a dictionary name the list has no items (nor "More").
QStringList populate(
    VUKValidator &validator, const VUKEntryControlSettings &settings, const QString &typed, const QString &moreText);

// Auto-completion: when the insertion point is at the end of a non-empty
// text and the first item without the recent-word mark begins with the
// typed text, the rest of that item is appended and selected.
std::optional<VUKEditorText> completion(
    const VUKEditorText &editor, const QString &typed, const QStringList &items, bool lastKeyWasDelete);

// The text once `item` is put in: a drop-down list replaces all of it, a
// multi-word pick list too (all selected); a word pick list replaces the
// word at the insertion point (or the selection when auto-completion is off)
// and selects the item. A recent word's "-" is dropped.
VUKEditorText replaceCurrentWord(
    const VUKEntryControlSettings &settings, const VUKEditorText &editor, const QString &item, bool autoComplete);
// An item without its recent-word mark.
QString itemWord(const QString &item);

// The text after casing. Automatic capitals upper-case the character just
// typed at the end of the text when it starts a word, unless the last key
// deleted or the position is `ignoredPosition`.
QString applyCasing(std::int32_t controlCase, const QString &text, qsizetype insertionPoint, bool lastKeyWasDelete,
    qsizetype ignoredPosition);

// The quick-key label of the item at `index` in a list of `count` items.
QString quickKeyLabel(const VUKEntryControlSettings &settings, qsizetype index, qsizetype count);
// The item a quick key chooses (0 for the tenth), or -1 when the list has
// no such row.
qsizetype quickKeyRow(int digit, qsizetype count);
// How many rows the list shows.
int visibleRows(qsizetype count);

// Where the list of `size` goes against `anchor` (the cell being edited)
// within `content`: 1 below it, or 1 above it when it would leave the content
// at the bottom; moved left when it would pass the content's right edge.
QRect listGeometry(const QRect &anchor, const QSize &size, const QRect &content);

// The words a finished edit records as recently used.
QStringList wordsToRecord(const VUKEntryControlSettings &settings, const QString &text);

// The show-more dialog's suggestions for its search text: up to 100
// dictionary words and recent words.
QStringList showMoreSuggestions(VUKValidator &validator, const QString &dictionary, const QString &search);
inline constexpr std::int64_t ShowMoreLimit = 100;
// How many of the show-more dialog's three hints show at this time.
int showMoreHintCount(std::int64_t secondsSince1970);

} // namespace VUKPickListLogic
