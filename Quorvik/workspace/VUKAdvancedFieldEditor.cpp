/*
 * A line edit that offers words for the text being typed and turns keys into pick-list actions. A
 * key is first reduced to a VUKFieldEditorKey, then VUKPickListLogic decides from the settings and
 * the list's state, and restictHandlingEvent() carries the decision out. The list is filled after
 * a delay by showList(), and reports back through the listItemIndex methods, which write the word
 * into the text. The original value is what a restore puts back, so it moves forward when a choice
 * is accepted. Settings and original value must be set before the edit starts, and editingDidEnd()
 * called when it ends.
 */
#include "VUKAdvancedFieldEditor.h"

#include "VUKBundle.h"
#include "VUKCustomListView.h"
#include "VUKFConstants.h"
#include "VUKShowMoreDialog.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <limits>

namespace {

VUKFieldEditorKey editorKey(const QKeyEvent *event)
{
    using K = VUKFieldEditorKey;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Up: return {K::Up};
    case Qt::Key_Down: return {K::Down};
    case Qt::Key_Left: return {K::Left};
    case Qt::Key_Right: return {K::Right};
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return {K::Delete};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {K::Return};
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return {K::Tab};
    case Qt::Key_Escape: return {K::Escape};
    case Qt::Key_Space: return {K::Space};
    case Qt::Key_Equal:
        if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
            return {K::ShowMore};
        return {K::Other};
    case Qt::Key_Plus:
        // Shift and "=" on keyboards where that gives "+".
        if (modifiers & Qt::ShiftModifier)
            return {K::ShowMore};
        return {K::Other};
    default: break;
    }
    // The 3 key gives {Digit, 3}. Shift is let through, so layouts that need it for digits work;
    // with Control, Alt or Meta the key is Other.
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return {K::Digit, event->key() - Qt::Key_0};
    return {K::Other};
}

} // namespace

VUKAdvancedFieldEditor::VUKAdvancedFieldEditor(QWidget *parent, VUKUserDefaults *defaults)
    : QLineEdit(parent), m_defaults(defaults)
{
    m_listTimer.setSingleShot(true);
    connect(&m_listTimer, &QTimer::timeout, this, &VUKAdvancedFieldEditor::showList);
    // textEdited comes from the user's edits and not from setText(), so values set by the program
    // are not recased through this connection.
    connect(this, &QLineEdit::textEdited, this, &VUKAdvancedFieldEditor::applyCasing);
    setAttribute(Qt::WA_InputMethodEnabled);
}

VUKAdvancedFieldEditor::~VUKAdvancedFieldEditor()
{
    // The list and the dialog are made with the window, not this editor, so they would not go away
    // with it by themselves.
    delete m_list.data();
    delete m_showMore.data();
}

void VUKAdvancedFieldEditor::setSettings(const VUKEntryControlSettings &settings)
{
    m_settings = settings;
    m_picklistDelay = settings.dropDownList ? VUKPickListLogic::DropDownListDelay : VUKPickListLogic::PicklistDelay;
    // A pasted text is cut at the field's length.
    setMaxLength(int(std::clamp<std::int64_t>(settings.maxTextLen, 1, std::numeric_limits<int>::max())));
}

// Starts a fresh state for the edit: besides the value to restore, it forgets the position left
// out of casing and reads the auto-complete preference again.
void VUKAdvancedFieldEditor::setOriginalValue(const QString &value)
{
    m_originalValue = value;
    m_ignoredCasingPosition = -1;
    m_autoComplete = m_defaults->boolForKey(kVUKPreferencesIsAutoComplete);
}

VUKEditorText VUKAdvancedFieldEditor::editorText() const
{
    // Without a selection the start is the cursor: "maple" with the cursor at its end gives start
    // 5 and length 0.
    if (hasSelectedText())
        return {text(), selectionStart(), selectedText().size()};
    return {text(), cursorPosition(), 0};
}

void VUKAdvancedFieldEditor::setEditorText(const VUKEditorText &editor)
{
    const QSignalBlocker blocker(this);
    setText(editor.text);
    // setSelection() leaves the cursor at the selection's end. For "maple" with start 2 and length
    // 3, "ple" is selected, so the next typed letter replaces it.
    if (editor.selectionLength > 0)
        setSelection(int(editor.selectionStart), int(editor.selectionLength));
    else
        setCursorPosition(int(editor.selectionStart));
}

// ---- The list ---------------------------------------------------------------------

VUKCustomListView *VUKAdvancedFieldEditor::list()
{
    // Made on first use. Its parent is the window, so it can extend beyond the cell's editor.
    if (!m_list) {
        m_list = new VUKCustomListView(window(), m_defaults);
        m_list->setDelegate(nullptr);
        m_list->hide();
    }
    return m_list;
}

bool VUKAdvancedFieldEditor::isListVisible() const
{
    return m_list && !m_list->isHidden();
}

void VUKAdvancedFieldEditor::setListVisible(bool visible)
{
    // Stopped in both cases, so that a delayed showList() cannot bring back a list just hidden.
    m_listTimer.stop();
    if (visible)
        list()->show();
    else if (m_list)
        m_list->hide();
}

void VUKAdvancedFieldEditor::showListWithDelay(double seconds)
{
    // Starting a running timer begins the wait anew; 0.25 seconds becomes 250 ms.
    m_listTimer.start(int(seconds * 1000));
}

void VUKAdvancedFieldEditor::showList()
{
    m_listTimer.stop();
    if (!m_validator || m_settings.dictionaries.isEmpty() || !isVisible())
        return;
    const QString typed = VUKPickListLogic::typedText(m_settings, editorText());
    if (typed.isEmpty()) {
        setListVisible(false);
        return;
    }
    populatePicklist(typed);
    // m_list is not null from here on, because populatePicklist() has made it if needed.
    if (text().isEmpty() || m_list->items().isEmpty()) {
        setListVisible(false);
        return;
    }
    // The list is placed in the window's coordinates, so it must be a child of the editor's
    // present window. setParent() hides a widget, hence the show() after it.
    if (m_list->parentWidget() != window())
        m_list->setParent(window());
    m_list->show();
    m_list->snapTo(QRect(mapTo(window(), QPoint(0, 0)), size()), true);
    m_list->raise();
}

void VUKAdvancedFieldEditor::populatePicklist(const QString &typed)
{
    VUKCustomListView *view = list();
    // With no delegate during the refill, a change of selection cannot come back through
    // listItemIndexDidChange() and rewrite the text.
    view->setDelegate(nullptr);
    const QStringList items = m_validator
        ? VUKPickListLogic::populate(*m_validator, m_settings, typed, VUKBundle::text(QStringLiteral("More")))
        : QStringList();
    view->setItems(items, m_settings);
    view->setOriginalWord(typed);
    view->setDelegate(this);
    if (!m_autoComplete)
        return;
    // "More" must not be offered as a completion: "oak", "oat", "More" leaves "oak" and "oat". An
    // empty list stays empty, as mid() takes a length of -1 to mean the rest.
    const QStringList words = m_settings.hasMoreItem() ? items.mid(0, items.size() - 1) : items;
    if (const auto completed = VUKPickListLogic::completion(editorText(), typed, words, m_lastKeyWasDelete))
        setEditorText(*completed);
}

void VUKAdvancedFieldEditor::refreshListLocation()
{
    if (isListVisible())
        m_list->snapTo(QRect(mapTo(window(), QPoint(0, 0)), size()), false);
}

void VUKAdvancedFieldEditor::repalceCurrentWordByString(const QString &item)
{
    setEditorText(VUKPickListLogic::replaceCurrentWord(m_settings, editorText(), item, m_autoComplete));
    // Needed explicitly, since setEditorText() does not trigger the textEdited connection.
    applyCasing();
}

// Writes the row's word at once but leaves the original value alone, so the earlier text can still
// be restored until listItemIndexDidSelected() accepts the choice.
void VUKAdvancedFieldEditor::listItemIndexDidChange(int row)
{
    if (row < 0 || !m_list || row >= m_list->items().size())
        return;
    // Only a list that ends in "More" has a last row that is no word; a
    // drop-down list's last row is a word like the others.
    if (m_settings.hasMoreItem() && row == m_list->items().size() - 1)
        return;
    repalceCurrentWordByString(m_list->items().at(row));
}

void VUKAdvancedFieldEditor::listItemIndexDidSelected(int row)
{
    if (!m_list)
        return;
    if (m_settings.hasMoreItem() && isListVisible() && row >= 0 && row == m_list->items().size() - 1) {
        displayShowMoreDialog();
        setListVisible(false);
        return;
    }
    // Drops any selection and goes to its end, so further typing follows the word instead of
    // replacing it.
    setCursorPosition(hasSelectedText() ? selectionEnd() : cursorPosition());
    setOriginalValue(text());
    m_list->clearSelection();
    setListVisible(false);
}

// ---- The show-more dialog -----------------------------------------------------------

void VUKAdvancedFieldEditor::displayShowMoreDialog()
{
    const QString word = m_list ? m_list->originalWord() : QString();
    const QString dictionary = m_settings.dictionary();
    // The last condition keeps a second dialog from opening over the first.
    if (word.isEmpty() || dictionary.isEmpty() || !m_validator || m_showMore)
        return;
    // Puts the typed word back in place of any completion or list word, so a cancelled dialog
    // leaves what the user typed.
    repalceCurrentWordByString(word);
    // m_showMore is set before open() takes the focus: the cell's event filter checks it to keep
    // the edit going.
    m_showMore = new VUKShowMoreDialog(word, dictionary, m_validator, window(), m_defaults);
    m_showMore->setOnlineServiceLinks(m_links);
    m_showMore->setWindowModality(Qt::WindowModal);
    connect(m_showMore, &QDialog::finished, this, &VUKAdvancedFieldEditor::showMoreSheetDidEnd);
    m_showMore->open();
}

void VUKAdvancedFieldEditor::showMoreSheetDidEnd(int code)
{
    VUKShowMoreDialog *dialog = m_showMore;
    m_showMore = nullptr;
    if (code == 1 && dialog) {
        // The original value is read from the text after the replacement, so it includes the
        // casing applied there.
        repalceCurrentWordByString(dialog->itemText());
        setOriginalValue(text());
        setCursorPosition(int(text().size()));
    } else {
        // A cancelled dialog leaves the original value as it was, so the edit can still be undone.
        m_autoComplete = m_defaults->boolForKey(kVUKPreferencesIsAutoComplete);
    }
    if (m_list)
        m_list->clearSelection();
    setListVisible(false);
    if (dialog)
        dialog->deleteLater();
    setFocus(Qt::OtherFocusReason);
}

// ---- Keys ---------------------------------------------------------------------------

bool VUKAdvancedFieldEditor::restictHandlingEvent(QKeyEvent *event)
{
    // Cleared before showList() below, which can pass it on to the completion. Returns true when
    // the key must go no further.
    m_lastKeyWasDelete = false;
    const VUKFieldEditorKey key = editorKey(event);
    // A drop-down list not yet shown for the last key counts as shown when the edit ends.
    if (m_settings.dropDownList && m_listTimer.isActive()
        && (key.kind == VUKFieldEditorKey::Tab || key.kind == VUKFieldEditorKey::Return))
        showList();
    // Asked after the possible showList(), so the decision counts the list that has just appeared.
    const VUKFieldEditorKeyDecision decision = decisionFor(key);
    m_lastKeyWasDelete = decision.lastKeyWasDelete;
    if (decision.clearListSelection && m_list)
        m_list->clearSelection();
    bool consumed = decision.consumed;
    using D = VUKFieldEditorKeyDecision;
    // The steps that use m_list do not test it, so they rely on decisionForKey() choosing them
    // only when it was told the list is visible.
    switch (decision.step) {
    case D::None: break;
    case D::SelectPrevious: m_list->selectPrevious(); break;
    case D::SelectNext: m_list->selectNext(); break;
    case D::ChooseSelected: m_list->select(); break;
    case D::HideListAndEnd:
        setListVisible(false);
        if (m_delegate)
            m_delegate->navigateOnDidEndEditWithEvent(event);
        break;
    // The delegate's answer replaces the decision's: without a delegate the key goes on to
    // QLineEdit.
    case D::EndWithKey: consumed = m_delegate && m_delegate->navigateOnDidEndEditWithEvent(event); break;
    case D::HideList: setListVisible(false); break;
    case D::EndEditing:
        if (m_delegate)
            m_delegate->fieldEditorShouldEndEditing();
        break;
    case D::RestoreOriginal: {
        // Keeps the cursor where it was if the old value is long enough: position 7 with a value
        // of 3 characters becomes 3.
        const int position = hasSelectedText() ? selectionStart() : cursorPosition();
        setText(m_originalValue);
        setCursorPosition(std::min(position, int(m_originalValue.size())));
        break;
    }
    case D::QuickKey: m_list->selectItemByNumber(key.digit); break;
    case D::TakeOnlyItemAndEnd:
        repalceCurrentWordByString(m_list->items().constFirst());
        setOriginalValue(text());
        setListVisible(false);
        // The delegate is called first in the expression, so it hears of the key even when the
        // decision already consumed it.
        consumed = (m_delegate && m_delegate->navigateOnDidEndEditWithEvent(event)) || consumed;
        break;
    case D::OpenShowMore:
        displayShowMoreDialog();
        setListVisible(false);
        break;
    }
    // Kept after the switch, because setListVisible() stops the list timer.
    if (decision.scheduleList)
        scheduleList();
    return consumed;
}

VUKFieldEditorKeyDecision VUKAdvancedFieldEditor::decisionFor(const VUKFieldEditorKey &key) const
{
    // A hidden list counts as having no selection and no items, whatever it still holds from its
    // last use.
    const bool visible = isListVisible();
    return VUKPickListLogic::decisionForKey(m_settings, key, visible, visible && m_list->selectedItemIndex() >= 0,
        text() == m_originalValue, visible ? m_list->items().size() : 0);
}

bool VUKAdvancedFieldEditor::event(QEvent *event)
{
    // Escape, and the show-more key while the list shows ("=" with Control,
    // which the window's page zoom holds too), are the editor's before any
    // shortcut of its window (a balloon's close among them): Escape drops
    // the list, puts the value back or ends the edit.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const VUKFieldEditorKey key = editorKey(keyEvent);
        const bool escape = key.kind == VUKFieldEditorKey::Escape && keyEvent->modifiers() == Qt::NoModifier;
        // The decision is only asked for here, not carried out. Accepting the override makes Qt
        // send the key as a normal press, which restictHandlingEvent() then handles.
        if ((escape || key.kind == VUKFieldEditorKey::ShowMore) && decisionFor(key).consumed) {
            event->accept();
            return true;
        }
    }
    // Tab and Shift-Tab end the edit through the grid before they move the focus.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // QWidget::event() uses Tab to move the focus before keyPressEvent() is tried, so the key
        // has to be handled here.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && restictHandlingEvent(key))
            return true;
    }
    return QLineEdit::event(event);
}

void VUKAdvancedFieldEditor::keyPressEvent(QKeyEvent *event)
{
    if (restictHandlingEvent(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Read after QLineEdit has deleted, so it is the new cursor: Backspace at 5 stores 4. Later
    // casing is given this position.
    if (m_lastKeyWasDelete)
        m_ignoredCasingPosition = cursorPosition();
}

void VUKAdvancedFieldEditor::mousePressEvent(QMouseEvent *event)
{
    if (m_list)
        m_list->clearSelection();
    QLineEdit::mousePressEvent(event);
}

void VUKAdvancedFieldEditor::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text does not pass through restictHandlingEvent(), so the flag is cleared here,
    // before the base call can trigger applyCasing(). Text still being composed schedules no list.
    m_lastKeyWasDelete = false;
    QLineEdit::inputMethodEvent(event);
    if (!event->commitString().isEmpty())
        scheduleList();
}

void VUKAdvancedFieldEditor::applyCasing()
{
    const VUKEditorText current = editorText();
    const QString cased = VUKPickListLogic::applyCasing(m_settings.controlCase, current.text,
        current.selectionLength > 0 ? current.selectionStart : cursorPosition(), m_lastKeyWasDelete,
        m_ignoredCasingPosition);
    // Unchanged text is not written back; a rewrite keeps the selection and cannot call this
    // method again, as setEditorText() emits no signal.
    if (cased != current.text)
        setEditorText({cased, current.selectionStart, current.selectionLength});
}

void VUKAdvancedFieldEditor::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    // The list is the window's child and does not move along with the editor.
    refreshListLocation();
}

void VUKAdvancedFieldEditor::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    refreshListLocation();
}

// ---- The end of an edit ----------------------------------------------------------

void VUKAdvancedFieldEditor::editingDidEnd()
{
    // Also cancels a list still waiting on its timer. The words recorded are those in the text
    // now, however the edit ended.
    setListVisible(false);
    if (!m_validator)
        return;
    const QString dictionary = m_settings.dictionary();
    for (const QString &word : VUKPickListLogic::wordsToRecord(m_settings, text()))
        m_validator->addRecentlyUsedWord(word, dictionary);
}

VUKShowMoreDialog *VUKAdvancedFieldEditor::showMoreDialog() const
{
    return m_showMore;
}
