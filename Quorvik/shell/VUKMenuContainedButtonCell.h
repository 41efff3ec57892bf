#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The state and geometry of a VUKMenuContainedButton: an icon and a title, a
// selected (pressed) state, and, when a menu is attached, a knob strip of 10
// points at the right end from which the menu opens.
class VUKMenuContainedButtonCell {
public:
    static constexpr double KnobWidth = 10;

    // What a key does to the button that has the keyboard.
    enum class KeyAction { None, Click, OpenMenu };

    // What a press starts.
    struct TrackingStart {
        bool tracks = false; // the press is followed until release
        bool opensMenu = false; // the menu opens after the press
    };

    VUKMenuContainedButtonCell();

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isMouseInside() const { return m_mouseInside; }
    void setMouseInside(bool inside) { m_mouseInside = inside; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isAlwaysShowMenu() const { return m_alwaysShowMenu; }
    void setAlwaysShowMenu(bool always) { m_alwaysShowMenu = always; }
    bool hasMenu() const { return m_hasMenu; }
    void setHasMenu(bool hasMenu) { m_hasMenu = hasMenu; }
    bool isTrackingButton() const { return m_trackingButton; }
    bool isTrackingMenu() const { return m_trackingMenu; }

    QIcon icon() const { return m_icon; }
    QSizeF iconSize() const { return m_iconSize; }
    void setIcon(const QIcon &icon, const QSizeF &size);
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    QRectF buttonRectForBounds(const QRectF &bounds) const;
    QRectF menuKnobRectForBounds(const QRectF &bounds) const;
    QRectF containerRectForBounds(const QRectF &bounds) const;
    QRectF contentRectForBounds(const QRectF &bounds) const;
    QRectF imageRectForBounds(const QRectF &bounds) const;
    QRectF titleRectForBounds(const QRectF &bounds) const;

    QSizeF titleSize() const;
    // Room for icon, title and knob, measured with the bold (selected) title
    // whatever the current state, so that selecting never changes the layout.
    QSizeF contentSize() const;

    // The title is bold and white while selected or highlighted (unless a
    // menu is being scheduled), plain and black otherwise.
    QFont titleFont() const;
    QColor titleColor() const;
    double titleOpacity() const;

    // A press at `point`: on the button part it is tracked until release; on
    // the knob of a selected button, or of any button that always shows its
    // menu, the menu opens.
    TrackingStart startTrackingAt(const QPointF &point, const QRectF &bounds);
    // The release of a tracked press: true when the action is to be sent
    // (released on the button part).
    bool stopTrackingAt(const QPointF &point, const QRectF &bounds);

    // A key pressed while the button has the keyboard: Space and Return
    // press it, as a click on the button part does; Down, Alt+Down and F4
    // open the menu where a press on the knob would. Nothing while disabled.
    KeyAction actionForKey(int key, Qt::KeyboardModifiers modifiers) const;

private:
    bool isBoldTitle() const;

    bool m_selected = false;
    bool m_mouseInside = false;
    bool m_highlighted = false;
    bool m_enabled = true;
    bool m_alwaysShowMenu = false;
    bool m_hasMenu = false;
    bool m_trackingButton = false;
    bool m_trackingMenu = false;
    QIcon m_icon;
    QSizeF m_iconSize;
    QString m_title;
};
