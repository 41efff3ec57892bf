#pragma once

#include "VUKPickListLogic.h"

#include <QStyledItemDelegate>

class VUKAdvancedFieldEditor;
class VUKOnlineServiceLinks;
class VUKUserDefaults;
class VUKValidator;

// The editing side of a grid column: its field's pick-list settings
// (dictionary, casing, quick keys, recent words, drop-down, "More"), the
// validator that fills the list, the online help its search offers, and the
// VUKAdvancedFieldEditor it makes for each edit, with the settings and the
// cell's text copied in. Set one per
// column (QAbstractItemView::setItemDelegateForColumn).
//
// The editor sees Tab, Shift-Tab, Return, Enter and Escape before the item
// view does: they are the pick list's keys, and the end of an edit is the
// grid's delegate's to handle.
class VUKAdvancedEntryControlCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `defaults` (lent, required) goes to the editors.
    VUKAdvancedEntryControlCell(QObject *parent, VUKUserDefaults *defaults);

    const VUKEntryControlSettings &settings() const { return m_settings; }
    void setSettings(const VUKEntryControlSettings &settings) { m_settings = settings; }
    void addDictionary(const QString &name) { m_settings.dictionaries.append(name); }
    void clearDictionaries() { m_settings.dictionaries.clear(); }
    VUKValidator *keyingValidator() const { return m_validator; }
    void setKeyingValidator(VUKValidator *validator) { m_validator = validator; }
    // Lent; none: the search's help beeps.
    VUKOnlineServiceLinks *onlineServiceLinks() const { return m_links; }
    void setOnlineServiceLinks(VUKOnlineServiceLinks *links) { m_links = links; }

    // Copies the settings and the cell's text (as the value to restore) into
    // the editor.
    void setUpFieldEditorAttributes(VUKAdvancedFieldEditor *editor, const QString &text) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    VUKEntryControlSettings m_settings;
    VUKValidator *m_validator = nullptr;
    VUKOnlineServiceLinks *m_links = nullptr;
    VUKUserDefaults *m_defaults;
};
