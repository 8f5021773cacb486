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

// White between the clef and the key signature, before the time signature
// and before the notes, in staff spaces.
constexpr double ClefToKeySpaces = 0.8;
constexpr double ToMetreSpaces = 1.0;
constexpr double ToNotesSpaces = 1.3;

// The accidentals of a key signature stand a little wider apart than their ink.
double keyStep(const StaffMetrics& sm) { return 1.15 * sm.A; }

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
    // Distances between the inks, as engravers set them: the face's clefs end
    // 0.3 S before their advance, a sharp reaches a quarter of A left of where
    // it is drawn and ends 0.12 A short of A, digits overhang their A-wide
    // cells by a tenth of A on each side.
    HeadingPlaces p;
    p.clefX = x + 0.5 * S;
    const double clefInkRight = p.clefX + clefWidth - 0.3 * S;
    p.keyX = clefInkRight + ClefToKeySpaces * S + 0.25 * sm.A;
    const int n = keyAccidentals(h.key);
    const double inkRight = n > 0 ? p.keyX + (n - 1) * keyStep(sm) + 0.88 * sm.A : clefInkRight;
    p.metreX = inkRight + ToMetreSpaces * S + 0.1 * sm.A;
    if (h.metre && h.metre->drawable())
        p.end = p.metreX + metreWidth(sm, *h.metre) + 0.1 * sm.A + ToNotesSpaces * S;
    else
        p.end = inkRight + ToNotesSpaces * S;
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
        pen.glyph(glyph, p.keyX + i * keyStep(pen.metrics),
                  noteGlyphY(y0, np, S) + notation::staffGlyphOffsetY(pen.metrics.fs));
    }
    if (h.metre)
        drawMetre(pen, p.metreX, y0, *h.metre);
}

} // namespace kantorel::staff
