#include "view/Zoom.h"

#include <algorithm>
#include <cmath>

namespace kantorel::zoom {

Step zoomIn(double zoom, QSizeF canvas)
{
    if (canvas.width() <= kLargestCanvasToGrow && canvas.height() <= kLargestCanvasToGrow)
        return {zoom + kStep, true, {}};
    return {zoom, false, QStringLiteral("Msg_PageZoomIn")};
}

Step zoomOut(double zoom, QSizeF canvas)
{
    // A zoom of 0 would make the page vanish; the smallest step is the floor.
    if (canvas.width() >= kSmallestCanvasToShrink && canvas.height() >= kSmallestCanvasToShrink
        && zoom - kStep >= kStep - 1e-9)
        return {zoom - kStep, true, {}};
    return {zoom, false, QStringLiteral("Msg_PageZoomOut")};
}

QPointF keepPointUnderMouse(QPointF topLeft, QPointF point, QSizeF oldSize, QSizeF newSize)
{
    const double x = point.x(), y = point.y();
    const double left = oldSize.width() > 0 ? topLeft.x() - (x * newSize.width() / oldSize.width() - x) : topLeft.x();
    const double top = oldSize.height() > 0
                           ? topLeft.y() - (std::nearbyint(y / oldSize.height() * newSize.height()) - y)
                           : topLeft.y();
    return {left, top};
}

double automatic(double availableWidth, double pageWidth)
{
    if (pageWidth <= 0)
        return kActualSize;
    // Round the quarters half to even; a ratio a hair under a half (from the
    // division) still counts as the half.
    const double quarters = std::round(availableWidth / pageWidth / kStep * 1e9) / 1e9;
    const double rounded = std::nearbyint(quarters); // the default rounding mode: halves to even
    return std::max(kStep, rounded * kStep);
}

double wholePage(QSizeF available, QSizeF page)
{
    if (page.width() <= 0 || page.height() <= 0)
        return kActualSize;
    const double ratio = std::min(available.width() / page.width(), available.height() / page.height());
    // A hair under a whole hundredth (from the division) still counts as it.
    return std::max(kStep, std::floor(ratio * 100 + 1e-9) / 100);
}

} // namespace kantorel::zoom
