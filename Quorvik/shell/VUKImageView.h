#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QWidget>

class VUKImageView;

// Told about clicks on a VUKImageView; both operations are optional.
class VUKImageViewDelegate {
public:
    virtual ~VUKImageViewDelegate() = default;
    virtual void imageViewDidClick(VUKImageView *view) { }
    virtual void imageViewDidDoubleClick(VUKImageView *view) { }
};

// A framed picture, scaled to fit inside a one-point border and centred, that
// tells its delegate about single and double clicks.
class VUKImageView : public QWidget {
    Q_OBJECT

public:
    explicit VUKImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    VUKImageViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VUKImageViewDelegate *delegate) { m_delegate = delegate; }

    bool transparentBackground() const { return m_transparentBackground; }
    void setTransparentBackground(bool transparent);

    // The picture's place: the bounds inset by one point, the picture scaled
    // up or down to fit and centred.
    QRectF imageFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Counts presses the way a click count does: a press soon after the
    // previous one, near it, continues the series.
    int countClick(const QPoint &position);

    QImage m_image;
    VUKImageViewDelegate *m_delegate = nullptr;
    bool m_transparentBackground = false;
    int m_clickCount = 0;
    QPoint m_lastClickPosition;
    QElapsedTimer m_lastClick;
};
