#include "notation/lines/Slurs.h"

#include "notation/fonts/FontMetrics.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/draw/Primitives.h"
#include "notation/layout/SpanHooks.h"
#include "notation/draw/TextMeasurer.h"
#include "store/DocumentSettings.h"

#include <QPointF>

#include <cmath>

namespace kantorel::notation {

namespace {

// The slur drawings use draw width 1 and give the primitives back as they found them.
struct PenScope {
    Primitives& p;
    double width;
    int style;
    explicit PenScope(Primitives& prim) : p(prim), width(prim.drawWidth), style(prim.textStyle) { p.drawWidth = 1; }
    ~PenScope()
    {
        p.drawWidth = width;
        p.textStyle = style;
    }
};

// The flat-slur path style of a slur style: a complete slur with a label leaves
// the gap for it.
int flatPathStyle(SlurStyle style, bool labelled)
{
    switch (style) {
    case SlurStyle::LeftPart:
        return 2;
    case SlurStyle::RightPart:
        return 3;
    case SlurStyle::Complete:
        break;
    }
    return labelled ? 1 : 0;
}

// A flat slur built from the pieces of KRss_A at size 16: "{" as the left end,
// a run of "|", "}" as the right end; a label splits the run in the middle.
void glyphFlatSlur(Primitives& p, double x1, double y, double w, SlurStyle style, bool labelled, int colour)
{
    const QString face = QString::fromLatin1(FlatSlurGlyphFace);
    const double seg = FlatSlurGlyphSegment;
    const bool leftEnd = style == SlurStyle::Complete || style == SlurStyle::LeftPart;
    const bool rightEnd = style == SlurStyle::Complete;
    const double runStart = leftEnd ? x1 + 1.5 * seg : x1;
    const double runEnd = rightEnd ? x1 + w - 1.5 * seg : x1 + w;
    const double gapLeft = x1 + w * 5 / 12, gapRight = x1 + w * 7 / 12;
    if (leftEnd)
        p.text(QStringLiteral("{"), x1, y, 1, 1, face, 16, colour);
    for (double x = runStart; x < runEnd; x += seg) {
        const double pieceEnd = std::min(x + seg, runEnd);
        if (labelled && pieceEnd > gapLeft && x < gapRight)
            continue;
        // The last piece is pulled back so that the run ends where the slur does.
        p.text(QStringLiteral("|"), pieceEnd - seg < runStart ? runStart : pieceEnd - seg, y, 1, 1, face, 16, colour);
    }
    if (rightEnd)
        p.text(QStringLiteral("}"), x1 + w - 1.5 * seg, y, 1, 1, face, 16, colour);
}

} // namespace

SlurSettings SlurSettings::from(const DocumentSettings& s)
{
    SlurSettings out;
    out.arcToFlat = s.arcToFlat;
    out.arcToFlatThreshold = s.arcToFlatThreshold;
    out.flatSlurType = s.slurType;
    return out;
}

void lianyinxian(Primitives& p, const TextMeasurer& m, const SlurSettings& s, const SlurFont& f, double x, double y,
                 double w, double h, const QString& label, SlurStyle style, bool forceFlat)
{
    // A slur of no length (a box drawn right to left) has nothing to span.
    if (!(w > 0))
        return;
    const bool tooLong = s.arcToFlat && w > s.arcToFlatThreshold && !p.metafileOutput;
    if (!label.isEmpty() || forceFlat || tooLong) {
        lianyinxian2(p, m, s, f, x, y - 100 + h, w, 100, label, style);
        return;
    }
    PenScope pen(p);
    const double span = w - f.oneWidth / 5;
    const double a = x + f.oneWidth / 10;
    const double feet = y + h;
    switch (style) {
    case SlurStyle::Complete:
        p.curve(QPointF(a, feet), QPointF(a + span / 2, feet - 3 * h), QPointF(a + span, feet), f.colour);
        break;
    case SlurStyle::LeftPart:
        // Rises, then runs on flat to the right.
        p.curve(QPointF(a, feet), QPointF(a + span / 15, y), QPointF(a + span, y), f.colour);
        break;
    case SlurStyle::RightPart:
        // Flat from the left, then falls.
        p.curve(QPointF(a, y), QPointF(a + span - span / 15, y), QPointF(a + span, feet), f.colour);
        break;
    }
}

void lianyinxian2(Primitives& p, const TextMeasurer& m, const SlurSettings& s, const SlurFont& f, double x, double y,
                  double w, double /*h*/, const QString& label, SlurStyle style)
{
    if (!(w > 0))
        return;
    PenScope pen(p);
    const double tppx = p.twipsPerPixelX, tppy = p.twipsPerPixelY;
    const double x1 = x + 0.05 * f.oneWidth;
    const double lineY = y + 7 * tppy;
    const double widthPx = w / tppx;
    // The number's height above the line grows with the size from 16 on, or a
    // large number, drawn at half the line's size, sinks through the line.
    const double gapPx = (widthPx < 20 ? 4 : widthPx < 30 ? 6 : 8)
                         * std::max(1.0, sizeRatio(wholeFontSize(f.fontSize)));
    const bool labelled = !label.isEmpty();

    if (s.flatSlurType == 1)
        p.flatSlur(x1, lineY, x1 + w, flatPathStyle(style, labelled), f.colour);
    else
        glyphFlatSlur(p, x1, y, w, style, labelled, f.colour);

    if (!labelled)
        return;
    // The tuplet number in italic over the middle, measured in the notation face.
    const double size = f.fontSize / 2;
    const QString measureFace = QString::fromLatin1(SlurLabelMeasureFace);
    const double labelWidth = m.widthIn(measureFace, size, false, true, label);
    const double labelHeight = m.heightIn(measureFace, size, false, true);
    p.textStyle = 2;
    double labelX = x1 + w / 2 - 0.7 * labelWidth;
    const double hook = widthPx <= 20 ? 3 : widthPx <= 30 ? 4 : 5;
    if (s.flatSlurType == 1 && style == SlurStyle::Complete && widthPx - 4 * hook > 20) {
        // The number is drawn in its own face, which the primitive sets its
        // origin offset left of its position: a large one reached into the
        // line's left part. It moves right until it stands a pixel clear.
        const double inkLeft = labelX - primitivetext::originOffset(size) * tppx;
        const double gapLeft = x1 + widthPx * 5 / 12 * tppx; // where the path's left part ends
        if (inkLeft < gapLeft + tppx)
            labelX += gapLeft + tppx - inkLeft;
    }
    p.text(label, labelX, lineY - gapPx * tppy - 0.18 * labelHeight, 1, 1, QString::fromLatin1(SlurLabelFace), size,
           f.colour);
}

void coreLYX(Primitives& p, const TextMeasurer& m, const SlurSettings& s, const CodeSlur& slur, int colour)
{
    double start = slur.startX;
    SlurStyle style = SlurStyle::Complete;
    bool flat = false;
    if (start < 0) {
        // Came in from the previous line: −1 is the line's start, −(x + 1) the x.
        start = start == -1 ? slur.lineStartX : -start - 1;
        style = SlurStyle::RightPart;
        flat = true;
    }
    const double length = slur.endX + std::floor(slur.oneWidth / 2) - start;
    if (!(length > 0))
        return;
    const double h = slur.textHeight / 30 + length / 20;
    const SlurFont font{slur.oneWidth, slur.fontSize, colour};
    lianyinxian(p, m, s, font, start, slur.feetY - h, length, h, slur.label, style, flat);
}

void slurAtLineEnd(Primitives& p, const TextMeasurer& m, const SlurSettings& s, const OpenSlurAtLineEnd& slur,
                   int colour)
{
    if (slur.startX < 0)
        return;
    const double width = slur.endX - slur.startX;
    if (!(width > 0))
        return;
    // Its height is the one it would have if it closed at the end of the line.
    const double reach = slur.currentX + std::floor(slur.oneWidth / 2) - slur.startX;
    const double h = slur.textHeight / 30 + reach / 20;
    const SlurFont font{slur.oneWidth, slur.fontSize, colour};
    lianyinxian(p, m, s, font, slur.startX, slur.lineTop + slur.feetOffset - h, width, h, slur.label,
                SlurStyle::LeftPart, true);
}

} // namespace kantorel::notation
