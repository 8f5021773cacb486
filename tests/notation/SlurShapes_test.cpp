#include "notation/lines/SlurShapes.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Whether the filled shape covers the point.
bool covers(const QPainterPath& p, double x, double y)
{
    return p.contains(QPointF(x, y));
}

// The lowest point of the shape between x0 and x1.
double lowestBetween(const QPainterPath& p, double x0, double x1)
{
    QPainterPath strip;
    strip.addRect(x0, -1000, x1 - x0, 2000);
    return p.intersected(strip).boundingRect().bottom();
}

} // namespace

TEST(SlurShapes, CrescentIsThickestInTheMiddle)
{
    const QPainterPath p = slurshape::crescent({0, 20}, {50, -10}, {100, 20});
    // Halfway along, the lower curve stands at y 8.75 and the upper one,
    // pulled 3 pixels higher, at 7.625 (both at x 68.75).
    EXPECT_TRUE(covers(p, 68.75, 8.2));
    EXPECT_FALSE(covers(p, 68.75, 9.2));
    EXPECT_FALSE(covers(p, 68.75, 7.2));
    EXPECT_EQ(p.boundingRect().left(), 0);
    EXPECT_EQ(p.boundingRect().right(), 100);
}

TEST(SlurShapes, FlatSlurHooksAndParts)
{
    // A 100-pixel slur with its line at y 50: hooks 8 high, the line one draw width thick.
    struct Case {
        int style;
        double x, y;
        bool covered;
    } cases[] = {
        {slurshape::FlatComplete, 50, 42.5, true},   // the line, 8 above the feet
        {slurshape::FlatComplete, 50, 44, false},    // below the 1-pixel band
        {slurshape::FlatLabelled, 50, 42.5, false},  // the label's gap
        {slurshape::FlatLabelled, 30, 42.5, true},
        {slurshape::FlatLabelled, 70, 42.5, true},
        {slurshape::FlatLeftPart, 99.5, 42.5, true}, // open to the right
        {slurshape::FlatLeftPart, 99.5, 49.5, false},
        {slurshape::FlatRightPart, 0.5, 42.5, true}, // open to the left
        {slurshape::FlatRightPart, 0.5, 49.5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(covers(slurshape::flatSlur(0, 50, 100, c.style, 1), c.x, c.y), c.covered)
            << "style " << c.style << " at " << c.x << "," << c.y;
    // Closed ends reach down to the feet (plus the band), open ends stay on the line.
    struct End {
        int style;
        double leftLowest, rightLowest;
    } ends[] = {
        {slurshape::FlatComplete, 51, 51},
        {slurshape::FlatLabelled, 51, 51},
        {slurshape::FlatLeftPart, 51, 43},
        {slurshape::FlatRightPart, 43, 51},
    };
    for (const End& e : ends) {
        const QPainterPath p = slurshape::flatSlur(0, 50, 100, e.style, 1);
        EXPECT_NEAR(lowestBetween(p, 0, 1), e.leftLowest, 0.01) << "style " << e.style;
        EXPECT_NEAR(lowestBetween(p, 99, 100), e.rightLowest, 0.01) << "style " << e.style;
    }
    // Short slurs get low hooks: 4 pixels under 20.
    const QPainterPath shortSlur = slurshape::flatSlur(0, 50, 16, slurshape::FlatComplete, 1);
    EXPECT_NEAR(shortSlur.boundingRect().top(), 46, 1e-9);
}
