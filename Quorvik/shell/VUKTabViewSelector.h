#pragma once

#include <QWidget>

#include <cstdint>

class VUKTabViewState;

// The strip of a tab view: one segment per visible tab, drawn as a tab with a
// slanted right edge, the selected one open toward the content. A click on an
// enabled segment emits segmentClicked(); while the mouse is held inside a
// segment it is drawn highlighted. It shows what the tab view's state holds
// (segments, labels, widths, enabled states, the selected segment).
class VUKTabViewSelector : public QWidget {
    Q_OBJECT

public:
    explicit VUKTabViewSelector(const VUKTabViewState &state, QWidget *parent = nullptr);

    double slashWidth() const;
    // Where the segment is drawn in this strip; an empty rectangle for none.
    QRectF segmentRect(std::int64_t segment) const;
    // The segment under `point`, -1 for none.
    std::int64_t segmentAt(const QPointF &point) const;
    // Draws the focus line on the selected segment.
    void setShowsFirstResponder(bool shows);
    // The font of the segments' labels (bold, at the control size's size).
    static QFont titleFont(const QFont &base, std::uint64_t controlSize);

Q_SIGNALS:
    void segmentClicked(std::int64_t segment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QList<double> segmentWidths() const;
    QList<QRectF> segmentRects() const;
    bool isSegmentEnabled(std::int64_t segment) const;

    const VUKTabViewState &m_state;
    std::int64_t m_pressedSegment = -1;
    bool m_pressedInside = false;
    bool m_showsFirstResponder = false;
};
