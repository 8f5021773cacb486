#pragma once

#include <QPainterPath>
#include <QPointF>

namespace kantorel::slurshape {

// The outlines of slurs in pixels of the page, shared by the canvas and the
// metafile so that both draw the same shape.

// A thick slur: the cubic P1, P2, P3, P3 and back P3, P3, P2 three pixels
// higher, P1; filled it is a crescent, thickest in the middle.
QPainterPath crescent(QPointF p1, QPointF p2, QPointF p3);
// A thin slur: the cubic P1, P2, P3, P3, to be stroked with the draw width.
QPainterPath thinCurve(QPointF p1, QPointF p2, QPointF p3);

// Flat slur styles.
enum FlatStyle {
    FlatComplete = 0,  // both hooks
    FlatLabelled = 1,  // both hooks, the line broken in the middle for a label
    FlatLeftPart = 2,  // left hook, open to the right
    FlatRightPart = 3, // open to the left, right hook
};

// A flat slur from x1 over length pixels, its line at y, as a band one draw
// width thick that hooks down to y at the closed ends.
QPainterPath flatSlur(double x1, double y, double length, int style, double drawWidth);

} // namespace kantorel::slurshape
