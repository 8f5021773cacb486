#include "staff/StaffPen.h"

#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"

namespace kantorel::staff {

void StaffPen::glyph(const QString& text, double x, double y) const
{
    primitives.text(text, x, y, 1, 1, StaffFace, metrics.size, colour);
}

double StaffPen::width(const QString& text) const
{
    return measurer.widthIn(StaffFace, metrics.size, false, false, text);
}

void StaffPen::line(double x1, double y1, double x2, double y2) const
{
    primitives.line(x1, y1, x2, y2, colour);
}

void StaffPen::thickLine(double x1, double y1, double x2, double y2, double widthPx) const
{
    const double saved = primitives.drawWidth;
    primitives.drawWidth = widthPx;
    primitives.line(x1, y1, x2, y2, colour);
    primitives.drawWidth = saved;
}

void StaffPen::dot(double x, double y, double dPixels) const
{
    primitives.filledEllipse(x, y, dPixels, dPixels, colour);
}

} // namespace kantorel::staff
