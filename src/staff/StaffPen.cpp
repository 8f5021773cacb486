/*
 * Draws staff glyphs, lines and dots through the shared primitives in the pen's colour. When a
 * skyline is attached and drawing is switched on, each mark also records in it how high its ink
 * reaches, so that marks drawn later can stand above the notes.
 */
#include "staff/StaffPen.h"

#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"

#include <algorithm>

namespace kantorel::staff {

void StaffPen::glyph(const QString& text, double x, double y) const
{
    primitives.text(text, x, y, 1, 1, StaffFace, metrics.size, colour);
    if (skyline && primitives.drawingSwitch != 0) {
        // One em of the face is the size in points, 20 twips each.
        const double em = metrics.size * 20;
        // The ink top is 3.5 spaces below the draw point (the head's centre), less the glyph's
        // rise in em. For example, size 12 gives an em of 240 twips and a span from x−24 to x+168.
        skyline->add(x - 0.1 * em, x + 0.7 * em, y + 3.5 * metrics.S - staffGlyphRise(text) * em);
    }
}

double StaffPen::width(const QString& text) const
{
    return measurer.widthIn(StaffFace, metrics.size, false, false, text);
}

void StaffPen::line(double x1, double y1, double x2, double y2) const
{
    primitives.line(x1, y1, x2, y2, colour);
    if (skyline && primitives.drawingSwitch != 0)
        skyline->add(x1, x2, std::min(y1, y2) - tppy);
}

void StaffPen::thickLine(double x1, double y1, double x2, double y2, double widthPx) const
{
    const double saved = primitives.drawWidth;
    primitives.drawWidth = widthPx;
    primitives.line(x1, y1, x2, y2, colour);
    primitives.drawWidth = saved;
    if (skyline && primitives.drawingSwitch != 0)
        skyline->add(x1, x2, std::min(y1, y2) - widthPx * tppy);
}

void StaffPen::dot(double x, double y, double dPixels) const
{
    primitives.filledEllipse(x, y, dPixels, dPixels, colour);
    if (skyline && primitives.drawingSwitch != 0)
        skyline->add(x, x + dPixels * tppx, y);
}

} // namespace kantorel::staff
