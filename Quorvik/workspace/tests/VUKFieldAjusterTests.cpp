/*
 * Checks how rectangles configured in reference units are placed on a scanned image. Two points
 * selected on the image fix a scale, turn and shift, which VUKTransoformation2D computes from the
 * reference line and VUKFieldAjuster applies to header fields and record columns. The fixture
 * holds one form type whose configuration the tests may change before they build an adjuster from
 * it. Expected values are exact, since transformed coordinates are rounded to whole numbers.
 */
#include "VUKFieldAjuster.h"
#include "VUKKeyingTestConfiguration.h"

#include <gtest/gtest.h>

namespace {

const QString &kDoc = VUKKeyingTestConfiguration::DocType;

TEST(VUKTransoformation2D, MapsTheSourceLineOntoTheDestinationLine)
{
    // The destination line is 200 long against 100 in the source, so the scale is 2 and the shift
    // (50, 20): x = 100 gives 100 * 2 + 50 = 250.
    const auto scale = VUKTransoformation2D::newTrasformationFromSourceLine(
        {QPointF(0, 0), QPointF(100, 0)}, {QPointF(50, 20), QPointF(250, 20)});
    EXPECT_EQ(scale.transform2Point(QPointF(0, 0)), QPointF(50, 20));
    EXPECT_EQ(scale.transform2Point(QPointF(100, 0)), QPointF(250, 20));
    // These two equalities hold for a turn with one scale for both axes; a skew, a mirror image or
    // unequal scales would break them.
    EXPECT_DOUBLE_EQ(scale.m22(), scale.m11());
    EXPECT_DOUBLE_EQ(scale.m21(), -scale.m12());

    // A quarter turn: (x, y) -> (-y, x), cut toward zero after adding 0.5.
    const auto turn = VUKTransoformation2D::newTrasformationFromSourceLine(
        {QPointF(0, 0), QPointF(100, 0)}, {QPointF(0, 0), QPointF(0, 100)});
    // The points are changed in place. Cutting toward zero makes negative values differ from
    // positive ones: y = 10 gives -10 + 0.5 = -9.5, cut to -9, while 10.5 is cut to 10.
    std::array<QPointF, 4> corners{QPointF(10, 0), QPointF(10, 10), QPointF(30, 10), QPointF(30, 0)};
    turn.transform2Points(corners);
    EXPECT_EQ(corners, (std::array<QPointF, 4>{QPointF(0, 10), QPointF(-9, 10), QPointF(-9, 30), QPointF(0, 30)}));
}

// A reference line of no length (no reference width) fixes no
// transformation: no division by zero, every point at the origin.
TEST(VUKTransoformation2D, ASourceLineOfNoLengthMapsEverythingToTheOrigin)
{
    // The shift is dropped along with the scale: the result is (0, 0), not the destination's start
    // at (50, 20).
    const auto none = VUKTransoformation2D::newTrasformationFromSourceLine(
        {QPointF(0, 0), QPointF(0, 0)}, {QPointF(50, 20), QPointF(250, 20)});
    EXPECT_EQ(none.transform2Point(QPointF(123, 456)), QPointF(0, 0));
    const auto missing = VUKTransoformation2D::newTrasformationFromSourceLine({}, {QPointF(5, 5)});
    EXPECT_EQ(missing.transform2Point(QPointF(1, 1)), QPointF(0, 0));
}

// The reference width is 100, so the scale is the distance between the two selected points divided
// by 100. "Date" has no rectangle on purpose, and "Age" starts at x = 450, beyond that width, so
// that it can cross the right edge of a 500 wide image.
class VUKFieldAjusterTest : public testing::Test {
protected:
    VUKFieldAjusterTest()
    {
        config.manager().setImageReferenceSizeByDocType(kDoc, 100, 200);
        config.addHeaderField(QStringLiteral("Town"), QRectF(10, 10, 30, 5));
        config.addHeaderField(QStringLiteral("Date"));
        config.addColumn(QStringLiteral("Name"), QRectF(10, 0, 20, 10));
        config.addColumn(QStringLiteral("Age"), QRectF(450, 10, 100, 25));
        config.manager().setSectionDefinitionByDocTypeName(kDoc, QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("19"), QStringLiteral("0"), QStringLiteral("vertical"));
    }

    VUKFieldAjuster adjuster(QPointF p1, QPointF p2, QSizeF imageSize = QSizeF(1000, 2000))
    {
        // Builds for page 0, which reads the first two points; the last two stay null.
        return VUKFieldAjuster(kDoc, config.manager(), imageSize, {p1, p2, QPointF(), QPointF()}, 0);
    }

    VUKKeyingTestConfiguration config;
};

TEST_F(VUKFieldAjusterTest, ScalesAndShiftsConfiguredRectangles)
{
    // Scale 2, shift (50, 20): the "Town" rectangle (10, 10, 30, 5) becomes x = 10 * 2 + 50 = 70,
    // y = 10 * 2 + 20 = 40, size 60 by 10.
    const VUKFieldAjuster ajuster = adjuster(QPointF(50, 20), QPointF(250, 20));
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 0, QPointF()), QRectF(70, 40, 60, 10));
    // A field without a rectangle maps to an empty one at the origin's image.
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 1, QPointF()), QRectF(50, 20, 0, 0));
    EXPECT_EQ(ajuster.orientationType(), VUKFieldAjuster::Vertical);
    // The plain increment stays in reference units, while the X and Y ones are in image units: 19
    // * 2 = 38, all of it downward as the orientation is vertical and the page is not turned.
    EXPECT_EQ(ajuster.recordIncrement(), 19);
    EXPECT_EQ(ajuster.recordIncrementX(), 0);
    EXPECT_EQ(ajuster.recordIncrementY(), 38);
}

TEST_F(VUKFieldAjusterTest, AQuarterTurnGivesTheEnclosingUprightRectangle)
{
    // The corners of (10, 0, 20, 10) land on x = 0 and -9, y = 10 and 30, so width and height
    // change places: 9 by 20.
    const VUKFieldAjuster ajuster = adjuster(QPointF(0, 0), QPointF(0, 100));
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::RecordColumn, 0, QPointF()), QRectF(-9, 10, 9, 20));
}

TEST_F(VUKFieldAjusterTest, RecordsLieOneRecordDistanceOnFromThePointGiven)
{
    const VUKFieldAjuster ajuster = adjuster(QPointF(50, 20), QPointF(250, 20));
    const QRectF own = ajuster.rectangeForFieldType(VUKFieldAjuster::RecordColumn, 0, QPointF());
    const QRectF next = ajuster.rectangeForFieldType(VUKFieldAjuster::RecordColumn, 0, QPointF(100, 200));
    // A point that is not null replaces the configured position: x is the point's 100, y is 200 +
    // 38 = 238, and just the size still comes from the column.
    EXPECT_EQ(next, QRectF(100, 238, own.width(), own.height()));
    // Header fields ignore the point.
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 0, QPointF(100, 200)), QRectF(70, 40, 60, 10));
}

TEST_F(VUKFieldAjusterTest, ColumnNumbersOutOfRangeGiveTheZeroRectangle)
{
    const VUKFieldAjuster ajuster = adjuster(QPointF(50, 20), QPointF(250, 20));
    // Two columns are configured, so 2 is the first number past the end; the smallest 64-bit value
    // covers the far negative limit.
    for (std::int64_t column : {std::int64_t(2), std::int64_t(-1), std::numeric_limits<std::int64_t>::min()})
        EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::RecordColumn, column, QPointF()), QRectF()) << column;
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 2, QPointF()), QRectF());
}

TEST_F(VUKFieldAjusterTest, RectanglesAreMovedBackInsideTheImageOnlyPastItsFarEdges)
{
    // Scale 1, no turn: the configured place is the image place.
    const VUKFieldAjuster ajuster = adjuster(QPointF(0, 0), QPointF(100, 0), QSizeF(500, 2000));
    // The right edge would be 450 + 100 = 550 in an image 500 wide, so x moves back to 400 with
    // the size kept.
    EXPECT_EQ(
        ajuster.rectangeForFieldType(VUKFieldAjuster::RecordColumn, 1, QPointF(), QPointF()), QRectF(400, 10, 100, 25));
    // 10 - 15 = -5 stays as it is, because the near edges do not limit the rectangle.
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 0, QPointF(), QPointF(-15, 0)),
        QRectF(-5, 10, 30, 5));
    // 10 + 1990 + 5 = 2005 passes the height of 2000, so y becomes 1995.
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 0, QPointF(), QPointF(0, 1990)),
        QRectF(10, 1995, 30, 5));
    // The offset is applied before the rectangle is kept inside.
    EXPECT_EQ(
        ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 0, QPointF(), QPointF(5, 6)), QRectF(15, 16, 30, 5));
}

TEST_F(VUKFieldAjusterTest, EqualSelectedPointsMapEveryRectangleToAnEmptyOneAtThatPoint)
{
    // The destination line has no length, so the scale is 0 and only the shift to (40, 60)
    // remains.
    const VUKFieldAjuster ajuster = adjuster(QPointF(40, 60), QPointF(40, 60));
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 0, QPointF()), QRectF(40, 60, 0, 0));
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::RecordColumn, 1, QPointF()), QRectF(40, 60, 0, 0));
}

TEST_F(VUKFieldAjusterTest, AFormTypeWithoutReferenceWidthGivesZeroRectangles)
{
    // Must come before the adjuster is built. Unlike equal selected points, a zero reference width
    // loses the shift too, so header fields end at the origin. The record increment is also 0,
    // which leaves a column exactly at the point given.
    config.manager().setImageReferenceSizeByDocType(kDoc, 0, 0);
    const VUKFieldAjuster ajuster = adjuster(QPointF(50, 20), QPointF(250, 20));
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 0, QPointF()), QRectF());
    EXPECT_EQ(
        ajuster.rectangeForFieldType(VUKFieldAjuster::RecordColumn, 0, QPointF(100, 200)), QRectF(100, 200, 0, 0));
    EXPECT_EQ(ajuster.recordIncrementY(), 0);
}

TEST_F(VUKFieldAjusterTest, OrientationIsHorizontalUnlessTheDefinitionSaysOtherwise)
{
    struct Case {
        QString orientation;
        std::int32_t expected;
    };
    for (const Case &c : {Case{QStringLiteral("Horizontal"), 0}, Case{QStringLiteral("HORIZONTAL"), 0},
             Case{QStringLiteral("Vertical"), 1}}) {
        // Each pass replaces the section definition of the same form type. The increment "x" is
        // not a number and is read as 0.
        config.manager().setSectionDefinitionByDocTypeName(
            kDoc, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("0"), c.orientation);
        const VUKFieldAjuster ajuster = adjuster(QPointF(0, 0), QPointF(100, 0));
        EXPECT_EQ(ajuster.orientationType(), c.expected) << c.orientation.toStdString();
        EXPECT_EQ(ajuster.recordIncrement(), 0);
    }
    // No section definition is set on this configuration, so the defaults show: horizontal, with
    // an increment of 0.
    VUKKeyingTestConfiguration bare;
    const VUKFieldAjuster withoutDefinition(kDoc, bare.manager(), QSizeF(10, 10), {QPointF(), QPointF(1, 0)}, 0);
    EXPECT_EQ(withoutDefinition.orientationType(), VUKFieldAjuster::Horizontal);
    EXPECT_EQ(withoutDefinition.recordIncrement(), 0);
}

TEST_F(VUKFieldAjusterTest, PageOneUsesTheThirdAndFourthPoints)
{
    // The first two points are null, so using them for page 1 would give an empty rectangle at the
    // origin instead of the expected one.
    const VUKFieldAjuster ajuster(
        kDoc, config.manager(), QSizeF(1000, 2000), {QPointF(), QPointF(), QPointF(50, 20), QPointF(250, 20)}, 1);
    EXPECT_EQ(ajuster.rectangeForFieldType(VUKFieldAjuster::HeaderField, 0, QPointF()), QRectF(70, 40, 60, 10));
}

TEST(VUKFieldAjuster, EnclosingRectangleIgnoresEmptyOnes)
{
    EXPECT_EQ(VUKFieldAjuster::parentRectangleForRects({}), QRectF());
    EXPECT_EQ(VUKFieldAjuster::parentRectangleForRects({QRectF(), QRectF()}), QRectF());
    // (3, 3, 0, 9) has no width and is left out; otherwise the left edge would be 3. The other two
    // span x from 10 to 22 and y from 0 to 15.
    EXPECT_EQ(VUKFieldAjuster::parentRectangleForRects(
                  {QRectF(), QRectF(10, 10, 5, 5), QRectF(3, 3, 0, 9), QRectF(20, 0, 2, 2)}),
        QRectF(10, 0, 12, 15));
}

} // namespace
