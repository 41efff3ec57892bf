/*
 * Works out what a pick-list field does with keys, typed text and list items, leaving it to the
 * caller to apply the results. typedText() cuts the search pattern out of the editor text,
 * populate() turns it into list items, and completion() or replaceCurrentWord() turns an item back
 * into editor text with a selection. The functions keep no state between calls: what they need to
 * know, such as whether the last key was Delete, is passed in.
 */
#include "VUKPickListLogic.h"

#include "VUKValidator.h"

#include <QKeySequence>

#include <algorithm>

namespace VUKPickListLogic {

namespace {

// Order and duplicates are kept; entries that are blank after trimming go.
QStringList withoutEmptyEntries(const QStringList &answer)
{
    QStringList items;
    items.reserve(answer.size());
    for (const QString &entry : answer) {
        const QString item = entry.trimmed();
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

} // namespace

VUKFieldEditorKeyDecision decisionForKey(const VUKEntryControlSettings &settings, const VUKFieldEditorKey &key,
    bool listVisible, bool listHasSelection, bool textIsOriginal, qsizetype listItemCount)
{
    using D = VUKFieldEditorKeyDecision;
    D decision;
    // Return and Tab may take a drop-down list's single item without its being selected first.
    const bool onlyAllowedValue = settings.dropDownList && listVisible && !listHasSelection && listItemCount == 1;
    switch (key.kind) {
    case VUKFieldEditorKey::Up:
    case VUKFieldEditorKey::Down:
        // With the list hidden the arrow keys are left unconsumed.
        if (listVisible) {
            decision.step = key.kind == VUKFieldEditorKey::Up ? D::SelectPrevious : D::SelectNext;
            decision.consumed = true;
        }
        break;
    case VUKFieldEditorKey::Left:
    case VUKFieldEditorKey::Right:
        decision.clearListSelection = true;
        decision.scheduleList = true;
        break;
    case VUKFieldEditorKey::Delete:
        decision.lastKeyWasDelete = true;
        decision.clearListSelection = true;
        decision.scheduleList = true;
        break;
    case VUKFieldEditorKey::Return:
        // A selected item wins, then the only item; otherwise the text stands as typed and editing
        // ends.
        decision.step = listVisible && listHasSelection ? D::ChooseSelected
            : onlyAllowedValue                          ? D::TakeOnlyItemAndEnd
                                                        : D::HideListAndEnd;
        decision.consumed = true;
        break;
    case VUKFieldEditorKey::Tab:
        // Unlike Return, Tab does not choose a selected item: onlyAllowedValue needs an empty
        // selection, so a selected row leads to EndWithKey.
        decision.step = onlyAllowedValue ? D::TakeOnlyItemAndEnd : D::EndWithKey;
        decision.clearListSelection = listVisible;
        decision.scheduleList = !listVisible;
        break;
    case VUKFieldEditorKey::Escape:
        // Repeated presses undo one layer at a time: first the shown list, then changed text, then
        // the editing itself.
        decision.step = listVisible ? D::HideList : (textIsOriginal ? D::EndEditing : D::RestoreOriginal);
        decision.clearListSelection = listVisible;
        decision.consumed = true;
        break;
    case VUKFieldEditorKey::Space:
        decision.clearListSelection = true;
        decision.scheduleList = true;
        decision.consumed = settings.noSpaces;
        break;
    case VUKFieldEditorKey::Digit:
        // Without quick keys or a shown list, a digit is ordinary text and only schedules the
        // list.
        if (settings.useQuickKeys && listVisible) {
            decision.step = D::QuickKey;
            decision.consumed = true;
        } else {
            decision.scheduleList = true;
        }
        break;
    case VUKFieldEditorKey::ShowMore:
        if (settings.hasMoreItem() && listVisible) {
            decision.step = D::OpenShowMore;
            decision.consumed = true;
        } else {
            decision.scheduleList = true;
        }
        break;
    case VUKFieldEditorKey::Other: decision.scheduleList = true; break;
    }
    return decision;
}

QList<VUKPickListKeyBinding> keyBindings()
{
    const auto keys
        = [](QKeyCombination combination) { return QKeySequence(combination).toString(QKeySequence::NativeText); };
    return {
        {keys(Qt::Key_Down) + QStringLiteral(", ") + keys(Qt::Key_Up), QStringLiteral("PickListKeyMove")},
        {keys(Qt::Key_Return), QStringLiteral("PickListKeyChoose")},
        {QStringLiteral("1 \u2026 9, 0"), QStringLiteral("PickListKeyQuickKey")},
        // The key is "+", however the keyboard makes it (Shift and "=" on some).
        {keys(Qt::Key_Plus), QStringLiteral("PickListKeyMore")},
        {keys(Qt::Key_Tab), QStringLiteral("PickListKeyTab")},
        {keys(Qt::Key_Escape), QStringLiteral("PickListKeyEscape")},
    };
}

std::pair<qsizetype, qsizetype> currentWordRange(const QString &text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    // Position 0 is answered apart because lastIndexOf() takes -1 as the last character. In "ab cd
    // ef", position 4 finds the spaces at 2 and 5 and gives the range 3 to 5, "cd".
    const qsizetype begin = position == 0 ? 0 : text.lastIndexOf(QLatin1Char(' '), position - 1) + 1;
    const qsizetype space = text.indexOf(QLatin1Char(' '), position);
    return {begin, space < 0 ? text.size() : space};
}

// Outside a word pick list the pattern is the text before the selection, so the selected tail that
// completion() added does not count as typed. In a word pick list a selection is itself the
// pattern, and without one it is the word around the insertion point.
QString typedText(const VUKEntryControlSettings &settings, const VUKEditorText &editor)
{
    const qsizetype start = std::clamp<qsizetype>(editor.selectionStart, 0, editor.text.size());
    if (!settings.isWordPicklist())
        return editor.text.left(start).trimmed();
    if (editor.selectionLength > 0)
        return editor.text.mid(start, editor.selectionLength).trimmed();
    const auto [begin, end] = currentWordRange(editor.text, start);
    return editor.text.mid(begin, end - begin).trimmed();
}

QStringList populate(
    VUKValidator &validator, const VUKEntryControlSettings &settings, const QString &typed, const QString &moreText)
{
    const QString dictionary = settings.dictionary();
    if (dictionary.isEmpty())
        return {};
    QStringList items;
    if (settings.useMRU && settings.dropDownList) {
        items = validator.mixedWordsMatchesForPattern(
            typed, dictionary, settings.maxMruWords, settings.maxListItems, false, false);
    } else {
        // Only a drop-down list without recent words gets DropDownListLimit; a field that is no
        // drop-down list keeps to maxListItems.
        const std::int64_t limit
            = settings.dropDownList && !settings.useMRU ? DropDownListLimit : settings.maxListItems;
        items = validator.matchesForPattern(typed, dictionary, limit, false, false);
    }
    items = withoutEmptyEntries(items);
    // Appended after the matches, because quickKeyLabel() takes the last row for this item.
    if (settings.hasMoreItem())
        items.append(moreText);
    return items;
}

// Drops one leading "-", so "-York" gives "York"; a lone "-" stays as it is.
QString itemWord(const QString &item)
{
    return item.size() > 1 && item.startsWith(QLatin1Char('-')) ? item.mid(1) : item;
}

// Proposes the rest of the first item without a leading "-", and selects it so that further typing
// replaces it. For the text "New Yo" with "Yo" typed, "York" gives "New York" with "rk" selected
// from position 6. Later items are not tried when that one does not fit.
std::optional<VUKEditorText> completion(
    const VUKEditorText &editor, const QString &typed, const QStringList &items, bool lastKeyWasDelete)
{
    const qsizetype position = editor.insertionPoint();
    // Completing after a Delete would bring back what was just removed, and completing before the
    // text's end would put the tail in the wrong place.
    if (lastKeyWasDelete || items.isEmpty() || typed.isEmpty() || editor.selectionLength != 0 || position < 1
        || position != editor.text.size())
        return std::nullopt;
    const auto first = std::find_if(
        items.begin(), items.end(), [](const QString &item) { return !item.startsWith(QLatin1Char('-')); });
    // The tail is taken after the typed word, not after the text's length:
    // the word being completed need not be the text's first.
    if (first == items.end() || first->size() <= typed.size() || !first->startsWith(typed, Qt::CaseInsensitive))
        return std::nullopt;
    const QString tail = first->mid(typed.size());
    return VUKEditorText{editor.text + tail, position, tail.size()};
}

// The inserted word comes back selected. In a word pick list only the current word changes: "ab
// cd" with the insertion point in "cd" and the item "-xyz" gives "ab xyz", selected from 3 for 3
// characters. Otherwise the word replaces the whole text.
VUKEditorText replaceCurrentWord(
    const VUKEntryControlSettings &settings, const VUKEditorText &editor, const QString &item, bool autoComplete)
{
    const QString word = itemWord(item);
    if (!settings.isWordPicklist())
        return {word, 0, word.size()};
    qsizetype begin = 0;
    qsizetype end = 0;
    // With autoComplete a selection does not mark what to replace; the word at the insertion point
    // does.
    if (!autoComplete && editor.selectionLength > 0) {
        begin = std::clamp<qsizetype>(editor.selectionStart, 0, editor.text.size());
        end = std::min(editor.text.size(), begin + editor.selectionLength);
    } else {
        std::tie(begin, end) = currentWordRange(editor.text, editor.insertionPoint());
    }
    return {editor.text.left(begin) + word + editor.text.mid(end), begin, word.size()};
}

QString applyCasing(std::int32_t controlCase, const QString &text, qsizetype insertionPoint, bool lastKeyWasDelete,
    qsizetype ignoredPosition)
{
    switch (controlCase) {
    case VUKEntryControlSettings::UpperCase: return text.toUpper();
    case VUKEntryControlSettings::LowerCase: return text.toLower();
    case VUKEntryControlSettings::AutomaticCapitals: break;
    default: return text;
    }
    // Index of the character just typed. Automatic capitals touch that one alone, and only at the
    // text's end: "ab c" with the insertion point at 4 has its "c" at index 3 after a space and
    // becomes "ab C".
    const qsizetype typed = insertionPoint - 1;
    if (insertionPoint < 1 || insertionPoint != text.size() || lastKeyWasDelete || typed == ignoredPosition)
        return text;
    if (typed > 0 && text.at(typed - 1) != QLatin1Char(' '))
        return text;
    QString cased = text;
    // Raised as a string, since one character may become two, as "ß" becomes "SS".
    cased.replace(typed, 1, text.mid(typed, 1).toUpper());
    return cased;
}

QString quickKeyLabel(const VUKEntryControlSettings &settings, qsizetype index, qsizetype count)
{
    if (!settings.useQuickKeys || index >= MaximumVisibleRows || (settings.hasMoreItem() && index == count - 1))
        return QString();
    // Rows 0 to 8 show "1" to "9", and row 9 shows "0" because (9 + 1) % 10 is 0.
    return QString::number((index + 1) % 10);
}

// Reverses quickKeyLabel(): among 5 items digit 3 gives row 2, while digit 7 gives -1 for no such
// row.
qsizetype quickKeyRow(int digit, qsizetype count)
{
    const qsizetype row = digit <= 0 ? 9 : digit - 1;
    return row < count ? row : -1;
}

int visibleRows(qsizetype count)
{
    // An empty list is given the full height, not none.
    return count == 0 ? MaximumVisibleRows : int(std::min<qsizetype>(count, MaximumVisibleRows));
}

QRect listGeometry(const QRect &anchor, const QSize &size, const QRect &content)
{
    // QRect::bottom() is the last row inside the rectangle, so 2 more leaves one free pixel: an
    // anchor over rows 10 to 29 puts the list at 31, or, when it would pass the content's bottom,
    // ends it at 8.
    QRect list(QPoint(anchor.left(), anchor.bottom() + 2), size);
    if (list.bottom() > content.bottom())
        list.moveBottom(anchor.top() - 2);
    if (list.right() > content.right())
        list.moveRight(content.right());
    return list;
}

QStringList wordsToRecord(const VUKEntryControlSettings &settings, const QString &text)
{
    if (!settings.useMRU || settings.dropDownList || settings.dictionary().isEmpty())
        return {};
    // A multiword entry is recorded whole, so "New York" is one entry here and two words below.
    if (settings.multiwordPicklist)
        return text.trimmed().isEmpty() ? QStringList() : QStringList{text};
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList showMoreSuggestions(VUKValidator &validator, const QString &dictionary, const QString &search)
{
    if (dictionary.isEmpty())
        return {};
    // The matcher takes "+" (like every character but "?" and "*")
    // literally, so the search text goes to it unchanged.
    return withoutEmptyEntries(
        validator.mixedWordsMatchesForPattern(search, dictionary, ShowMoreLimit, ShowMoreLimit, false, false));
}

int showMoreHintCount(std::int64_t secondsSince1970)
{
    // The remainder of a negative number is negative in C++; adding 3 brings it back into range,
    // so -1 gives 2 and the result stays within 1 to 3.
    const std::int64_t r = ((secondsSince1970 % 3) + 3) % 3;
    return int(r) + 1;
}

} // namespace VUKPickListLogic
