// Ordinary characters of a numbered cell: marks above, notes, dots, between-note
// marks and every other glyph of the record's font.

#include "notation/jianpu/GraceNotes.h"
#include "notation/jianpu/JianPuParts.h"
#include "notation/code/NotationCode.h"
#include "notation/jianpu/OctaveDots.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "store/DocumentSettings.h"

#include <cmath>

namespace kantorel::notation::jianpu {

namespace {

const LineMetrics& drawMetrics(const LinePaintState& st)
{
    return inChord(st) ? st.chord.metrics : st.m;
}

// One row of octave dots, in pixels: a dot and the gap to the next one, at the
// size the dots are drawn at.
double dotRowHeight(const NotePaintContext& ctx, const LineMetrics& m)
{
    return (m.W * ctx.settings.octaveDotRadius * 0.01 + ctx.settings.octaveDotSpacing) * m.r;
}

// Whether another chord note follows i before the chord closes. Notes inside
// grace groups belong to the group, not to the chord.
bool chordNoteFollows(const QString& cell, qsizetype i)
{
    for (qsizetype k = i + 1; k < cell.size(); ++k) {
        const QChar c = cell.at(k);
        if (c == u'w')
            return false;
        if (c == u'!' || c == u'#') {
            const qsizetype close = cell.indexOf(c == u'!' ? u'@' : u'$', k + 1);
            if (close < 0)
                return false;
            k = close;
            continue;
        }
        if (isNoteChar(c))
            return true;
    }
    return false;
}

// The marks between notes wait for the next note and are drawn centred between
// the end of the previous note and it, at the line's top.
void drawBetweenMarks(NotePaintContext& ctx, LinePaintState& st)
{
    if (st.betweenMarks.isEmpty())
        return;
    const double middle = (st.previousEnd + st.currentX - st.graceBefore) / 2;
    for (QChar mark : st.betweenMarks)
        glyph(ctx, st, QString(mark), middle, st.y0);
    st.betweenMarks.clear();
}

// "；" after a closed chord: one dot beside every chord note.
void dotsBesideChord(NotePaintContext& ctx, LinePaintState& st, const QString& dot)
{
    const ChordState& ch = st.chord;
    for (double y : ch.noteYs)
        glyph(ctx, st, dot, st.currentX, y + 0.02 * st.m.textHeight * ch.scale, ch.scale);
    st.currentX += glyphWidth(ctx, st, dot);
}

} // namespace

void glyph(NotePaintContext& ctx, const LinePaintState& st, const QString& text, double x, double y, double vScale)
{
    ctx.primitives.text(text, x, y, 1, vScale, ctx.fontName, drawMetrics(st).drawSize, ctx.colour);
}

double glyphWidth(const NotePaintContext& ctx, const LinePaintState& st, const QString& text)
{
    return ctx.measurer.width(text, drawMetrics(st).drawSize);
}

void drawMarksAbove(NotePaintContext& ctx, LinePaintState& st, double o)
{
    // Stacked upwards from the note, the first written highest.
    const double step = 0.1 * st.m.textHeight / ctx.tppy;
    for (QChar mark : st.marksAbove) {
        st.marksN += step;
        const double y = st.canvasY - (1 - o - st.marksN - st.m.H * 0.27) * ctx.tppy;
        glyph(ctx, st, QString(mark), st.currentX, y);
    }
    st.marksAbove.clear();
    st.marksN = 0;
}

void drawOrdinary(NotePaintContext& ctx, LinePaintState& st, const QString& cell, qsizetype i, bool& stay)
{
    const QChar c = cell.at(i);
    const QString text(c);
    ChordState& chord = st.chord;

    if (MarkAboveSet.contains(c)) {
        st.marksAbove += c;
        st.marksN -= 0.1 * st.m.textHeight / ctx.tppy;
        // A slur over the note goes over its marks too.
        if (std::abs(st.slur[0].upperExtent) < std::abs(st.marksN))
            st.slur[0].upperExtent = st.marksN + st.offsetM + 0.05 * st.m.textHeight / ctx.tppy;
        return;
    }

    const bool bar = isBarChar(c);
    if (bar)
        drawBarLine(ctx, st, c);
    if (bar || c == u' ') {
        st.joinX = 0;
        st.joinLevel = 0;
    }

    const bool note = isNoteChar(c);
    const bool laterChordNote = chord.state == 2;
    if (note) {
        if (!laterChordNote)
            addLyricAnchor(ctx, st, st.currentX, cell, i);
        st.cellHasNote = true;
        st.noteSinceBar = true;
    }
    if (note && inChord(st)) {
        st.canvasX = chord.x;
        st.canvasY = chord.nextY;
    }
    if (note && !st.marksAbove.isEmpty()) {
        const double o = inChord(st) ? -st.m.v * (1 - chord.scale) * 2 / ctx.tppy + st.offsetM : st.offsetM;
        drawMarksAbove(ctx, st, o);
    }

    if (c == u';') {
        if (chord.state == 3) {
            dotsBesideChord(ctx, st, text);
            stay = true;
            return;
        }
        if (inChord(st)) {
            st.canvasX = chord.x + st.m.one;
            if (!chord.noteYs.empty())
                st.canvasY = chord.noteYs.back();
        } else {
            st.canvasY = st.y0 + 0.02 * st.m.textHeight;
        }
    }
    if ((c == u'`' || c == u'~') && currentEndingHasText(ctx, st))
        return;

    if (chord.state == 3) {
        // The first character after a closed chord ends it.
        st.canvasY = st.y0;
        chord.scale = 1;
        chord.state = 0;
    }
    if (inChord(st) && AccidentalSet.contains(c)) {
        chord.accidentals += c;
        stay = true;
        return;
    }
    if (BetweenNoteSet.contains(c) && !st.plainGroupOpen) {
        st.betweenMarks += c;
        return;
    }

    double advance = 0;
    if (GetBarWidth(c) == 0 && c != u'l') {
        const double vScale = inChord(st) ? chord.scale : 1;
        // A space has no ink: it only takes its room.
        if (c != u' ')
            glyph(ctx, st, text, st.canvasX, st.canvasY, vScale);
        advance = glyphWidth(ctx, st, text);
        if (note)
            drawBetweenMarks(ctx, st);
        st.previousEnd = st.currentX + advance;
        if (note && inChord(st)) {
            if (!chord.accidentals.isEmpty()) {
                const double w = glyphWidth(ctx, st, chord.accidentals);
                glyph(ctx, st, chord.accidentals, st.canvasX - w, st.canvasY, chord.scale);
                chord.accidentals.clear();
            }
            if (!chord.grace.isEmpty()) {
                GraceDrawing d{ctx.fontName, chord.metrics.drawSize, double(ctx.settings.octaveDotRadius), ctx.tppx,
                               ctx.tppy, ctx.colour};
                const double w = HZYY(ctx.primitives, ctx.measurer, st.canvasX, st.canvasY, chord.grace,
                                      GraceStyle::Before, d);
                Q_UNUSED(w);
                chord.grace.clear();
            }
        }
    } else if (c == u'l') {
        advance = glyphWidth(ctx, st, text);
    }

    if (note && inChord(st)) {
        chord.noteYs.push_back(st.canvasY);
        const int gap = chord.noteIndex + 1;
        const int rows = gap < chord.params.size() ? chord.params.at(gap).digitValue() : 0;
        chord.nextY -= chord.metrics.v * chord.scale + std::max(rows, 0) * dotRowHeight(ctx, chord.metrics) * ctx.tppy;
        ++chord.noteIndex;
        chord.noteAbove = chordNoteFollows(cell, i);
        // How far the chord's top reaches above a plain note's top: slurs over it go that much higher.
        const double top = (st.canvasY - st.y0) / ctx.tppy + chord.metrics.H * chord.scale - st.m.H;
        st.chordSlurOffset = std::min(st.chordSlurOffset, top);
    }

    if (st.octaveDots != 0) {
        YinGaoYuanDian(ctx, st, st.octaveDots, c);
        st.octaveDots = 0;
    }
    if (chord.state == 1)
        chord.state = 2;
    if (!inChord(st))
        st.currentX += advance;
    if (note)
        st.graceBefore = 0;
}

} // namespace kantorel::notation::jianpu
