#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QKeyEvent;
class QToolButton;
class QWidget;
class VUKTooltipDelegate;

// A getting-started tip shown as a popover next to an anchor view: a balloon
// laid over the anchor's window (so it can be placed anywhere, on every
// desktop), pointing at the anchor, holding the content view its owner gives
// it and a close button. The close button and the Escape key close it as the
// user's own close (performClose()); close() is the program's close. Either
// way VUKTooltipDidCLoseNotification is posted with the popover as object.
// Escape reaches the widget that has the keyboard first when it takes the
// key (VUKTooltipEscape): an editor and its pick list are not left to a
// balloon.
class VUKTooltip : public QObject {
    Q_OBJECT

public:
    explicit VUKTooltip(QObject *parent = nullptr);
    ~VUKTooltip() override;

    // (1, 1, 0.87), opaque.
    static QColor defaultBackgroundColor();

    QString tooltipId() const { return m_tooltipId; }
    void setTooltipId(const QString &tooltipId) { m_tooltipId = tooltipId; }
    VUKTooltipDelegate *delegate() const { return m_delegate; }
    void setDelegate(VUKTooltipDelegate *delegate) { m_delegate = delegate; }

    // The content, owned by the popover from now on.
    void setContentView(QWidget *contentView);
    QWidget *contentView() const { return m_contentView; }

    // The fill colour; an invalid colour leaves the platform's own
    // background. Ignored while the popover is shown.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // Shows the popover beside `rect` of `view` on `preferredEdge` (where it
    // fits), unless the delegate says no.
    void showRelativeToRect(const QRect &rect, QWidget *view, Qt::Edge preferredEdge);
    bool isShown() const;
    // The view it was shown against; null while it is not shown.
    QWidget *anchorView() const { return m_anchorView; }
    // The balloon laid over the window while shown (null otherwise).
    QWidget *frameView() const;
    // The arrow's way on to the anchor while the balloon lies away from it
    // (past a row of tools); null otherwise.
    QWidget *leaderView() const;
    QToolButton *closeButton() const;

    // The user's close.
    void performClose();
    // Closes for `reason`; the delegate hears of a shown popover's close first.
    void performClose(const QString &reason);
    // The program's close.
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Frame;
    class Leader;
    void place();
    // Whether the widget (or a parent) takes `key` when asked as for a shortcut.
    static bool takesEscape(QWidget *target, const QKeyEvent &key);

    QString m_tooltipId;
    VUKTooltipDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_contentView;
    QPointer<Frame> m_frame;
    QPointer<Leader> m_leader;
    QPointer<QWidget> m_anchorView;
    QRect m_anchorRect;
    Qt::Edge m_preferredEdge = Qt::BottomEdge;
    QColor m_backgroundColor;
};
