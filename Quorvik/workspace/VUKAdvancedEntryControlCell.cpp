/*
 * Connects the item view's editing cycle to the pick-list editor. An edit runs from createEditor()
 * through setEditorData(), which loads the text and the column's settings, to setModelData() and
 * destroyEditor(), where the editor does its closing work. Between these, eventFilter() keeps the
 * base delegate from taking the editor's keys or ending the edit too early.
 */
#include "VUKAdvancedEntryControlCell.h"

#include "VUKAdvancedFieldEditor.h"
#include "VUKGridView.h"

#include <QEvent>

VUKAdvancedEntryControlCell::VUKAdvancedEntryControlCell(QObject *parent, VUKUserDefaults *defaults)
    : QStyledItemDelegate(parent), m_defaults(defaults)
{
}

void VUKAdvancedEntryControlCell::setUpFieldEditorAttributes(VUKAdvancedFieldEditor *editor, const QString &text) const
{
    editor->setKeyingValidator(m_validator);
    editor->setOnlineServiceLinks(m_links);
    editor->setSettings(m_settings);
    editor->setOriginalValue(text);
}

QWidget *VUKAdvancedEntryControlCell::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    auto *editor = new VUKAdvancedFieldEditor(parent, m_defaults);
    editor->setFrame(false);
    // The frameless editor lies over the cell, whose painted text could otherwise show through.
    editor->setAutoFillBackground(true);
    // In another kind of view the editor gets no delegate, and the keys that end an edit are not
    // passed to a grid.
    if (auto *grid = qobject_cast<VUKGridView *>(const_cast<QWidget *>(option.widget)))
        editor->setAdvancedEntryControlDelegate(grid);
    return editor;
}

void VUKAdvancedEntryControlCell::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *fieldEditor = qobject_cast<VUKAdvancedFieldEditor *>(editor);
    if (!fieldEditor) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    // setText() does not emit textEdited, so loading a cell does not change the casing of its
    // stored text.
    fieldEditor->setText(text);
    setUpFieldEditorAttributes(fieldEditor, text);
}

void VUKAdvancedEntryControlCell::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *fieldEditor = qobject_cast<VUKAdvancedFieldEditor *>(editor))
        model->setData(index, fieldEditor->text(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void VUKAdvancedEntryControlCell::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Must come before the base call, which gives the editor up for deletion: editingDidEnd()
    // still reads its text.
    if (auto *fieldEditor = qobject_cast<VUKAdvancedFieldEditor *>(editor))
        fieldEditor->editingDidEnd();
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool VUKAdvancedEntryControlCell::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<VUKAdvancedFieldEditor *>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    // The base filter would commit or close the editor on such keys; returning false lets them
    // reach the editor.
    case QEvent::ShortcutOverride:
        // The editor's own keys (Tab, Return, Escape and the quick keys).
        return false;
    case QEvent::FocusOut:
        // The show-more dialog takes the focus while the edit goes on.
        if (editor->showMoreDialog())
            return false;
        // Any other loss of focus is left to the base filter, which may commit and close the
        // editor.
        break;
    default: break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
