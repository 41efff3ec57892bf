#pragma once

#include <QList>
#include <QPointF>

#include <array>

// A similarity transformation (turn, uniform scale, shift) fixed by two point
// pairs: it maps the first source point onto the first destination point and
// the second onto the second. A point (x, y) maps to
// (m11 x + m12 y + m13, m21 x + m22 y + m23), always with m22 = m11 and
// m21 = -m12, and is then cut to whole numbers after adding 0.5 (rounded half
// up while positive).
//
// A source line of no length fixes no transformation: every point then maps
// to (0, 0), so every rectangle becomes the zero rectangle and no focus
// rectangle is shown, rather than dividing by zero.
class VUKTransoformation2D {
public:
    // Only the first two points of each list are read; a missing point counts
    // as (0, 0).
    static VUKTransoformation2D newTrasformationFromSourceLine(
        const QList<QPointF> &sourceLine, const QList<QPointF> &destinationLine);

    QPointF transform2Point(QPointF point) const;
    void transform2Points(std::array<QPointF, 4> &points) const;

    double m11() const { return m_m11; }
    double m12() const { return m_m12; }
    double m13() const { return m_m13; }
    double m21() const { return m_m21; }
    double m22() const { return m_m22; }
    double m23() const { return m_m23; }

private:
    double m_m11 = 0, m_m12 = 0, m_m13 = 0, m_m21 = 0, m_m22 = 0, m_m23 = 0;
};
