// Chords and grace groups in a numbered line.

#include "notation/code/ChordSetting.h"
#include "notation/fonts/FontMetrics.h"
#include "notation/jianpu/GraceNotes.h"
#include "notation/jianpu/JianPuParts.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "store/DocumentSettings.h"

#include <algorithm>
#include <cmath>

namespace kantorel::notation::jianpu {

bool inChord(const LinePaintState& st) { return st.chord.state == 1 || st.chord.state == 2; }

void openChord(NotePaintContext& ctx, LinePaintState& st, const QString& cell, qsizetype& i)
{
    ChordState& ch = st.chord;
    ch = ChordState();
    ch.state = 1;
    ch.x = st.currentX;
    // The chord setting: below 10 a scale of the notes, from 10 on a font size
    // in its last two digits.
    const ChordLook look = chordLook(ctx.settings.chordSpacing);
    if (!look.ownSize) {
        ch.scale = look.scale;
        ch.metrics = st.m;
        ch.nextY = st.y0 + st.m.v * (1 - ch.scale) * 3;
    } else {
        ch.scale = 1;
        ch.metrics = lineMetrics(look.fontSize, ctx.measurer, ctx.tppx, ctx.tppy);
        ch.nextY = st.y0 + (st.m.v - ch.metrics.v) * 3;
    }
    if (i + 1 < cell.size() && cell.at(i + 1) == u'Y') {
        ch.params = cell.mid(i + 2, 21);
        i = std::min(i + 22, cell.size() - 1);
    }
}

void closeChord(NotePaintContext& ctx, LinePaintState& st)
{
    Q_UNUSED(ctx);
    ChordState& ch = st.chord;
    if (ch.state == 0)
        return;
    ch.state = 3;
    st.currentX += ch.metrics.u;
}

void graceGroup(NotePaintContext& ctx, LinePaintState& st, const QString& cell, qsizetype& i)
{
    const bool before = cell.at(i) == u'!';
    qsizetype close = cell.indexOf(before ? u'@' : u'$', i + 1);
    if (close < 0)
        close = cell.size() - 1;
    const QString group = cell.mid(i, close - i + 1);
    if (!isGraceGroup(group)) {
        // Not a grace group: its characters are drawn one by one where they stand.
        st.plainGroupOpen = true;
        return;
    }
    i = close;
    const DocumentSettings& s = ctx.settings;
    ChordState& ch = st.chord;
    GraceDrawing d{ctx.fontName, (inChord(st) ? ch.metrics : st.m).drawSize, double(s.octaveDotRadius), ctx.tppx,
                   ctx.tppy, ctx.colour};
    if (before) {
        if (inChord(st)) {
            ch.grace = group; // drawn with the chord note it belongs to
            return;
        }
        // The group starts a fifth of the width of "1" left of its x; right
        // after a bar line it and its note move right until it stands clear.
        double x = st.currentX + s.graceX * ctx.tppx * st.m.r;
        const double y = st.y0 + s.graceY * ctx.tppy * st.m.r;
        double left = x - 0.2 * st.m.one;
        if (!st.noteSinceBar && st.barRight >= 0) {
            // Its curve may reach further left than its notes: where, is worked
            // out by drawing it once with nowhere to draw to.
            Primitives nowhere;
            double curveLeft = left;
            HZYY(nowhere, ctx.measurer, x, y, group, GraceStyle::Before, d, nullptr, &curveLeft);
            left = std::min(left, curveLeft);
        }
        const double shift = clearOfBarLine(ctx, st, left);
        x += shift;
        st.currentX += shift;
        const double w = HZYY(ctx.primitives, ctx.measurer, x, y, group, GraceStyle::Before, d);
        st.currentX += w;
        st.graceBefore = w;
        return;
    }
    if (inChord(st)) {
        const double y = (ch.noteYs.empty() ? ch.nextY : ch.noteYs.back()) - 0.6 * st.m.v * (1 - ch.scale);
        HZYY(ctx.primitives, ctx.measurer, ch.x + st.m.one, y, group, GraceStyle::After, d);
        return;
    }
    st.currentX += HZYY(ctx.primitives, ctx.measurer, st.currentX + s.graceX * ctx.tppx * st.m.r,
                        st.y0 + s.graceY * ctx.tppy * st.m.r, group, GraceStyle::After, d);
}

} // namespace kantorel::notation::jianpu
