#pragma once

#include <QColor>
#include <QList>
#include <QPushButton>

#include <optional>

// A push button with a rounded background colour, an optional rounded border
// colour and a title whose runs may carry their own text colour.
class VUKButtonCell : public QPushButton {
    Q_OBJECT

public:
    // A piece of the title with its own text colour, or none.
    struct TitleRun {
        QString text;
        std::optional<QColor> color;
    };

    explicit VUKButtonCell(QWidget *parent = nullptr);

    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered);
    // An inset button draws its background one point inside its frame.
    bool isInsetButton() const { return m_inset; }
    void setInsetButton(bool inset);

    QList<TitleRun> attributedTitle() const { return m_runs; }
    void setAttributedTitle(const QList<TitleRun> &runs);

    // The title's colour when the whole title is in one colour (a run without
    // colour before it does not count); none when it has several.
    std::optional<QColor> textColor() const;
    // One colour over the whole title; none means the control text colour.
    void setTextColor(const std::optional<QColor> &color);

    // The colour a pressed button is lit with.
    QColor highlightColor() const;
    // The rounded rectangle (radius 5) of background and border.
    QRectF backgroundRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TitleRun> m_runs;
    bool m_drawsBackground = false;
    QColor m_backgroundColor;
    QColor m_borderColor;
    bool m_bordered = false;
    bool m_inset = false;
};
