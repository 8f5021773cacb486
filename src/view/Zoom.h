#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace kantorel::zoom {

// The page is shown at a zoom factor that moves in steps of a quarter.
inline constexpr double kStep = 0.25;
// The canvas may grow while it is at most this wide and high (twips)...
inline constexpr double kLargestCanvasToGrow = 55000;
// ...and shrink while it is at least this wide and high.
inline constexpr double kSmallestCanvasToShrink = 5000;

struct Step {
    double zoom = 1;
    bool changed = false;
    QString messageKey; // shown (title "Msg_OprTips") when the zoom could not change
};

// Zoom in or out from `zoom` with the canvas (the page at that zoom) of the given size in twips.
Step zoomIn(double zoom, QSizeF canvasTwips);
Step zoomOut(double zoom, QSizeF canvasTwips);

// The canvas's new top-left corner that keeps the point (x, y) of the canvas
// under the mouse when its size changes from oldSize to newSize (all twips).
QPointF keepPointUnderMouse(QPointF canvasTopLeft, QPointF point, QSizeF oldSize, QSizeF newSize);

// The factor that fits the page into the available width, to the nearest
// quarter (halves to even), never below one quarter.
double automatic(double availableWidth, double pageWidth);

// The factor that shows the whole page, its width and its height, in the
// available room (twips at zoom 1): the smaller of the two ratios, cut down to
// a hundredth so that it never overshoots; never below one quarter.
double wholePage(QSizeF available, QSizeF page);

// Actual size.
inline constexpr double kActualSize = 1;

} // namespace kantorel::zoom
