/*
 * Works out where the grab handles of a selected record sit on the zoomed canvas, and keeps the
 * canvas pointer's name in step with the handle under the mouse. centre() places every handle, and
 * outline, rect, rects and handleAt all build on it, so they share one zoom scaling and one
 * rotation. PointerState holds the pointer in force and the last non-temporary one, so hoverHandle
 * can put up a size or rotate pointer and later go "back".
 */
#include "view/SelectionHandles.h"

#include <QTransform>

namespace kantorel {

// A zoom of 0 or less counts as 1. The half side is 4 pixels × twips per pixel × zoom: at 15 twips
// per pixel and zoom 2, m_half is (120, 120).
SelectionHandles::SelectionHandles(double zoom, double tppx, double tppy)
    : m_zoom(zoom > 0 ? zoom : 1), m_half(kHalfSidePixels * tppx * m_zoom, kHalfSidePixels * tppy * m_zoom)
{
}

QPointF SelectionHandles::centre(const QRectF& pageBox, int angle, int handle) const
{
    // Both corners are scaled from the page origin, which turns page twips into canvas twips.
    const QRectF b(pageBox.topLeft() * m_zoom, pageBox.bottomRight() * m_zoom);
    const double midX = b.center().x(), midY = b.center().y();
    QPointF p;
    switch (handle) {
    case 0: p = b.topLeft(); break;
    case 1: p = {midX, b.top()}; break;
    case 2: p = b.topRight(); break;
    case 3: p = {b.right(), midY}; break;
    case 4: p = b.bottomRight(); break;
    case 5: p = {midX, b.bottom()}; break;
    case 6: p = b.bottomLeft(); break;
    case 7: p = {b.left(), midY}; break;
    // The point is 3 × 2 half heights above the top edge: at zoom 1 and 15 twips per pixel that is
    // 3 × 2 × 60 = 360 twips.
    case kRotation: p = {midX, b.top() - kRotationDistanceSides * 2 * m_half.y()}; break;
    default: return b.center();
    }
    // Any multiple of 360, including -360 or 720, skips the transform. Other angles turn p about
    // the box centre.
    if (angle % 360 == 0)
        return p;
    QTransform turn;
    turn.translate(b.center().x(), b.center().y());
    turn.rotate(angle);
    turn.translate(-b.center().x(), -b.center().y());
    return turn.map(p);
}

QPolygonF SelectionHandles::outline(const QRectF& pageBox, int angle) const
{
    QPolygonF corners;
    for (int handle : {0, 2, 4, 6})
        corners << centre(pageBox, angle, handle);
    return corners;
}

QRectF SelectionHandles::rect(const QRectF& pageBox, int angle, int handle) const
{
    const QPointF c = centre(pageBox, angle, handle);
    // Only the centre turns; the square itself stays axis-aligned at any angle.
    return QRectF(c - m_half, c + m_half);
}

std::array<QRectF, SelectionHandles::kCount> SelectionHandles::rects(const QRectF& pageBox, int angle) const
{
    std::array<QRectF, kCount> out;
    for (int i = 0; i < kCount; ++i)
        out[size_t(i)] = rect(pageBox, angle, i);
    return out;
}

int SelectionHandles::handleAt(const QRectF& pageBox, int angle, QPointF point) const
{
    // Handles are tried from 0 upward, so where squares overlap on a small box the lower number
    // wins.
    for (int i = 0; i < kCount; ++i) {
        const QRectF r = rect(pageBox, angle, i);
        // Edges belong to the handle.
        if (point.x() >= r.left() && point.x() <= r.right() && point.y() >= r.top() && point.y() <= r.bottom())
            return i;
    }
    return -1;
}

QString pointerForHandle(int handle)
{
    switch (handle) {
    case 3: case 7: return QStringLiteral("9,tmp");
    case 0: case 4: return QStringLiteral("8,tmp");
    case 1: case 5: return QStringLiteral("7,tmp");
    case 2: case 6: return QStringLiteral("6,tmp");
    case SelectionHandles::kRotation: return QStringLiteral("rotate.ico,tmp");
    default: return {};
    }
}

int PointerState::toolStateOf(const QString& name)
{
    if (name == QLatin1String("default"))
        return 0;
    if (name == QLatin1String("select"))
        return 2;
    if (name == QLatin1String("edit"))
        return 3;
    if (name == QLatin1String("zoomin.ico") || name == QLatin1String("zoomout.ico")
        || name == QLatin1String("move.ico") || name == QLatin1String("rotate.ico,tmp"))
        return 99;
    // A name beginning with a number is that pointer.
    qsizetype digits = 0;
    // At most four leading digits are read: "9,tmp" gives 9, and "12345x" gives 1234.
    while (digits < name.size() && name[digits].isDigit() && digits < 4)
        ++digits;
    if (digits > 0)
        return name.left(digits).toInt();
    return -1;
}

bool PointerState::isZoom() const
{
    return m_current == QLatin1String("zoomin.ico") || m_current == QLatin1String("zoomout.ico");
}

bool PointerState::set(const QString& name)
{
    QString target = name;
    if (name == QLatin1String("back")) {
        if (m_previous.isEmpty())
            return false;
        target = m_previous;
    } else if (toolStateOf(name) < 0) {
        return false;
    }
    if (target == m_current)
        return false;
    // Leaving a temporary pointer keeps m_previous. After hovering handle 0 and then handle 2,
    // "back" still returns to the tool pointer, such as "select".
    if (!isTemporary(m_current))
        m_previous = m_current;
    m_current = target;
    return true;
}

bool PointerState::hoverHandle(int handle)
{
    const QString pointer = pointerForHandle(handle);
    if (!pointer.isEmpty())
        return set(pointer);
    // Off every handle, only a temporary pointer is reverted; a tool pointer stays as it is.
    if (isTemporary())
        return set(QStringLiteral("back"));
    return false;
}

} // namespace kantorel
