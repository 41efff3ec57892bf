#pragma once

#include "VUKError.h"
#include "VUKFilteredPage.h"
#include "VUKImageGeometry.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QProgressBar;
class QScrollArea;
class VUKMediaImageViewDelegate;
class VUKPageImageLoader;

// The page image of the open set, as the document of a scroll area: zoomed by
// a zoom mode or a typed scale, turned by any angle, with brightness and
// contrast or a high-contrast form applied, panned by dragging. It tells its
// delegate (the guides overlay) when its scale changes.
//
// Scale is view points per image unit (VUKPageImage). The view's frame follows
// the zoom: it is at least the visible area and at least the turned page, and
// keeps the visible centre in place when it changes. A file that cannot be
// read shows the background only.
//
// The page is decoded on a worker thread (VUKPageImageLoader): a large scan
// takes seconds. Its size comes from the file's header at once, so the
// geometry (zoom, frame, highlight) is right from the start; until the
// picture arrives the view shows its wait state (a busy bar over the visible
// area, a busy pointer) and draws the background. pageLoaded() tells when the
// picture, or why there is none, has come.
class VUKMediaImageView : public QWidget {
    Q_OBJECT

public:
    explicit VUKMediaImageView(QWidget *parent = nullptr);
    ~VUKMediaImageView() override;

    QUrl mediaFileURL() const { return m_mediaFileURL; }
    // A new file scrolls to the top and drops every picture of the old one;
    // rotation, zoom mode, brightness, contrast and high contrast stay. The
    // same file again does nothing. Its picture is decoded on a worker thread.
    void setMediaFileURL(const QUrl &url);

    // The page's size in image units (from the header while the picture is
    // being decoded); the zero size without a readable file.
    QSizeF mediaImageSize();
    // Why the current file shows no page (null while it does, is being
    // decoded, or has no file).
    VUKError loadError() const { return m_loadError; }
    // Whether the current file's picture is being decoded.
    bool isLoading() const;

    std::int32_t zoomMode() const { return m_zoomMode; }
    // Stores the mode and computes its scale.
    void setZoomMode(std::int32_t mode);
    double scaleFactor() const { return m_scaleFactor; }
    // Stores only (for the typed zoom, mode 12).
    void setScaleFactor(double scale) { m_scaleFactor = scale; }

    double rotationAngle() const { return m_rotationAngle; }
    // Folds the angle once (VUKImageGeometry::foldAngle) and redraws on a change.
    void setRotationAngle(double degrees);

    std::int64_t brightness() const { return m_page.brightness(); }
    void setBrightness(std::int64_t brightness);
    std::int64_t contrast() const { return m_page.contrast(); }
    void setContrast(std::int64_t contrast);
    bool isHighContrast() const { return m_page.isHighContrast(); }
    // Switching on also sets brightness and contrast to 0.
    void setHighContrast(bool on);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    VUKMediaImageViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VUKMediaImageViewDelegate *delegate) { m_delegate = delegate; }

    // Fits the frame to the visible area by the frame-size rule and redraws.
    void reloadImage();
    // Marks the filtered picture for rebuilding.
    void reloadFilteredImage();

    // The picture drawn now (null without a page, and while it is decoded).
    QImage displayedImage();
    bool isPanning() const { return m_panning; }

    // The scroll area showing the view (null before it is placed in one).
    QScrollArea *enclosingScrollArea() const;
    // The visible part of the view, with the origin at its bottom left and y
    // upwards (the coordinates of the image conversions).
    QRectF visibleRect() const;
    // Scrolls so that the visible part's bottom-left corner is `origin`, as
    // far as the view allows.
    void scrollVisibleOriginTo(const QPointF &origin);
    // Scrolls by a step in the view's coordinates (y upwards).
    void scrollBy(const QPointF &step);

    // An image rectangle in widget coordinates, and a widget point as an image point.
    QRectF imageRectToWidget(const QRectF &imageRect);
    QPointF widgetPointToImage(const QPointF &widgetPoint);

Q_SIGNALS:
    // The frame was resized by the frame-size rule.
    void frameSizeChanged();
    // The page was turned to another angle.
    void rotationAngleChanged();
    // The current file's decoding ended: its picture shows, or loadError() says why not.
    void pageLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pageDidLoad(std::optional<VUKPageImage> page, const VUKError &error);
    void showWaitState(bool waiting);
    void placeWaitIndicator();
    void setScaleFactorByZoomMode();
    void setFrameSize(QSizeF requested);
    QSizeF contentSize() const;
    QSizeF transformedSize();
    void watchViewport();

    QUrl m_mediaFileURL;
    VUKFilteredPage m_page;
    // The header's size of the page being decoded.
    QSizeF m_headerSize;
    VUKError m_loadError;
    std::unique_ptr<VUKPageImageLoader> m_loader;
    QPointer<QProgressBar> m_waitIndicator;
    QColor m_backgroundColor = Qt::white;
    std::int32_t m_zoomMode = VUKImageGeometry::FitImage;
    double m_scaleFactor = 1.0;
    double m_rotationAngle = 0;
    bool m_panning = false;
    QPointF m_lastPanPoint;
    VUKMediaImageViewDelegate *m_delegate = nullptr;
    QWidget *m_watchedViewport = nullptr;
    int m_frameNesting = 0;
};
