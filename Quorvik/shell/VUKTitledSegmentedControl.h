#pragma once

#include "VUKContentedControlProtocol.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QButtonGroup;
class QLabel;
class QToolButton;

// A row of icon segments with a title beside them. A click selects a segment
// (showing its selected icon) and a click on the selected segment deselects
// it; either way activated() is emitted and selected() tells the segment
// clicked last, -1 for none.
class VUKTitledSegmentedControl : public QWidget, public VUKContentedControlProtocol {
    Q_OBJECT

public:
    explicit VUKTitledSegmentedControl(QWidget *parent = nullptr);

    void addSegmentWithIcon(const QIcon &icon, const QIcon &selectedIcon);
    int segmentCount() const { return static_cast<int>(m_segments.size()); }
    // The size icons are shown at (and the layout measures): their first
    // available size unless set.
    void setIconSize(const QSize &size);

    QString title() const;
    void setTitle(const QString &title);

    void setToolTipForSegment(const QString &toolTip, std::int64_t index);
    QString toolTipForSegment(std::int64_t index) const;

    // Enables or disables every segment; the control's own enabled state stays.
    void setSegmentsEnabled(bool enabled);
    bool areSegmentsEnabled() const { return m_segmentsEnabled; }

    std::int64_t selected() const { return m_lastSelected; }
    // Selects a segment as a click on it would, so selecting the already
    // selected segment deselects it.
    void setSelected(std::int64_t index);

    // Places the control (its size is then fitted to its content).
    void setFrame(const QRect &frame);
    QSizeF contentSize() const override;

    // The current icon of a segment (plain or selected).
    QIcon segmentIcon(std::int64_t index) const;
    QRect segmentsRect() const;
    QRect titleRect() const;

Q_SIGNALS:
    void activated();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void clicked(std::int64_t segment);
    void validateFrame();
    QSize firstIconSize() const;

    QPointer<QWidget> m_segmentsView;
    QList<QToolButton *> m_segments;
    QList<QIcon> m_icons;
    QList<QIcon> m_selectedIcons;
    QPointer<QLabel> m_label;
    QSize m_iconSize;
    std::int64_t m_lastSelected = -1;
    bool m_segmentsEnabled = true;
    bool m_validating = false;
};
