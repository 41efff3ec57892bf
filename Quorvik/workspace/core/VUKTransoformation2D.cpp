/*
 * Derives the rotation, uniform scaling and shift that carry one line onto another, then applies
 * them to points.
 */
#include "VUKTransoformation2D.h"

#include <cmath>

VUKTransoformation2D VUKTransoformation2D::newTrasformationFromSourceLine(
    const QList<QPointF> &sourceLine, const QList<QPointF> &destinationLine)
{
    // value() gives (0, 0) for a missing point, so short lists do not fail here.
    const QPointF s0 = sourceLine.value(0), s1 = sourceLine.value(1);
    const QPointF d0 = destinationLine.value(0), d1 = destinationLine.value(1);
    const double dxS = s1.x() - s0.x(), dyS = s1.y() - s0.y();
    const double dxD = d1.x() - d0.x(), dyD = d1.y() - d0.y();

    VUKTransoformation2D t;
    const double lengthSquared = dxS * dxS + dyS * dyS;
    // A source line without length has no direction or scale; the negated test also catches NaN.
    if (!(lengthSquared > 0) || !std::isfinite(lengthSquared))
        return t;
    const double k = 1 / lengthSquared;
    t.m_m11 = (dxS * dxD + dyS * dyD) * k;
    t.m_m12 = (dxD * dyS - dyD * dxS) * k;
    t.m_m21 = (dxS * dyD - dyS * dxD) * k;
    t.m_m22 = t.m_m11;
    // The shift is computed last, from the finished coefficients, so that s0 lands exactly on d0
    // before rounding.
    t.m_m13 = d0.x() - (t.m_m11 * s0.x() + t.m_m12 * s0.y());
    t.m_m23 = d0.y() - (t.m_m21 * s0.x() + t.m_m22 * s0.y());
    for (double m : {t.m_m11, t.m_m12, t.m_m13, t.m_m21, t.m_m22, t.m_m23}) {
        if (!std::isfinite(m))
            return VUKTransoformation2D();
    }
    return t;
}

QPointF VUKTransoformation2D::transform2Point(QPointF point) const
{
    // Results are whole coordinates; from zero up, adding 0.5 before truncating rounds to nearest,
    // so 7.5 gives 8.
    return QPointF(std::trunc(m_m11 * point.x() + m_m12 * point.y() + m_m13 + 0.5),
        std::trunc(m_m21 * point.x() + m_m22 * point.y() + m_m23 + 0.5));
}

void VUKTransoformation2D::transform2Points(std::array<QPointF, 4> &points) const
{
    for (QPointF &point : points)
        point = transform2Point(point);
}
