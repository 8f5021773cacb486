#pragma once

// What the staff drawing steps draw with: the primitives, the measurer, the
// staff's lengths at the size being drawn (grace notes shrink them for a while),
// the twips per pixel and the record's colour. Staff glyphs come from the face
// KRWX; see fonts/GLYPHS.md for which character is which sign.

#include "staff/StaffGeometry.h"
#include "staff/StaffSkyline.h"

#include <QString>

namespace kantorel {
class Primitives;
}

namespace kantorel::notation {
class TextMeasurer;
}

namespace kantorel::staff {

inline const QString StaffFace = QStringLiteral("KRWX");

struct StaffPen {
    Primitives& primitives;
    const notation::TextMeasurer& measurer;
    StaffMetrics metrics;
    double tppx = 15;
    double tppy = 15;
    int colour = 0;
    Skyline* skyline = nullptr; // records how high the ink reaches, when given

    // A staff glyph at (x, y) at the current size.
    void glyph(const QString& text, double x, double y) const;
    // `GetStrWidth` in KRWX at the current size.
    double width(const QString& text) const;
    void line(double x1, double y1, double x2, double y2) const;
    // A line of the given draw width (pixels); the primitives' width is restored.
    void thickLine(double x1, double y1, double x2, double y2, double widthPx) const;
    // A filled circle of d pixels with its top-left corner at (x, y) in twips.
    void dot(double x, double y, double dPixels) const;
};

} // namespace kantorel::staff
