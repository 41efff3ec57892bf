#pragma once

#include "VUKControlSize.h"

#include <QToolButton>

#include <optional>

// A flat button that shows its border and a shaded background only while the
// pointer is over it. An image-only button draws its image in a fixed
// rectangle whatever its own size.
class VUKSimpleInButtonCell : public QToolButton {
    Q_OBJECT

public:
    explicit VUKSimpleInButtonCell(QWidget *parent = nullptr);

    VUKControlSize controlSize() const { return m_controlSize; }
    void setControlSize(VUKControlSize size);

    bool isHighlighted() const { return m_highlighted; }

    // The image's rectangle for an image-only button: (1, 2, 20, 20) at the
    // regular size, (2, 2, 16, 16) at the others; nothing for other buttons.
    std::optional<QRect> imageOnlyDrawingRect() const;
    // The rectangle the hover border and shading fill.
    QRectF bezelRect() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    VUKControlSize m_controlSize = VUKControlSize::Regular;
    bool m_highlighted = false;
};
