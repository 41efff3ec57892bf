#pragma once

#include "VUKGuideDraggingSessionDelegate.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewDelegate.h"

#include "VUKNotificationCenter.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QScrollArea;
class VUKAutoGuideView;
class VUKAutoGuideViewDelegate;
class VUKGuideView;

// The overlay around the page's scroll area. In guides mode it shows rulers
// along its top and left edges; a press on a ruler drops a guide across the
// page (at most 50 per direction), and the auto-guide band marks the current
// record's line. The band's place in image units (coordinate()) goes to the
// delegate, the current data-entry section.
class VUKImageGuidesView : public QWidget, public VUKMediaImageViewDelegate, public VUKGuideDraggingSessionDelegate {
    Q_OBJECT

public:
    explicit VUKImageGuidesView(QWidget *parent = nullptr);
    ~VUKImageGuidesView() override;

    QScrollArea *scrollView() const { return m_scrollView; }
    VUKMediaImageView *imageView() const { return m_imageView; }
    // Places the page view in the scroll area (the overlay does not own it
    // beyond the scroll area's ownership).
    void setImageView(VUKMediaImageView *view);

    VUKAutoGuideViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VUKAutoGuideViewDelegate *delegate) { m_delegate = delegate; }

    bool isGuidesMode() const { return m_guidesMode; }
    void setGuidesMode(bool on);
    bool isAutoGuideActive() const { return m_autoGuideActive; }
    void setAutoGuide(bool on);

    void clearAllGuides();
    std::int64_t verticalGuidesCount() const { return m_verticalGuidesCount; }
    std::int64_t horizontalGuidesCount() const { return m_horizontalGuidesCount; }
    QList<VUKGuideView *> guideViews() const { return m_guideViews; }
    VUKAutoGuideView *autoGuideView() const { return m_autoGuideView; }

    QPointF coordinate() const { return m_coordinate; }
    // The same value does nothing; the zero point takes the band's place. In
    // guides mode with the band on, the band is placed for it and the page
    // scrolled so the band shows.
    void setCoordinate(const QPointF &coordinate);

    // Adds a guide when its direction has fewer than 50; false when refused.
    bool addGuideWithFrame(const QRect &frame, bool vertical);

    // The band's place in image units for a band at `top`, `height` high.
    QPointF convertToContentPoint(double top, double height) const;

    void scaleFactorDidChange(double scale) override;
    void guideDraggingSessionDidStart() override;
    void guideDraggingSessionDidEnd() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void removeGuide(VUKGuideView *guide);
    void showGuide(VUKGuideView *guide);
    void hideGuide(VUKGuideView *guide);
    void showAutoGuide();
    void hideAutoGuide();
    void placeAutoGuide();
    void autoGuideDidChange();
    void layoutChildren();
    QRectF visibleAreaFrame() const;
    double visibleBottom() const;

    QScrollArea *m_scrollView = nullptr;
    QPointer<VUKMediaImageView> m_imageView;
    VUKAutoGuideViewDelegate *m_delegate = nullptr;
    QList<VUKGuideView *> m_guideViews;
    VUKAutoGuideView *m_autoGuideView = nullptr;
    std::int64_t m_verticalGuidesCount = 0;
    std::int64_t m_horizontalGuidesCount = 0;
    QPointF m_coordinate;
    bool m_guidesMode = false;
    bool m_autoGuideActive = false;
    VUKObserverToken m_positionObservation;
    VUKObserverToken m_sizeObservation;
};
