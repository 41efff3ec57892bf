#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

// A panel with a gradient title bar above a content area. The title and
// content views it is given are laid out in the two areas; while the window
// is not the active one the bar and the border are drawn washed out.
class VUKCaptionView : public QWidget {
    Q_OBJECT

public:
    explicit VUKCaptionView(QWidget *parent = nullptr);

    QWidget *titleView() const { return m_titleView; }
    // A different view replaces the current one (which is deleted) and becomes a child.
    void setTitleView(QWidget *view);
    QWidget *contentView() const { return m_contentView; }
    void setContentView(QWidget *view);

    double titleHeight() const { return m_titleHeight; }
    void setTitleHeight(double height);
    bool drawsBorder() const { return m_drawsBorder; }
    void setDrawsBorder(bool draws);

    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    QColor gradientColorTop() const { return m_gradientColorTop; }
    void setGradientColorTop(const QColor &color);
    QColor gradientColorBottom() const { return m_gradientColorBottom; }
    void setGradientColorBottom(const QColor &color);
    QColor borderColor() const { return m_borderColor; }

    // The border colour, washed out while the window is not active.
    QColor actualBorderColor() const;

    // The title bar and the content area, in the widget's coordinates.
    QRectF titleRect() const;
    QRectF contentRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void replaceSubview(QPointer<QWidget> &slot, QWidget *view);
    void layoutSubviews();
    bool isKeyWindow() const;

    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_contentView;
    double m_titleHeight = 28;
    bool m_drawsBorder = true;
    QColor m_gradientColorBottom;
    QColor m_gradientColorTop;
    QColor m_borderColor;
    QColor m_fillColor;
};
