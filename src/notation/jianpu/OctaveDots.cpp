#include "notation/jianpu/OctaveDots.h"

#include "notation/code/NotationCode.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/jianpu/DurationLines.h"
#include "notation/jianpu/NotePaint.h"
#include "notation/draw/Primitives.h"
#include "store/DocumentSettings.h"

#include <cmath>

namespace kantorel::notation {

namespace {

// The dots of a chord note. The note is drawn at the chord's vertical scale, so
// its top and foot lie that much closer to its drawing position, and the dots
// keep to them at distances shrunk by the same scale. Between two chord notes
// the layout has left rows for the dots, hardly more than the dots themselves:
// there the dots take the room's spare space a third on their own note's side
// and two thirds on the neighbour's, clear of both and read with their own note.
template <class Draw>
double chordNoteDots(NotePaintContext& ctx, const LinePaintState& st, int dots, QChar note, double dotX, double d,
                     double step, int count, const Draw& draw)
{
    const DocumentSettings& s = ctx.settings;
    const ChordState& ch = st.chord;
    const LineMetrics& m = ch.metrics;
    const double py = ctx.tppy;
    const double c = ch.scale;
    const double y = st.canvasY / py;
    // Where the ink of a degree ends: the notation faces set its foot at a
    // fixed part of the em, a pixel above a plain note's first dot below.
    const double foot = DegreeFootPerEm * primitivetext::emPixels(m.drawSize);
    const double noteTop = y + c * m.H;
    const double noteFoot = y + c * foot;
    const double height = count * d + (count - 1) * (step - d);

    if (dots < 0) {
        if (s.octaveDotType == 1 && note == u'4')
            dotX += 0.04 * m.W;
        else if (s.octaveDotType != 1)
            dotX -= 0.02 * m.W;
        double bottom = noteTop - s.octaveDotToNote * m.r * c;
        if (ch.noteAbove) {
            // The next note's y is already known: it stands above the rows left for these dots.
            const double above = ch.nextY / py + c * foot;
            const double room = noteTop - above;
            if (room >= height)
                bottom = noteTop - (room - height) / 3;
        }
        double top = bottom - d;
        for (int k = 0; k < count; ++k) {
            draw(dotX, top);
            if (k + 1 < count)
                top -= step;
        }
        return top - noteTop;
    }

    // Below the chord's lowest note (or where no rows were left) the dots keep
    // the plain gap of a note without duration lines, scaled with the note.
    double top = noteFoot + std::round((s.lowerDotToNote - 1) * m.r) * c;
    if (ch.noteYs.size() >= 2) {
        // The note written before this one stands below it, under the rows left for these dots.
        const double below = ch.noteYs[ch.noteYs.size() - 2] / py + c * m.H;
        const double room = below - noteFoot;
        if (room >= height)
            top = noteFoot + (room - height) / 3;
    }
    for (int k = 0; k < count; ++k) {
        draw(dotX, top);
        if (k + 1 < count)
            top += step;
    }
    return top + d - noteFoot;
}

} // namespace

double octaveDotDiameter(const DocumentSettings& s, const LineMetrics& m)
{
    // "PPRadius" is a percentage of the unit width, which already grows with
    // the size: scaled once more by r, the dots of a large size outgrew their
    // note's unit and ran into the bar lines and notes beside it.
    return m.W * s.octaveDotRadius * 0.01;
}

double YinGaoYuanDian(NotePaintContext& ctx, LinePaintState& st, int dots, QChar note)
{
    if (dots == 0)
        return 0;
    const DocumentSettings& s = ctx.settings;
    const bool inChord = st.chord.state == 1 || st.chord.state == 2;
    // Inside a chord the dots follow the chord's own size.
    const LineMetrics& m = inChord ? st.chord.metrics : st.m;
    const double px = ctx.tppx, py = ctx.tppy;
    const double x = (inChord ? st.chord.x : st.canvasX) / px;
    const double y = st.canvasY / py;
    const double d = octaveDotDiameter(ctx.settings, m);
    double dotX = x + (m.W - d) / 2;
    // Two dots keep a pixel between them at any size, or they run into one.
    const double step = std::max(s.octaveDotSpacing * m.r, 1.0) + d;
    const int count = std::abs(dots) > 1 ? 2 : 1;

    auto draw = [&](double left, double top) {
        if (s.octaveDotType == 1)
            ctx.primitives.filledEllipse(left * px, top * py, d, d, ctx.colour);
        else
            ctx.primitives.text(QStringLiteral("%"), x * px, top * py - 1.5 * m.H * py, 1, 1, ctx.fontName,
                                m.drawSize, ctx.colour);
    };

    if (inChord && isNoteChar(note))
        return chordNoteDots(ctx, st, dots, note, dotX, d, step, count, draw);

    if (dots < 0) {
        if (s.octaveDotType == 1 && note == u'4')
            dotX += 0.04 * m.W; // the 4's upright stands right of the unit's middle
        else if (s.octaveDotType != 1)
            dotX -= 0.02 * m.W;
        double top = y - s.octaveDotToNote * m.r - d + m.H;
        for (int k = 0; k < count; ++k) {
            draw(dotX, top);
            if (k + 1 < count)
                top -= step;
        }
        return top - (y + m.H);
    }

    const bool underLines = st.cellDrewLines && !inChord;
    const double gap = underLines ? std::round((s.timeLineToNote + s.timeLineToDot
                                                + s.timeLineToTimeLine * (std::max(st.cellLineLevel, 1) - 1))
                                               * m.r)
                                  : std::round((s.lowerDotToNote - 1) * m.r);
    double top = y + gap + m.B - 2;
    if (underLines) {
        // Below size 16 the unscaled two pixels above would lift the dot into
        // the last line: it stays a pixel under it.
        const double lastLine = (st.y0 + (s.timeLineToNote - 2) * py * m.r + m.B * py
                                 + (std::max(st.cellLineLevel, 1) - 1) * durationLineStep(ctx, st)) / py;
        top = std::max(top, lastLine + 1);
    }
    for (int k = 0; k < count; ++k) {
        draw(dotX, top);
        if (k + 1 < count)
            top += step;
    }
    return top + d - (y + m.B);
}

} // namespace kantorel::notation
