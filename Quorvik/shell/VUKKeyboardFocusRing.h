#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Draws the ring VUKFocusRing decides on around the widget that has the
// keyboard, in the highlight colour, VUKFocusRing::Width pixels wide, in
// every window of the program; it follows the widget as it moves, resizes
// and hides. Installed once on the application object (as an event filter
// of its focus changes); it owns the ring it draws.
class VUKKeyboardFocusRing : public QObject {
    Q_OBJECT

public:
    explicit VUKKeyboardFocusRing(QObject *parent = nullptr);
    ~VUKKeyboardFocusRing() override;

    // The widget the ring is around; null when none is marked.
    QWidget *markedWidget() const;
    // The ring itself (a child of the marked widget's parent); null before the first mark.
    QWidget *ring() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Ring;
    void mark(QWidget *widget);
    void unmark();

    QPointer<Ring> m_ring;
};
