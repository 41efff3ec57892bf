#pragma once

#include <QAbstractButton>
#include <QColor>

// A colour well drawn as a rounded swatch; a click opens the colour chooser
// and a chosen colour becomes the well's colour.
class PreferencesColorWell : public QAbstractButton {
    Q_OBJECT

public:
    explicit PreferencesColorWell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void chooseColor();

    QColor m_color = Qt::white;
};
