#pragma once

#include "VUKContentedControlProtocol.h"
#include "VUKMenuContainedButtonCell.h"

#include <QPointer>
#include <QWidget>

#include <QMenu>

// A tool-strip button with an icon, a title and a selected (pressed) state.
// A press on the button part sends clicked() when released there; with a menu
// attached, a knob strip at the right end opens the menu of a selected button
// (of any button when the menu is always shown). While the button is selected
// the shortcuts of its menu's actions are active. It is a stop of the Tab
// order: Space and Return press it, Down (Alt+Down, F4) opens its menu
// where the knob would.
class VUKMenuContainedButton : public QWidget, public VUKContentedControlProtocol {
    Q_OBJECT

public:
    explicit VUKMenuContainedButton(QWidget *parent = nullptr);
    ~VUKMenuContainedButton() override;

    const VUKMenuContainedButtonCell &buttonCell() const { return m_cell; }

    bool isSelected() const { return m_cell.isSelected(); }
    void setSelected(bool selected);
    QIcon icon() const { return m_cell.icon(); }
    // The icon is shown at `size` (its first available size when empty).
    void setIcon(const QIcon &icon, const QSize &size = {});
    QString title() const { return m_cell.title(); }
    void setTitle(const QString &title);
    bool isAlwaysShowMenu() const { return m_cell.isAlwaysShowMenu(); }
    void setAlwaysShowMenu(bool always);
    QMenu *menu() const { return m_menu; }
    void setMenu(QMenu *menu);

    QSizeF contentSize() const override;

    // As if the pointer had left the button.
    void simulateMouseExited();
    // Opens the menu just below the button's bottom-left corner.
    void showContextMenu();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateMenuShortcuts();

    VUKMenuContainedButtonCell m_cell;
    QPointer<QMenu> m_menu;
    bool m_tracking = false;
    bool m_menuShortcutsActive = false;
};
