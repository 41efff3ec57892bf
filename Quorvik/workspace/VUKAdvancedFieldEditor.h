#pragma once

#include "VUKCustomListView.h"
#include "VUKPickListLogic.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

class VUKShowMoreDialog;
class VUKUserDefaults;
class VUKOnlineServiceLinks;
class VUKValidator;

// Where the field editor hands the end of an edit (the grid being edited).
class VUKAdvancedFieldEditorDelegate {
public:
    virtual ~VUKAdvancedFieldEditorDelegate() = default;
    // Editing ended with a key (Return, Enter, Tab); true when handled.
    virtual bool navigateOnDidEndEditWithEvent(QKeyEvent *event) = 0;
    // Escape on an unchanged text: end the edit.
    virtual void fieldEditorShouldEndEditing() = 0;
};

// The editor a keyer types a field into. While the keyer types it offers the
// field's dictionary words in a floating list (VUKCustomListView) after a
// pause (VUKPickListLogic::PicklistDelay; at once for drop-down lists),
// completes the first word, chooses words with the arrows, Return and the
// quick keys 1 to 9 and 0, opens the full search ("More", Shift or Control
// with "=") in a VUKShowMoreDialog, applies the field's casing, refuses
// spaces where the field does, restores the value the cell had on Escape
// (which it takes before any shortcut of its window), puts a drop-down
// list's only value shown in when Tab or Return ends the edit, and records
// the words of a finished edit as recently used. The rules are
// VUKPickListLogic's; this class turns events into them.
//
// The settings come from the column's cell (VUKAdvancedEntryControlCell)
// when editing begins. Filling the list runs on the validator's word index,
// never a scan per keystroke. Main thread only.
class VUKAdvancedFieldEditor : public QLineEdit, public VUKCustomListViewDelegate {
    Q_OBJECT
public:
    // `defaults` (lent, required) holds "isAutoComplete".
    VUKAdvancedFieldEditor(QWidget *parent, VUKUserDefaults *defaults);
    ~VUKAdvancedFieldEditor() override;

    const VUKEntryControlSettings &settings() const { return m_settings; }
    void setSettings(const VUKEntryControlSettings &settings);
    VUKValidator *keyingValidator() const { return m_validator; }
    void setKeyingValidator(VUKValidator *validator) { m_validator = validator; }
    // The online help of the full search (lent); none: it beeps.
    void setOnlineServiceLinks(VUKOnlineServiceLinks *links) { m_links = links; }
    VUKAdvancedFieldEditorDelegate *advancedEntryControlDelegate() const { return m_delegate; }
    void setAdvancedEntryControlDelegate(VUKAdvancedFieldEditorDelegate *delegate) { m_delegate = delegate; }

    // The cell's text when editing began, or the last value chosen. Setting
    // it also re-reads the auto-completion preference.
    QString originalValue() const { return m_originalValue; }
    void setOriginalValue(const QString &value);
    bool isAutoComplete() const { return m_autoComplete; }
    // Seconds between the last key and the list (set with the drop-down setting).
    double picklistDelay() const { return m_picklistDelay; }

    VUKCustomListView *list();
    bool isListVisible() const;
    void setListVisible(bool visible);
    // Fills and shows the list for the typed text after `seconds` (the
    // pending request is replaced), or at once.
    void showListWithDelay(double seconds);
    void showList();
    bool isListPending() const { return m_listTimer.isActive(); }
    void populatePicklist(const QString &typed);
    void repalceCurrentWordByString(const QString &item);
    void displayShowMoreDialog();
    VUKShowMoreDialog *showMoreDialog() const;
    // Places a visible list against the editor again.
    void refreshListLocation();

    // The edit is over (the editor leaves its cell): the list hides and the
    // field's words are recorded as recently used.
    void editingDidEnd();

    // The list's choices.
    void listItemIndexDidChange(int row) override;
    void listItemIndexDidSelected(int row) override;

    // The text and selection as the pick-list rules see them.
    VUKEditorText editorText() const;
    void setEditorText(const VUKEditorText &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Handles the key as the pick list decides; true when consumed.
    bool restictHandlingEvent(QKeyEvent *event);
    // What the pick list decides for `key` as the editor and its list stand.
    VUKFieldEditorKeyDecision decisionFor(const VUKFieldEditorKey &key) const;
    void scheduleList() { showListWithDelay(m_picklistDelay); }
    void applyCasing();
    void showMoreSheetDidEnd(int code);

    VUKUserDefaults *m_defaults;
    VUKEntryControlSettings m_settings;
    VUKValidator *m_validator = nullptr;
    VUKOnlineServiceLinks *m_links = nullptr;
    VUKAdvancedFieldEditorDelegate *m_delegate = nullptr;
    QString m_originalValue;
    bool m_autoComplete = false;
    bool m_lastKeyWasDelete = false;
    qsizetype m_ignoredCasingPosition = -1;
    double m_picklistDelay = VUKPickListLogic::PicklistDelay;
    QTimer m_listTimer;
    QPointer<VUKCustomListView> m_list;
    QPointer<VUKShowMoreDialog> m_showMore;
};
