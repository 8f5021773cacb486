#include "staff/StaffHeading.h"

#include "notation/draw/TextMeasurer.h"
#include "notation/fonts/FontMetrics.h"

#include <algorithm>
#include <cstdlib>

namespace kantorel::staff {

namespace {

const QString TrebleClef = QStringLiteral("&");
const QString BassClef = QStringLiteral("?");

int keyAccidentals(const StaffKey& key) { return std::min(std::abs(key.fifths), 7); }

int digitCount(int n) { return n >= 10 ? 2 : 1; }

} // namespace

double metreWidth(const StaffMetrics& sm, const Metre& m)
{
    return std::max(digitCount(m.beats), digitCount(m.unit)) * sm.A;
}

HeadingPlaces headingPlaces(const notation::TextMeasurer& m, const StaffMetrics& sm, const StaffHeading& h, double x)
{
    const double S = sm.S;
    // Both clefs take the room of the wider, so that the key signatures of the
    // lines of a system stand one above the other.
    const double clefWidth =
        std::max(m.widthIn(StaffFace, sm.size, false, false, TrebleClef), m.widthIn(StaffFace, sm.size, false, false, BassClef));
    HeadingPlaces p;
    p.clefX = x + 0.3 * S;
    p.keyX = p.clefX + clefWidth + 0.2 * S;
    const int n = keyAccidentals(h.key);
    p.metreX = p.keyX + n * sm.A + (n > 0 ? 0.5 * S : 0);
    p.end = p.metreX;
    if (h.metre && h.metre->drawable())
        p.end += metreWidth(sm, *h.metre) + 0.8 * S;
    p.end += 0.7 * S;
    return p;
}

void drawMetre(const StaffPen& pen, double x, double y0, const Metre& m)
{
    if (!m.drawable())
        return;
    const double S = pen.metrics.S;
    const double width = metreWidth(pen.metrics, m);
    // The staff face's digits stand centred on the point 3.5 S below where they are drawn.
    const auto number = [&](int value, double centreY) {
        const QString text = QString::number(value);
        pen.glyph(text, x + (width - text.size() * pen.metrics.A) / 2, centreY - 3.5 * S);
    };
    number(m.beats, y0 + 4 * S);
    number(m.unit, y0 + 6 * S);
}

void drawHeading(const StaffPen& pen, double x, double y0, const StaffHeading& h)
{
    const HeadingPlaces p = headingPlaces(pen.measurer, pen.metrics, h, x);
    // The clefs are made to be drawn at the line top.
    pen.glyph(h.clef == Clef::Bass ? BassClef : TrebleClef, p.clefX, y0);
    const QString glyph = keySignatureGlyph(h.key);
    const double S = pen.metrics.S;
    for (int i = 0; i < keyAccidentals(h.key); ++i) {
        const int np = keySignatureStep(h.key, i, h.clef);
        // Drawn as the accidentals in front of heads are, with the size's correction.
        pen.glyph(glyph, p.keyX + i * pen.metrics.A,
                  noteGlyphY(y0, np, S) + notation::staffGlyphOffsetY(pen.metrics.fs));
    }
    if (h.metre)
        drawMetre(pen, p.metreX, y0, *h.metre);
}

} // namespace kantorel::staff
