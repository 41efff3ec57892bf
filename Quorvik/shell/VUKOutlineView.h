#pragma once

#include "VUKOutlineSortDescriptor.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTreeView>
class VUKOutlineViewDelegate;
class VUKOutlineViewItem;

// An outline list that selects the row under a right click before showing
// its context menu (asked of the delegate), hands the forward-delete key to
// its delegate, keeps the sort descriptors set by clicks on its header, and
// whose moving keys pass over the rows that cannot be selected (group rows).
class VUKOutlineView : public QTreeView {
    Q_OBJECT

public:
    explicit VUKOutlineView(QWidget *parent = nullptr);

    VUKOutlineViewDelegate *outlineDelegate() const { return m_delegate; }
    void setOutlineDelegate(VUKOutlineViewDelegate *delegate) { m_delegate = delegate; }

    // The view's own menu, shown when the delegate has no say.
    QMenu *defaultMenu() const { return m_menu; }
    void setDefaultMenu(QMenu *menu) { m_menu = menu; }

    QList<VUKOutlineSortDescriptor> sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(const QList<VUKOutlineSortDescriptor> &descriptors);

    // Visual rows: 0 is the first row shown, counting expanded children.
    int rowCount() const;
    int rowAtPoint(const QPoint &position) const;
    QModelIndex indexOfRow(int row) const;
    int rowOfIndex(const QModelIndex &index) const;
    VUKOutlineViewItem *itemAtRow(int row) const;
    void selectOnlyRow(int row);
    QList<int> selectedRows() const;

    // The menu a right click at `position` gets, after selecting its row as
    // the click would; null for none.
    QMenu *menuForEvent(const QPoint &position);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The keys stop on rows that can be selected (VUKOutlineKeyboardStops).
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    QString columnIdentifierAt(const QPoint &position) const;
    bool sheetIsAttached() const;

    VUKOutlineViewDelegate *m_delegate = nullptr;
    QPointer<QMenu> m_menu;
    QList<VUKOutlineSortDescriptor> m_sortDescriptors;
};
