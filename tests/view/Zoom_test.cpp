/*
 * Checks the zoom helpers as plain functions: stepping in and out against the canvas limits,
 * automatic zoom in quarter steps, fitting a whole page, and moving the scroll place so the point
 * under the mouse stays put. Each test runs a table of cases through one function.
 */
#include "view/Zoom.h"

#include <gtest/gtest.h>

using namespace kantorel;

// Steps are a quarter (1 → 1.25 or 0.75); a step in is refused once either size is over 55000, a
// step out once either is under 5000 or the zoom is already 0.25.
TEST(Zoom, StepsInAndOutWithinTheCanvasLimits)
{
    struct Case {
        bool in;
        double zoom, width, height;
        double expected;
        const char* message;
    } cases[] = {
        {true, 1, 55000, 40000, 1.25, ""},
        {true, 1, 55001, 40000, 1, "Msg_PageZoomIn"},
        {true, 1, 40000, 55001, 1, "Msg_PageZoomIn"},
        {false, 1, 5000, 5000, 0.75, ""},
        {false, 1, 4999, 9000, 1, "Msg_PageZoomOut"},
        {false, 1, 9000, 4999, 1, "Msg_PageZoomOut"},
        {false, 0.25, 9000, 9000, 0.25, "Msg_PageZoomOut"}, // never down to nothing
    };
    for (const Case& c : cases) {
        const zoom::Step s = c.in ? zoom::zoomIn(c.zoom, {c.width, c.height}) : zoom::zoomOut(c.zoom, {c.width, c.height});
        EXPECT_DOUBLE_EQ(s.zoom, c.expected) << c.width << "x" << c.height;
        // A refused step must report no change along with its message key.
        EXPECT_EQ(s.changed, c.expected != c.zoom);
        EXPECT_EQ(s.messageKey, QString::fromUtf8(c.message));
    }
}

TEST(Zoom, AutomaticRoundsToTheNearestQuarterHalvesToEven)
{
    struct Case {
        double available, page, expected;
    } cases[] = {
        {1.3 * 11907, 11907, 1.25},
        {1.375 * 11907, 11907, 1.5},
        {1.125 * 11907, 11907, 1.0},  // 4.5 quarters: to 4
        {1.625 * 11907, 11907, 1.5},  // 6.5 quarters: to 6
        {11907, 11907, 1.0},
        {1000, 11907, 0.25},          // under an eighth: the smallest step
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(zoom::automatic(c.available, c.page), c.expected) << c.available / c.page;
}

TEST(Zoom, WholePageFitsBothWidthAndHeight)
{
    struct Case {
        QSizeF available, page;
        double expected;
    };
    // The smaller of the two ratios binds; 8000 / 16839 ≈ 0.475 comes out as 0.47, below it.
    const Case cases[] = {
        {{11907, 20000}, {11907, 16839}, 1},      // the width binds
        {{20000, 8419.5}, {11907, 16839}, 0.5},   // the height binds: half the page's height
        {{12000, 8000}, {11907, 16839}, 0.47},    // cut down, never rounded up past the room
        {{1000, 1000}, {11907, 16839}, 0.25},     // never below a quarter
        {{5000, 5000}, {0, 16839}, 1},            // no page size: actual size
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(zoom::wholePage(c.available, c.page), c.expected) << c.available.width() << "x" << c.available.height();
}

TEST(Zoom, KeepsThePointUnderTheMouse)
{
    struct Case {
        QPointF topLeft, point;
        QSizeF oldSize, newSize;
        QPointF expected;
    } cases[] = {
        {{35, 30}, {4000, 6000}, {11907, 16839}, {14883.75, 21048.75}, {35 - 1000, 30 - 1500}},
        {{35, 30}, {0, 0}, {11907, 16839}, {14883.75, 21048.75}, {35, 30}},
        // The top is rounded to a whole twip: 1001 / 16839 × 12629.25 = 750.75 → 751.
        {{0, 0}, {100, 1001}, {11907, 16839}, {8930.25, 12629.25}, {25, 250}},
    };
    // In the first case the page grows 1.25 times, so the point (4000, 6000) moves to (5000, 7500)
    // and the top-left must shift by (−1000, −1500).
    for (const Case& c : cases) {
        const QPointF p = zoom::keepPointUnderMouse(c.topLeft, c.point, c.oldSize, c.newSize);
        EXPECT_NEAR(p.x(), c.expected.x(), 1e-6);
        EXPECT_NEAR(p.y(), c.expected.y(), 1e-6);
    }
}
