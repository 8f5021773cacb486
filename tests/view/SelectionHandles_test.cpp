#include "view/SelectionHandles.h"

#include <gtest/gtest.h>

using namespace kantorel;

TEST(SelectionHandles, HandlesSitOnCornersAndMidpointsAtTheZoom)
{
    // A box of 2000 × 1000 page twips at zoom 2: 4000 × 2000 canvas twips from (2000, 4000).
    const QRectF box(QPointF(1000, 2000), QPointF(3000, 3000));
    const SelectionHandles handles(2.0);
    EXPECT_EQ(handles.halfWidth(), 4 * 15 * 2.0);
    const QPointF centres[] = {{2000, 4000}, {4000, 4000}, {6000, 4000}, {6000, 5000},
                               {6000, 6000}, {4000, 6000}, {2000, 6000}, {2000, 5000},
                               {4000, 4000 - 3 * 8 * 15 * 2.0}};
    for (int i = 0; i < SelectionHandles::kCount; ++i) {
        EXPECT_EQ(handles.centre(box, 0, i), centres[i]) << i;
        EXPECT_EQ(handles.handleAt(box, 0, centres[i]), i) << i;
        // The handle square reaches half its side either way, edges included.
        EXPECT_EQ(handles.handleAt(box, 0, centres[i] + QPointF(120, -120)), i) << i;
        EXPECT_EQ(handles.handleAt(box, 0, centres[i] + QPointF(121, 0)), -1) << i;
    }
    EXPECT_EQ(handles.handleAt(box, 0, {4000, 5000}), -1); // inside the box, on no handle
    EXPECT_EQ(handles.rects(box, 0)[3], QRectF(QPointF(5880, 4880), QPointF(6120, 5120)));
}

TEST(SelectionHandles, HandlesTurnWithTheRecord)
{
    const QRectF box(QPointF(0, 0), QPointF(2000, 1000)); // centre (1000, 500)
    const SelectionHandles handles(1.0);
    // A quarter turn clockwise: the top-left corner goes to the top right of the centre.
    const QPointF topLeft = handles.centre(box, 90, 0);
    EXPECT_NEAR(topLeft.x(), 1500, 1e-6);
    EXPECT_NEAR(topLeft.y(), -500, 1e-6);
    EXPECT_EQ(handles.handleAt(box, 90, {1500, -500}), 0);
    EXPECT_EQ(handles.handleAt(box, 90, {0, 0}), -1);
    const QPolygonF outline = handles.outline(box, 90); // upright now: 1000 wide, 2000 high
    EXPECT_NEAR(outline.boundingRect().width(), 1000, 1e-6);
    EXPECT_NEAR(outline.boundingRect().height(), 2000, 1e-6);
    EXPECT_EQ(handles.outline(box, 0), QPolygonF(QList<QPointF>{{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}));
    const QPointF rotation = handles.centre(box, 90, SelectionHandles::kRotation);
    EXPECT_NEAR(rotation.x(), 1000 + 500 + 3 * 8 * 15, 1e-6); // beside the turned top edge
    EXPECT_NEAR(rotation.y(), 500, 1e-6);
}

TEST(PointerState, HandlePointersAndToolStates)
{
    const char* expected[] = {"8,tmp", "7,tmp", "6,tmp", "9,tmp", "8,tmp", "7,tmp", "6,tmp", "9,tmp",
                              "rotate.ico,tmp"};
    for (int i = 0; i < SelectionHandles::kCount; ++i)
        EXPECT_EQ(pointerForHandle(i), QLatin1String(expected[i])) << i;
    EXPECT_TRUE(pointerForHandle(-1).isEmpty());

    const struct {
        const char* name;
        int state;
    } states[] = {{"default", 0}, {"select", 2}, {"edit", 3}, {"zoomin.ico", 99}, {"zoomout.ico", 99},
                  {"move.ico", 99}, {"6,tmp", 6}, {"9,tmp", 9}, {"rotate.ico,tmp", 99}, {"12", 12},
                  {"nonsense", -1}};
    for (const auto& s : states)
        EXPECT_EQ(PointerState::toolStateOf(QString::fromUtf8(s.name)), s.state) << s.name;
}

TEST(PointerState, LeavingAHandleRestoresTheToolsOwnPointer)
{
    PointerState p;
    EXPECT_EQ(p.current(), QStringLiteral("default"));
    EXPECT_TRUE(p.set(QStringLiteral("edit")));
    EXPECT_FALSE(p.set(QStringLiteral("edit"))); // already in force
    EXPECT_TRUE(p.hoverHandle(3));
    EXPECT_EQ(p.current(), QStringLiteral("9,tmp"));
    EXPECT_TRUE(p.isSize());
    EXPECT_TRUE(p.hoverHandle(8));                // from one handle to the next
    EXPECT_TRUE(p.isRotate());
    EXPECT_TRUE(p.hoverHandle(-1));
    EXPECT_EQ(p.current(), QStringLiteral("edit")); // not the arrow, not a size pointer
    EXPECT_FALSE(p.hoverHandle(-1));

    // A middle-button drag moves the work area and returns to the tool afterwards.
    p.set(QStringLiteral("select"));
    p.set(QStringLiteral("move.ico"));
    EXPECT_TRUE(p.isWorkAreaMove());
    EXPECT_EQ(p.previous(), QStringLiteral("select"));
    p.set(QStringLiteral("back"));
    EXPECT_TRUE(p.isCrosshair());

    EXPECT_FALSE(p.set(QStringLiteral("no such pointer")));
    EXPECT_TRUE(p.isCrosshair());
    PointerState fresh;
    EXPECT_FALSE(fresh.set(QStringLiteral("back"))); // nothing remembered yet
    fresh.set(QStringLiteral("zoomin.ico"));
    EXPECT_TRUE(fresh.isZoom());
    EXPECT_EQ(fresh.toolState(), 99);
}
