// The text primitive's sizes and extents, read from the font files so that a
// layout measures exactly what is drawn without the GUI's font database.

#include "notation/draw/PrimitiveText.h"

#include "measure/GlyphMetrics.h"
#include "notation/fonts/FontMetrics.h"

namespace kantorel::primitivetext {

namespace {

// Extents are taken at a large pixel size and scaled, so that the fractional
// em is kept exactly and no rounding of a small size creeps in; the outlines
// the primitive draws are taken at the same size.
constexpr double kReferencePixels = 1000;

faces::FontSpec referenceFont(const TextRun& run) { return {run.family, kReferencePixels, run.bold, run.italic}; }

} // namespace

int wholeSize(double size)
{
    const int s = notation::wholeFontSize(size);
    return s < 1 ? 1 : s;
}

double emPixels(double size) { return wholeSize(size) * 1.3; }

double originOffset(double size)
{
    return 0.38 * notation::fontW(wholeSize(size));
}

TextRun run(const QString& text, const QString& family, double size, int style)
{
    TextRun r;
    r.text = text;
    r.family = family;
    r.emPixels = emPixels(size);
    r.bold = style & 1;
    r.italic = style & 2;
    return r;
}

QSizeF extent(const TextRun& run)
{
    const faces::FontSpec f = referenceFont(run);
    const double k = run.emPixels / kReferencePixels;
    return {faces::horizontalAdvance(f, run.text) * k, faces::height(f) * k};
}

double ascent(const TextRun& run)
{
    return faces::ascent(referenceFont(run)) * run.emPixels / kReferencePixels;
}

} // namespace kantorel::primitivetext
