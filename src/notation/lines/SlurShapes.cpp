#include "notation/lines/SlurShapes.h"

#include <QList>

namespace kantorel::slurshape {

QPainterPath crescent(QPointF p1, QPointF p2, QPointF p3)
{
    QPainterPath path(p1);
    path.cubicTo(p2, p3, p3);
    path.cubicTo(p3, p2 - QPointF(0, 3), p1);
    path.closeSubpath();
    return path;
}

QPainterPath thinCurve(QPointF p1, QPointF p2, QPointF p3)
{
    QPainterPath path(p1);
    path.cubicTo(p2, p3, p3);
    return path;
}

namespace {

// One stretch of the slur's line: an optional rising hook at its left end, a
// straight part, an optional falling hook at its right end. Hooks reach A
// pixels above the feet y and are 2C wide.
struct Piece {
    double left, right;
    bool leftHook, rightHook;
};

// The upper edge of a piece from left to right, as a path that starts at the
// piece's left end.
QPainterPath upperEdge(const Piece& p, double y, double a, double c)
{
    const double top = y - a;
    QPainterPath edge;
    if (p.leftHook) {
        edge.moveTo(p.left, y);
        edge.cubicTo(QPointF(p.left + 3, top), QPointF(p.left + 3, top), QPointF(p.left + 2 * c, top));
    } else {
        edge.moveTo(p.left, top);
    }
    const double straightEnd = p.rightHook ? p.right - 2 * c : p.right;
    edge.lineTo(straightEnd, top);
    if (p.rightHook)
        edge.cubicTo(QPointF(p.right - 3, top), QPointF(p.right - 3, top), QPointF(p.right, y));
    return edge;
}

// The band under an upper edge, one draw width thick: the edge forward, the
// same edge one draw width lower backward, closed.
QPainterPath band(const QPainterPath& edge, double width)
{
    QPainterPath lower = edge.translated(0, width).toReversed();
    QPainterPath path = edge;
    path.connectPath(lower);
    path.closeSubpath();
    return path;
}

} // namespace

QPainterPath flatSlur(double x1, double y, double length, int style, double drawWidth)
{
    const double l = length;
    const double w = drawWidth > 0 ? drawWidth : 1;
    double a = 8, c = 5;
    QList<Piece> pieces;
    switch (style) {
    case FlatLabelled: {
        if (l <= 20) {
            a = 4; c = 3;
        } else if (l <= 30) {
            a = 6; c = 4;
        }
        // Two stretches with the label's gap between 5/12 and 7/12 of the
        // length; a short slur keeps only its hooks on each side.
        const bool longInner = l - 4 * c > 20;
        const double leftEnd = longInner ? x1 + l * 5 / 12 : x1 + 2 * c;
        const double rightStart = longInner ? x1 + l * 7 / 12 : x1 + l - 2 * c;
        pieces = {{x1, leftEnd, true, false}, {rightStart, x1 + l, false, true}};
        break;
    }
    case FlatLeftPart:
    case FlatRightPart:
        if (l < 10) {
            a = 4;
            c = l / 4;
        }
        pieces = {{x1, x1 + l, style == FlatLeftPart, style == FlatRightPart}};
        break;
    default:
        if (l < 20) {
            a = 4;
            c = l / 4;
        }
        pieces = {{x1, x1 + l, true, true}};
        break;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const Piece& p : pieces)
        path.addPath(band(upperEdge(p, y, a, c), w));
    return path;
}

} // namespace kantorel::slurshape
