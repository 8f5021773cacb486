/*
 * Builds the measurements a note line is painted with for one size, from the font tables and the
 * text measurer, and gives bounded access to ending labels.
 */
#include "notation/NotePaint.h"

#include "notation/FontMetrics.h"
#include "notation/LayoutMeasure.h"
#include "notation/TextMeasurer.h"

namespace kantorel::notation {

LineMetrics lineMetrics(int wholeSize, const TextMeasurer& m, double tppx, double tppy)
{
    LineMetrics v;
    v.size = wholeSize;
    v.drawSize = measureSize(wholeSize);
    v.H = fontH(wholeSize);
    v.B = fontB(wholeSize);
    v.W = fontW(wholeSize);
    v.u = v.W * tppx;
    v.r = sizeRatio(wholeSize);
    v.v = v.H * tppy * 0.45;
    v.one = m.width(QStringLiteral("1"), v.drawSize);
    v.textHeight = m.height(v.drawSize);
    return v;
}

QString NotePaintContext::endingText(int index) const
{
    // An index outside endingTexts gives an empty string.
    return index >= 0 && index < endingTexts.size() ? endingTexts.at(index) : QString();
}

} // namespace kantorel::notation
