#pragma once

#include "VUKPickListModel.h"

#include <QFrame>

class VUKTableView;
class VUKUserDefaults;

// Told what the keyer does in the list.
class VUKCustomListViewDelegate {
public:
    virtual ~VUKCustomListViewDelegate() = default;
    virtual int numberOfVisibleRowsInList(qsizetype count) { return VUKPickListLogic::visibleRows(count); }
    // The selected row changed (-1: none).
    virtual void listItemIndexDidChange(int row) = 0;
    // The row was chosen (Return, a quick key, a double click).
    virtual void listItemIndexDidSelected(int row) = 0;
};

// The floating pick list under (or over) the cell being edited: a table of
// quick-key labels ("Index") and words ("Title"), at most ten rows high and
// as wide as its widest word. It lives in the editor's window, never takes
// the keyboard, and is only shown and moved by the field editor.
class VUKCustomListView : public QFrame {
    Q_OBJECT
public:
    VUKCustomListView(QWidget *parent, VUKUserDefaults *defaults);

    VUKCustomListViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VUKCustomListViewDelegate *delegate) { m_delegate = delegate; }
    VUKTableView *table() const { return m_table; }
    const VUKPickListModel &model() const { return m_model; }

    void setItems(const QStringList &items, const VUKEntryControlSettings &settings);
    const QStringList &items() const { return m_model.items(); }
    void removeAllItems();
    QString originalWord() const { return m_originalWord; }
    void setOriginalWord(const QString &word) { m_originalWord = word; }

    void selectNext();
    void selectPrevious();
    void clearSelection();
    // A quick key: row number - 1 (row 9 for 0); false when there is no such row.
    bool selectItemByNumber(int number);
    void selectAt(int row);
    int selectedItemIndex() const;
    QString selectedItem() const;
    // Chooses the selected row.
    void select();

    // Reloads and fits the height to the visible rows.
    void invalidate();
    // Places the list against `anchor` (in the parent's coordinates): below
    // it, above when there is no room below, moved left to stay inside; with
    // `adjustSize` as wide as the widest item.
    void snapTo(const QRect &anchor, bool adjustSize);
    void setVisible(bool visible) override;

private:
    void rowChanged();

    VUKCustomListViewDelegate *m_delegate = nullptr;
    VUKTableView *m_table;
    VUKPickListModel m_model;
    QString m_originalWord;
    bool m_selecting = false;
};
